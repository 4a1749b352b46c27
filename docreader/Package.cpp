// Read access to an OOXML package (a zip) with the safety checks a hostile file needs.
#include "Package.h"

#include "DocreaderService.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace docreader {

namespace {

// Passed as a unique_ptr deleter so the file is closed on every early return.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Compound-file signature: legacy .doc files and password-protected .docx files (which
// Word stores as an encrypted stream inside a compound file) both start with it.
const unsigned char kCompoundFileMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Turns one hex digit of either case into 0 to 15, or -1 for any other character; used to decode
// %XX escapes in part names.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

int Package::Open(const std::string& path, size_t maxPartSize, std::unique_ptr<Package>& package)
{
    // Only a regular file: opening a FIFO or a device would wait for ever or read without end.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return DR_ERROR_OPEN;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return DR_ERROR_OPEN;
    unsigned char magic[8] = {};
    size_t got = std::fread(magic, 1, sizeof magic, file.get());
    // The file is closed before zip_open, which opens the path again itself. A file shorter than 8
    // bytes fails the comparison below and is left to zip_open to refuse.
    file.reset();
    if (got == sizeof magic && std::equal(magic, magic + 8, kCompoundFileMagic))
        return DR_ERROR_PROTECTED;

    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        // I/O and allocation failures count as an unopenable file; any other libzip error means
        // the bytes are not a usable zip.
        switch (error) {
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_MEMORY: return DR_ERROR_OPEN;
        default: return DR_ERROR_NOT_ZIP;
        }
    }
    package.reset(new Package(archive, maxPartSize));
    return 0;
}

bool Package::Has(const std::string& name) const
{
    // Names are matched case-insensitively, the same way Read finds them.
    return zip_name_locate(m_zip.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
}

int Package::Read(const std::string& name, std::string& bytes, size_t limit) const
{
    bytes.clear();
    // The default limit of SIZE_MAX leaves the package's per-part cap as the only bound.
    limit = std::min(limit, m_maxPartSize);
    zip_int64_t index = zip_name_locate(m_zip.get(), name.c_str(), ZIP_FL_NOCASE);
    // Any missing part is reported as DR_ERROR_NO_MAIN_PART, whatever part was asked for.
    if (index < 0)
        return DR_ERROR_NO_MAIN_PART;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return DR_ERROR_NOT_ZIP;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return DR_ERROR_PROTECTED;
    // Refuses early on the size the header states. The read loop below still enforces the limit in
    // case that size is false.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit)
        return DR_ERROR_TOO_LARGE;

    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!entry) {
        int code = zip_error_code_zip(zip_get_error(m_zip.get()));
        // libzip reports a missing or wrong password when the entry is encrypted, so this is
        // treated as a protected file.
        return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD ? DR_ERROR_PROTECTED : DR_ERROR_NOT_ZIP;
    }
    // The stated size may lie; never read past the cap whatever the header says.
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0)
            return DR_ERROR_NOT_ZIP;
        if (n == 0)
            break;
        // The check comes before appending, so bytes never exceeds limit. With a limit of 100000,
        // the first 65536-byte read passes, but the second would reach 131072, so it fails and the
        // partial bytes are dropped.
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            bytes.clear();
            return DR_ERROR_TOO_LARGE;
        }
        bytes.append(buffer.data(), static_cast<size_t>(n));
    }
    return 0;
}

bool Package::ResolvePartName(const std::string& folder, const std::string& target, std::string& name)
{
    std::string decoded;
    for (size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        // A '%' without two hex digits after it stays literal. For example, "a%20b" decodes to "a
        // b".
        if (c == '%' && i + 2 < target.size() + 0 && HexValue(target[i + 1]) >= 0 && HexValue(target[i + 2]) >= 0) {
            c = static_cast<char>(HexValue(target[i + 1]) * 16 + HexValue(target[i + 2]));
            i += 2;
        }
        // Backslashes are taken as path separators.
        decoded += c == '\\' ? '/' : c;
    }
    // A leading "/" names a part from the package root.
    std::string joined = !decoded.empty() && decoded[0] == '/' ? decoded : folder + decoded;

    std::vector<std::string> segments;
    size_t start = 0;
    // The "<=" lets the text after the last slash form the final segment. Empty and "." segments
    // are skipped. With folder "word/" and target "../media/x.png", the ".." pops "word", giving
    // "media/x.png".
    while (start <= joined.size()) {
        size_t slash = joined.find('/', start);
        if (slash == std::string::npos)
            slash = joined.size();
        std::string segment = joined.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            // A ".." with nothing left to pop would climb above the package root. So "../../x"
            // from "word/" is refused.
            if (segments.empty())
                return false;
            segments.pop_back();
            continue;
        }
        // A NUL that came from a %00 escape is refused, since it would cut the name short as a C
        // string.
        if (segment.find('\0') != std::string::npos)
            return false;
        segments.push_back(segment);
    }
    // A target that reduces to nothing, such as "/" or ".", names no part.
    if (segments.empty())
        return false;
    // The result has no leading slash, which is the form zip entry names take.
    name.clear();
    for (const std::string& segment : segments) {
        if (!name.empty())
            name += '/';
        name += segment;
    }
    return true;
}

}  // namespace docreader

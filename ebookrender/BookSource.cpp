// Loading a MOBI or PalmDOC book with libmobi, and finding its pictures.
#include "BookSource.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ebookrender {

namespace {

// The PalmDB header ends with the type and creator at bytes 60-67 and the record count.
constexpr size_t kPalmHeaderSize = 78;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Takes ownership of a malloc'd C string, frees it, and turns null into an empty string.
std::string Owned(char* text)
{
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

// The digits of a resource name such as "resource00003.jpg" or "kindle:embed:0004".
bool ParseNumber(const std::string& text, size_t start, int base, size_t& value)
{
    value = 0;
    size_t digits = 0;
    // At most 8 digits are read, so value stays below 32^8. Reading stops at the first character
    // that is not a digit in base, and the result is false if there are no digits at all.
    for (size_t i = start; i < text.size() && digits < 8; ++i, ++digits) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 32 && c >= 'A' && c <= 'V')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
    }
    return digits > 0;
}

}  // namespace

BookSource::BookSource() = default;
BookSource::~BookSource() = default;

BookStatus BookSource::Open(const std::string& path, std::string& detail)
{
    // Only a regular file is read: a FIFO or a device would block or never end.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        detail = std::strerror(errno);
        return BookStatus::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        detail = "not a regular file";
        return BookStatus::Unreadable;
    }
    m_fileSize = static_cast<size_t>(info.st_size);
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        detail = std::strerror(errno);
        return BookStatus::Unreadable;
    }
    unsigned char header[kPalmHeaderSize];
    // A file shorter than 78 bytes, or one without "BOOKMOBI" or "TEXtREAd" at offset 60, is not
    // taken as a book.
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header ||
        (std::memcmp(header + 60, "BOOKMOBI", 8) != 0 && std::memcmp(header + 60, "TEXtREAd", 8) != 0)) {
        detail = "not a MOBI or PalmDOC book";
        return BookStatus::NotBook;
    }
    // The header check moved the stream forward, so it is rewound for mobi_load_file to read from
    // the start.
    std::rewind(file.get());

    m_book.reset(mobi_init());
    if (!m_book) {
        detail = "out of memory";
        return BookStatus::Corrupt;
    }
    const MOBI_RET loaded = mobi_load_file(m_book.get(), file.get());
    // Encryption is reported either by the load result itself or by the flag checked after a
    // successful load.
    if (loaded == MOBI_FILE_ENCRYPTED || (loaded == MOBI_SUCCESS && mobi_is_encrypted(m_book.get()))) {
        detail = "the book is encrypted (DRM) and cannot be converted";
        return BookStatus::Encrypted;
    }
    if (loaded != MOBI_SUCCESS) {
        detail = "the book is damaged (it cannot be loaded)";
        return BookStatus::Corrupt;
    }
    m_rawml.reset(mobi_init_rawml(m_book.get()));
    if (!m_rawml) {
        detail = "out of memory";
        return BookStatus::Corrupt;
    }
    const MOBI_RET parsed = mobi_parse_rawml_opt(m_rawml.get(), m_book.get(), false, false, true);
    if (parsed == MOBI_FILE_ENCRYPTED) {
        detail = "the book is encrypted (DRM) and cannot be converted";
        return BookStatus::Encrypted;
    }
    // A parse that succeeds but yields no markup is still treated as damaged, because Parts walks
    // that list.
    if (parsed != MOBI_SUCCESS || !m_rawml->markup) {
        detail = "the book is damaged (its text cannot be read)";
        return BookStatus::Corrupt;
    }
    return BookStatus::Ok;
}

std::string BookSource::Title() const
{
    return Owned(mobi_meta_get_title(m_book.get()));
}

std::string BookSource::Author() const
{
    return Owned(mobi_meta_get_author(m_book.get()));
}

bool BookSource::IsPlainText() const
{
    return !mobi_is_mobipocket(m_book.get());
}

std::vector<BookSource::Span> BookSource::Parts() const
{
    std::vector<Span> parts;
    // Parts with no data or zero size are skipped.
    for (const MOBIPart* part = m_rawml->markup; part; part = part->next)
        if (part->data && part->size > 0)
            parts.push_back({part->data, part->size});
    return parts;
}

BookSource::Span BookSource::PictureByUid(size_t uid) const
{
    const MOBIPart* part = mobi_get_resource_by_uid(m_rawml.get(), uid);
    // Both an unknown uid and a resource without data give the empty span.
    if (!part || !part->data)
        return {nullptr, 0};
    return {part->data, part->size};
}

// Sources are tried in order, and the first one whose name parses decides the result. If that
// picture is missing, the empty span is returned without trying the remaining sources.
BookSource::Span BookSource::FindPicture(const std::vector<std::string>& sources, const std::string& recindex) const
{
    size_t number = 0;
    for (const std::string& src : sources) {
        // The names libmobi gives pictures when it rebuilds a book's links.
        const size_t resource = src.rfind("resource");
        // The "resource" digits are decimal and used as the uid directly, so "resource00003.jpg"
        // gives uid 3. rfind takes the last "resource" in the text.
        if (resource != std::string::npos && ParseNumber(src, resource + 8, 10, number))
            return PictureByUid(number);
        // Links it left alone count pictures from 1.
        const size_t embed = src.find("kindle:embed:");
        // Embed numbers are base 32 using 0-9 and A-V and count from 1, so "kindle:embed:000A"
        // gives 10 and uid 9. A value of 0 is rejected.
        if (embed != std::string::npos && ParseNumber(src, embed + 13, 32, number) && number > 0)
            return PictureByUid(number - 1);
    }
    // As a fallback, recindex is read as decimal and 1-based, so "5" gives uid 4.
    if (ParseNumber(recindex, 0, 10, number) && number > 0)
        return PictureByUid(number - 1);
    return {nullptr, 0};
}

}  // namespace ebookrender

// Read access to an OOXML package (a zip) with the safety checks a hostile file needs:
// a size cap per part, encrypted entries refused, part names kept inside the package.
#pragma once

#include <memory>
#include <string>

#include <zip.h>

namespace docreader {

class Package {
public:
    // Largest part we inflate; a part that would decompress past it is a zip bomb.
    static constexpr size_t kMaxPartSize = 64u * 1024 * 1024;

    // Opens path; answers 0 or a DocreaderResult code.
    static int Open(const std::string& path, std::unique_ptr<Package>& package);

    bool Has(const std::string& name) const;
    // Reads a whole part of at most limit bytes (and never past kMaxPartSize); answers 0 or a
    // DocreaderResult code, DR_ERROR_TOO_LARGE for a part past the limit.
    int Read(const std::string& name, std::string& bytes, size_t limit = kMaxPartSize) const;

    // Joins a relationship target to the folder of its source part ("word/") and resolves
    // "." and ".." segments and %XX escapes. Answers false when the result leaves the package.
    static bool ResolvePartName(const std::string& folder, const std::string& target,
                                std::string& name);

private:
    struct ZipCloser {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };
    explicit Package(zip_t* archive) : m_zip(archive) {}

    std::unique_ptr<zip_t, ZipCloser> m_zip;
};

}  // namespace docreader

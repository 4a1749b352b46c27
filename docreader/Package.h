// Read access to an OOXML package (a zip) with the safety checks a hostile file needs:
// a size cap per part, encrypted entries refused, part names kept inside the package.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <zip.h>

namespace docreader {

class Package {
public:
    // Opens path, whose parts are read up to `maxPartSize` bytes each (a part that would
    // decompress past it is a zip bomb); answers 0 or a DocreaderResult code.
    static int Open(const std::string& path, size_t maxPartSize, std::unique_ptr<Package>& package);

    bool Has(const std::string& name) const;
    // Reads a whole part of at most limit bytes (and never past the package's part size);
    // answers 0 or a DocreaderResult code, DR_ERROR_TOO_LARGE for a part past the limit.
    int Read(const std::string& name, std::string& bytes, size_t limit = SIZE_MAX) const;

    // Joins a relationship target to the folder of its source part ("word/") and resolves
    // "." and ".." segments and %XX escapes. Answers false when the result leaves the package.
    static bool ResolvePartName(const std::string& folder, const std::string& target, std::string& name);

private:
    struct ZipCloser {
        void operator()(zip_t* archive) const { zip_discard(archive); }
    };
    Package(zip_t* archive, size_t maxPartSize) : m_zip(archive), m_maxPartSize(maxPartSize) {}

    std::unique_ptr<zip_t, ZipCloser> m_zip;
    size_t m_maxPartSize;
};

}  // namespace docreader

// One book opened through libmobi: its metadata, the markup of each text part (KF7 books
// have one, KF8 books one per file of the book) and its pictures.
#pragma once

#include <mobi.h>

#include <memory>
#include <string>
#include <vector>

namespace ebookrender {

enum class BookStatus { Ok, Unreadable, NotBook, Encrypted, Corrupt };

class BookSource {
public:
    BookSource();
    ~BookSource();
    BookSource(const BookSource&) = delete;
    BookSource& operator=(const BookSource&) = delete;

    // Opens `path`; anything but Ok comes with a reason in `detail`.
    BookStatus Open(const std::string& path, std::string& detail);

    // Size of the book's file in bytes.
    size_t FileSize() const { return m_fileSize; }
    std::string Title() const;
    std::string Author() const;
    // A plain PalmDOC book holds text, not markup.
    bool IsPlainText() const;

    struct Span {
        const unsigned char* data;
        size_t size;
    };
    // The text parts in reading order; valid while the source lives.
    std::vector<Span> Parts() const;
    // The picture an img element names, by one of its src values ("resource00003.jpg",
    // "kindle:embed:0004") or its recindex ("00004"); size 0 when the book has no such picture.
    Span FindPicture(const std::vector<std::string>& sources, const std::string& recindex) const;

private:
    struct MobiDeleter {
        void operator()(MOBIData* data) const { mobi_free(data); }
    };
    struct RawmlDeleter {
        void operator()(MOBIRawml* rawml) const { mobi_free_rawml(rawml); }
    };
    Span PictureByUid(size_t uid) const;

    size_t m_fileSize = 0;
    std::unique_ptr<MOBIData, MobiDeleter> m_book;
    std::unique_ptr<MOBIRawml, RawmlDeleter> m_rawml;
};

}  // namespace ebookrender

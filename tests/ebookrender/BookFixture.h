// Writes small MOBI and PalmDOC books at test time: a PalmDB with a record 0 header, text
// records (stored, PalmDOC- or HUFF/CDIC-compressed), picture records and EXTH metadata.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bookfixture {

enum class Compression : uint16_t { None = 1, PalmDoc = 2, HuffCdic = 17480 };

struct Book {
    // The book's text as it is stored: markup for a MOBI book, plain text for PalmDOC.
    std::string text;
    Compression compression = Compression::PalmDoc;
    uint32_t encoding = 65001;          // 65001 UTF-8, 1252 Western
    std::string title;                  // EXTH and full name; empty: none
    std::string author;                 // EXTH; empty: none
    std::vector<std::string> pictures;  // picture records, in recindex order from 1
    bool mobi = true;                   // false: a plain PalmDOC book (TEXt/REAd, no MOBI header)
    uint32_t version = 6;               // MOBI file version; 8 marks a KF8 book
    uint16_t encryption = 0;            // 0 none, 1 or 2 encrypted
};

// The bytes of the book's .mobi/.prc file.
std::string BuildBook(const Book& book);

// PalmDOC (LZ77 with space pairs) compression of one text record of at most 4096 bytes.
std::string PalmDocCompress(const std::string& record);

// A GIF of a palette of up to 256 RGB colours (3 bytes each) and each pixel's index,
// LZW-coded with literal codes only; `interlaced` stores the rows in the four passes.
std::string MakeGif(int width, int height, const std::string& palette, const std::function<int(int x, int y)>& index,
                    bool interlaced = false);

// A GIF of a few bytes whose screen and picture claim width x height: its few codes end long
// before the pixels do. For the picture limits, which must stop it before it is decoded.
std::string GifClaimingSize(int width, int height);

// A GIF of one colour whose codes fill all its pixels, packed as tightly as LZW allows (every
// code one pixel longer than the last): a large picture in a few kilobytes.
std::string PackedGif(int width, int height);

}  // namespace bookfixture

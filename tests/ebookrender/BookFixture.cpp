// Test-time MOBI and PalmDOC books, laid out as Mobipocket readers expect them.
#include "BookFixture.h"

#include <algorithm>
#include <array>

namespace bookfixture {

namespace {

// Text is cut into records of this many uncompressed bytes, and the same value is written as the
// record size in record zero.
constexpr size_t kRecordSize = 4096;
constexpr uint32_t kNotSet = 0xFFFFFFFFu;
constexpr size_t kMobiHeaderLength = 232;
constexpr size_t kKf8HeaderLength = 264;

// Put16 and Put32 append big-endian values. Set32 and Set16 overwrite big-endian values in place
// and need the bytes to exist already.
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

void Set32(std::string& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

void Set16(std::string& out, size_t offset, uint32_t value)
{
    out[offset] = static_cast<char>((value >> 8) & 0xFF);
    out[offset + 1] = static_cast<char>(value & 0xFF);
}

// The simplest complete HUFF/CDIC code: every byte is an 8-bit code of its own. Table 1
// marks all 256 prefixes as whole codes with the largest maxcode, so code b decodes to
// dictionary entry 255 - b, which holds the literal byte b.
// The tables are stored twice, big-endian and then little-endian, as readers expect.
std::string HuffRecord()
{
    // Each of the 256 table-1 entries is the same 32-bit value, 0xFF88: maxcode 0xFF in the top
    // bits, the 0x80 flag, and code length 8.
    std::string tables;
    for (int b = 0; b < 256; ++b)
        Put32(tables, (0xFFu << 8) | 0x80u | 8u);
    // For each length from 1 to 32 this appends a mincode/maxcode pair. Only length 8 gets the
    // range 0..0xFF. Every other length gets a mincode of all ones at that length with maxcode 0,
    // so mincode exceeds maxcode and no code has that length.
    for (uint32_t length = 1; length <= 32; ++length) {
        Put32(tables, length == 8 ? 0 : kNotSet >> (32 - length));
        Put32(tables, length == 8 ? 0xFF : 0);
    }
    std::string little = tables;
    for (size_t i = 0; i < little.size(); i += 4)
        std::reverse(little.begin() + i, little.begin() + i + 4);
    // The header is 24 bytes: the magic plus five 32-bit words. The first word is that length, and
    // the next four give the offsets of the two tables in each byte order. The big-endian tables
    // take 1024 + 256 bytes, so the little-endian copy starts at 24 + 1280.
    std::string huff = "HUFF";
    Put32(huff, 24);
    Put32(huff, 24);                  // table 1
    Put32(huff, 24 + 256 * 4);        // mincode/maxcode pairs
    Put32(huff, 24 + 256 * 4 + 256);  // the same two, little-endian
    Put32(huff, 24 + 256 * 8 + 256);
    return huff + tables + little;
}

std::string CdicRecord()
{
    // The header is 16 bytes: the magic, its own length, the entry count, and the bits per record.
    std::string cdic = "CDIC";
    Put32(cdic, 16);
    Put32(cdic, 256);  // entries
    Put32(cdic, 8);    // bits of an entry number held by one CDIC record
    std::string entries;
    // Entry offsets count from the end of the header, past the 512-byte offset table, and each
    // entry takes 3 bytes. Entry k therefore sits at 512 + 3k and holds byte 255 - k.
    for (int index = 0; index < 256; ++index) {
        Put16(cdic, static_cast<uint32_t>(256 * 2 + entries.size()));
        Put16(entries, 0x8000u | 1u);  // stored as is, one byte long
        entries += static_cast<char>(255 - index);
    }
    return cdic + entries;
}

std::string Exth(const Book& book)
{
    // Only non-empty author and title become items. An item is its tag, its length including the
    // 8-byte tag and length words, and then the value.
    std::vector<std::pair<uint32_t, std::string>> items;
    if (!book.author.empty())
        items.emplace_back(100, book.author);
    if (!book.title.empty())
        items.emplace_back(503, book.title);
    std::string body;
    for (const auto& [tag, value] : items) {
        Put32(body, tag);
        Put32(body, static_cast<uint32_t>(8 + value.size()));
        body += value;
    }
    // The 12-byte header is its magic, a length that counts the header and items but not the
    // padding, and the item count. For example, author "Ann" alone gives an 11-byte body, a length
    // of 23, and 24 bytes after padding.
    std::string exth = "EXTH";
    Put32(exth, static_cast<uint32_t>(12 + body.size()));
    Put32(exth, static_cast<uint32_t>(items.size()));
    exth += body;
    while (exth.size() % 4)
        exth += '\0';
    return exth;
}

std::string RecordZero(const Book& book, size_t textLength, size_t textRecords, size_t huffIndex, size_t firstPicture,
                       size_t lastContent)
{
    // The first 16 bytes are the PalmDOC header. A non-MOBI book stops here, so its record zero is
    // exactly these 16 bytes.
    std::string record;
    Put16(record, static_cast<uint16_t>(book.compression));
    Put16(record, 0);
    Put32(record, static_cast<uint32_t>(textLength));
    Put16(record, static_cast<uint32_t>(textRecords));
    Put16(record, kRecordSize);
    Put16(record, book.encryption);
    Put16(record, 0);
    if (!book.mobi)
        return record;

    // The MOBI header starts at byte 16. This makes the absolute offsets used below equal to start
    // + (offset - 16); for example, 80 is start + 64.
    const size_t headerLength = book.version >= 8 ? kKf8HeaderLength : kMobiHeaderLength;
    const size_t start = record.size();
    record += "MOBI";
    record.resize(start + headerLength, '\0');
    // Every index this book lacks reads "not set".
    for (size_t offset = start + 24; offset < start + headerLength; offset += 4)
        Set32(record, offset, kNotSet);
    Set32(record, start + 4, static_cast<uint32_t>(headerLength));
    Set32(record, start + 8, 2);  // a Mobipocket book
    Set32(record, start + 12, book.encoding);
    Set32(record, start + 16, 0x1234);
    Set32(record, start + 20, book.version);
    // Records from 1 to textRecords hold the text, so this is the index of the first record after
    // it.
    Set32(record, 80, static_cast<uint32_t>(1 + textRecords));  // first record after the text
    Set32(record, 92, 9);                                       // English
    Set32(record, 96, 0);
    Set32(record, 100, 0);
    Set32(record, 104, book.version);
    // These values must match the record order BuildBook uses: firstPicture is the index of the
    // first picture, and huffIndex is followed by the 2 records HUFF and CDIC.
    Set32(record, 108, book.pictures.empty() ? kNotSet : static_cast<uint32_t>(firstPicture));
    Set32(record, 112, book.compression == Compression::HuffCdic ? static_cast<uint32_t>(huffIndex) : 0);
    Set32(record, 116, book.compression == Compression::HuffCdic ? 2 : 0);
    Set32(record, 120, 0);
    Set32(record, 124, 0);
    Set32(record, 128, 0x50);  // an EXTH block follows
    for (size_t offset = 132; offset < 164; offset += 4)
        Set32(record, offset, 0);
    Set32(record, 172, 0);
    Set32(record, 176, 0);
    Set32(record, 180, 0);
    Set32(record, 184, 0);
    Set32(record, 188, 0);
    if (book.version < 8) {
        Set16(record, 192, 1);
        // Set16 keeps only the low 16 bits of lastContent.
        Set16(record, 194, static_cast<uint32_t>(lastContent));
    }
    Set32(record, 196, 1);
    Set32(record, 204, 1);
    Set32(record, 212, 1);
    Set32(record, 216, 0);
    Set32(record, 220, 0);
    Set32(record, 228, 0);
    Set32(record, 240, 0);  // no trailing entries after the text records

    // The name is placed after the EXTH block. Its offset and length can only be filled in once
    // the EXTH size is known.
    record += Exth(book);
    const size_t nameOffset = record.size();
    record += book.title;
    Set32(record, 84, static_cast<uint32_t>(nameOffset));
    Set32(record, 88, static_cast<uint32_t>(book.title.size()));
    // Pads to a multiple of 4 plus at least 4 more zero bytes. A size of 301 gains 7 bytes to
    // reach 308, and a size already at a multiple of 4 gains 8.
    record.append(4 - record.size() % 4 + 4, '\0');
    return record;
}

// A GIF up to its picture's codes: a screen and a picture of width x height, the palette
// (up to 256 RGB colours) as the global colour table, and the minimum code size.
std::string GifHead(int width, int height, const std::string& palette, bool interlaced, int& minimumSize)
{
    // bits is the smallest value of at least 1 for which 2^bits colours cover the palette. A
    // 6-byte, two-colour palette gives bits 1 and a minimum code size of 2; a 768-byte palette
    // gives bits 8. The table is zero-padded to 3 << bits bytes.
    int bits = 1;
    while ((3 << bits) < static_cast<int>(palette.size()))
        ++bits;
    std::string table = palette;
    table.resize(3u << bits, '\0');
    minimumSize = std::max(2, bits);

    std::string gif = "GIF89a";
    // GIF words are little-endian, unlike the Palm records.
    auto word = [&](int value) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>((value >> 8) & 0xFF);
    };
    word(width);
    word(height);
    // The global table flag plus the size field bits - 1, then a background index of 0 and an
    // aspect ratio of 0.
    gif += static_cast<char>(0x80 | (bits - 1));
    gif += '\0';
    gif += '\0';
    gif += table;
    // The image descriptor covers the whole screen from (0, 0). Its flags byte sets only the
    // interlace bit when asked.
    gif += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    gif += static_cast<char>(interlaced ? 0x40 : 0);
    gif += static_cast<char>(minimumSize);
    return gif;
}

// LZW codes packed as a GIF reader takes them: its table grows by one with every code after
// the first since a clear code, and its codes widen when the table fills their width.
class CodePacker {
public:
    explicit CodePacker(int minimumSize) : m_minimumSize(minimumSize), m_clear(1 << minimumSize) { Reset(); }

    // Codes are packed least-significant bit first, and whole bytes are flushed as they fill. The
    // widening step runs after the code is written, so it applies from the next code on.
    void Put(int code)
    {
        m_buffer |= static_cast<uint32_t>(code) << m_buffered;
        m_buffered += m_codeSize;
        while (m_buffered >= 8) {
            m_codes += static_cast<char>(m_buffer & 0xFF);
            m_buffer >>= 8;
            m_buffered -= 8;
        }
        // A clear code restarts the table and the width. It never makes a table entry.
        if (code == m_clear) {
            Reset();
            return;
        }
        // With minimum size 2 (clear 4), m_next starts at 6 and the width at 3. The code after
        // clear makes no entry, the next moves m_next to 7, and the one after that reaches 8 and
        // widens to 4 bits. Growth stops at 4096 and the width at 12.
        if (!m_first && m_next < 4096 && ++m_next == (1 << m_codeSize) && m_codeSize < 12)
            ++m_codeSize;
        m_first = false;
    }
    // The code of the table entry the next code makes.
    int Next() const { return m_next; }
    bool TableFull() const { return m_next >= 4096; }
    // Writes out a partly filled last byte. m_codes is kept, so a second call returns the same
    // bytes.
    std::string Finish()
    {
        if (m_buffered > 0)
            m_codes += static_cast<char>(m_buffer & 0xFF);
        m_buffer = 0;
        m_buffered = 0;
        return m_codes;
    }

private:
    void Reset()
    {
        m_codeSize = m_minimumSize + 1;
        m_next = m_clear + 2;
        m_first = true;
    }

    int m_minimumSize;
    int m_clear;
    int m_codeSize = 0;
    int m_next = 0;
    bool m_first = true;
    std::string m_codes;
    uint32_t m_buffer = 0;
    int m_buffered = 0;
};

// Every pixel a code of its own, row by row in the order given, with a clear code before the
// table fills.
std::string LiteralCodes(int minimumSize, int width, const std::vector<int>& rows,
                         const std::function<int(int x, int y)>& index)
{
    // index must return palette indices below clear, because larger values would be read as
    // control codes or table codes. Sending a clear once Next reaches 4000 keeps the table well
    // short of full.
    const int clear = 1 << minimumSize;
    CodePacker codes(minimumSize);
    codes.Put(clear);
    for (int y : rows) {
        for (int x = 0; x < width; ++x) {
            codes.Put(index(x, y));
            if (codes.Next() >= 4000)
                codes.Put(clear);
        }
    }
    codes.Put(clear + 1);
    return codes.Finish();
}

// The codes as data sub-blocks, then the block terminator and the trailer.
std::string GifTail(const std::string& codes)
{
    std::string tail;
    // Splits the codes into sub-blocks of at most 255 bytes, each led by its length. Empty codes
    // yield just the zero terminator and the trailer.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        tail += static_cast<char>(block.size());
        tail += block;
    }
    tail += '\0';
    tail += ';';
    return tail;
}

}  // namespace

std::string PalmDocCompress(const std::string& input)
{
    std::string out;
    const size_t n = input.size();
    // Last position of each three-byte sequence, and the chain of earlier ones.
    std::vector<int> head(1 << 12, -1);
    std::vector<int> previous(n, -1);
    auto hash = [&](size_t i) {
        return ((static_cast<unsigned char>(input[i]) << 6) ^ (static_cast<unsigned char>(input[i + 1]) << 3) ^
                static_cast<unsigned char>(input[i + 2])) &
               0xFFF;
    };
    auto remember = [&](size_t i) {
        if (i + 2 < n) {
            const int h = hash(i);
            previous[i] = head[h];
            head[h] = static_cast<int>(i);
        }
    };
    size_t i = 0;
    while (i < n) {
        size_t bestLength = 0, bestDistance = 0;
        if (i + 2 < n) {
            int depth = 0;
            // Looks at no more than 32 candidates. Since the chain runs from newest to oldest,
            // once one is farther than 2047 bytes all the rest are too, hence the break.
            for (int candidate = head[hash(i)]; candidate >= 0 && depth < 32;
                 candidate = previous[candidate], ++depth) {
                const size_t distance = i - static_cast<size_t>(candidate);
                if (distance > 2047)
                    break;
                size_t length = 0;
                // A match can overlap the current position, and it is capped at 10 because its
                // length is stored as length - 3 in 3 bits.
                while (length < 10 && i + length < n && input[candidate + length] == input[i + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                }
            }
        }
        const unsigned char c = static_cast<unsigned char>(input[i]);
        if (bestLength >= 3) {
            // The pair sets the top bit and stores the distance in 11 bits and the length in 3.
            // Distance 5 with length 4 gives 0x8000 | 40 | 1 = 0x8029.
            const uint32_t pair =
                0x8000u | (static_cast<uint32_t>(bestDistance) << 3) | static_cast<uint32_t>(bestLength - 3);
            Put16(out, pair);
            // Every consumed position is entered in the hash chains, so later matches can start
            // inside this one.
            for (size_t k = 0; k < bestLength; ++k)
                remember(i + k);
            i += bestLength;
        } else if (c == ' ' && i + 1 < n && static_cast<unsigned char>(input[i + 1]) >= 0x40 &&
                   static_cast<unsigned char>(input[i + 1]) <= 0x7F) {
            out += static_cast<char>(static_cast<unsigned char>(input[i + 1]) ^ 0x80);
            remember(i);
            remember(i + 1);
            i += 2;
        } else if ((c >= 0x01 && c <= 0x08) || c >= 0x80) {
            size_t count = 0;
            while (count < 8 && i + count < n) {
                const unsigned char d = static_cast<unsigned char>(input[i + count]);
                if (!((d >= 0x01 && d <= 0x08) || d >= 0x80))
                    break;
                ++count;
            }
            out += static_cast<char>(count);
            out.append(input, i, count);
            for (size_t k = 0; k < count; ++k)
                remember(i + k);
            i += count;
        } else {
            out += static_cast<char>(c);
            remember(i);
            ++i;
        }
    }
    return out;
}

std::string MakeGif(int width, int height, const std::string& palette, const std::function<int(int x, int y)>& index,
                    bool interlaced)
{
    int minimumSize = 0;
    const std::string head = GifHead(width, height, palette, interlaced, minimumSize);
    std::vector<int> rows;
    if (interlaced) {
        // The four interlace passes list the rows in GIF order. A height of 5 gives rows 0, 4, 2,
        // 1, 3.
        const int starts[] = {0, 4, 2, 1};
        const int steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = starts[pass]; row < height; row += steps[pass])
                rows.push_back(row);
    } else {
        for (int row = 0; row < height; ++row)
            rows.push_back(row);
    }
    return head + GifTail(LiteralCodes(minimumSize, width, rows, index));
}

std::string GifClaimingSize(int width, int height)
{
    int minimumSize = 0;
    const std::string head = GifHead(width, height, std::string("\x00\x00\x00\xFF\xFF\xFF", 6), false, minimumSize);
    // The codes always describe a 4 × 4 checkerboard of 16 pixels, whatever width and height the
    // header states.
    return head + GifTail(LiteralCodes(minimumSize, 4, {0, 1, 2, 3}, [](int x, int y) { return (x + y) & 1; }));
}

std::string PackedGif(int width, int height)
{
    int minimumSize = 0;
    const std::string head = GifHead(width, height, std::string("\x20\x40\xA0\xFF\xFF\xFF", 6), false, minimumSize);
    const int clear = 1 << minimumSize;
    CodePacker codes(minimumSize);
    // After the literal 0, each code is the entry being made (the run before and one more
    // pixel), until the table is full; then its longest entry again and again.
    codes.Put(clear);
    codes.Put(0);
    // left counts the pixels still to describe after the first. Each code made from Next decodes
    // to the previous run plus one pixel, so the runs grow 2, 3, 4 and so on. For 6 pixels, the
    // codes 0, 6 and 7 give 1 + 2 + 3. The last code can overshoot the total.
    long long left = static_cast<long long>(width) * height - 1;
    int longest = 1;
    while (left > 0) {
        if (codes.TableFull()) {
            // 4095 is the last entry, the longest run the table reached, so longest stays the same
            // from here on.
            codes.Put(4095);
        } else {
            codes.Put(codes.Next());
            ++longest;
        }
        left -= longest;
    }
    codes.Put(clear + 1);
    return head + GifTail(codes.Finish());
}

std::string BuildBook(const Book& book)
{
    std::vector<std::string> records;
    // The text record count is rounded up; 5000 bytes of text gives 2 records.
    const size_t textRecords = (book.text.size() + kRecordSize - 1) / kRecordSize;
    std::vector<std::string> text;
    for (size_t offset = 0; offset < book.text.size(); offset += kRecordSize) {
        const std::string piece = book.text.substr(offset, kRecordSize);
        switch (book.compression) {
        case Compression::None: text.push_back(piece); break;
        case Compression::PalmDoc: text.push_back(PalmDocCompress(piece)); break;
        case Compression::HuffCdic:
            text.push_back(piece);  // with the one-byte codes above, each byte is its own code
            break;
        }
    }
    // Records come in this order: record zero, the text records, HUFF and CDIC for HuffCdic, the
    // pictures, then the end record for MOBI. With 2 text records, HuffCdic and 1 picture,
    // huffIndex is 3, firstPicture is 5 and lastContent is 5.
    size_t next = 1 + textRecords;
    const size_t huffIndex = next;
    if (book.compression == Compression::HuffCdic)
        next += 2;
    const size_t firstPicture = next;
    next += book.pictures.size();
    const size_t lastContent = next - 1;

    records.push_back(RecordZero(book, book.text.size(), textRecords, huffIndex, firstPicture, lastContent));
    records.insert(records.end(), text.begin(), text.end());
    if (book.compression == Compression::HuffCdic) {
        records.push_back(HuffRecord());
        records.push_back(CdicRecord());
    }
    records.insert(records.end(), book.pictures.begin(), book.pictures.end());
    if (book.mobi)
        records.push_back(std::string("\xE9\x8E\x0D\x0A", 4));  // end-of-file record

    std::string file;
    std::string name = book.title.empty() ? std::string("book") : book.title;
    // The name is cut or zero-padded to 31 bytes. The extra NUL then keeps it terminated in a
    // 32-byte field.
    name.resize(31, '\0');
    file += name;
    file += '\0';
    Put16(file, 0);           // attributes
    Put16(file, 0);           // version
    Put32(file, 0x5A000000);  // created
    Put32(file, 0x5A000000);  // modified
    Put32(file, 0);           // backed up
    Put32(file, 0);
    Put32(file, 0);
    Put32(file, 0);
    file += book.mobi ? "BOOKMOBI" : "TEXtREAd";
    // Unique ids are index * 2, so the largest is 2n - 2, and this 2n - 1 is above every id used.
    Put32(file, static_cast<uint32_t>(records.size() * 2 - 1));
    Put32(file, 0);
    Put16(file, static_cast<uint32_t>(records.size()));
    // Record data starts after the 78-byte header, the 8-byte entry for each record, and 2 padding
    // bytes.
    size_t offset = file.size() + records.size() * 8 + 2;
    for (size_t index = 0; index < records.size(); ++index) {
        Put32(file, static_cast<uint32_t>(offset));
        Put32(file, static_cast<uint32_t>(index * 2));  // attributes 0, unique id
        offset += records[index].size();
    }
    Put16(file, 0);
    for (const std::string& record : records)
        file += record;
    return file;
}

}  // namespace bookfixture

// GIF: header, colour tables, extensions, the first image and its LZW-coded indices.
#include "GifDecode.h"

#include <algorithm>
#include <cstring>

namespace ebookrender {

namespace {

// Larger pictures are left out rather than decoded: 16 million pixels take 48 MB as RGB.
constexpr size_t kMaxPixels = size_t(1) << 24;
// The largest LZW table GIF allows, whose codes are at most 12 bits wide.
constexpr int kMaxCodes = 4096;

// A bounds-checked cursor over the GIF bytes: a read past the end sets a failure flag that stays
// set and yields 0 or null, so callers can read several fields and check Failed() once.
class Reader {
public:
    Reader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    // m_pos never passes m_size, so the subtraction cannot wrap.
    bool Has(size_t count) const { return m_size - m_pos >= count; }
    unsigned Byte() { return Has(1) ? m_data[m_pos++] : (m_failed = true, 0u); }
    unsigned Word()
    {
        // Words are little-endian; the low byte is read in its own statement so that the two reads
        // happen in order.
        const unsigned low = Byte();
        return low | (Byte() << 8);
    }
    const unsigned char* Take(size_t count)
    {
        if (!Has(count)) {
            m_failed = true;
            return nullptr;
        }
        const unsigned char* at = m_data + m_pos;
        m_pos += count;
        return at;
    }
    bool Failed() const { return m_failed; }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

// The data sub-blocks that follow, joined (or skipped when `out` is null); `total` (when
// given) gets their length.
bool ReadSubBlocks(Reader& reader, std::vector<unsigned char>* out, size_t* total = nullptr)
{
    // Each sub-block is a length byte followed by that many bytes, and a zero length ends the
    // chain; a chain cut off by the end of the data fails.
    while (true) {
        const unsigned length = reader.Byte();
        if (reader.Failed())
            return false;
        if (length == 0)
            return true;
        const unsigned char* block = reader.Take(length);
        if (!block)
            return false;
        if (out)
            out->insert(out->end(), block, block + length);
        if (total)
            *total += length;
    }
}

// What comes before the first picture's codes.
struct Frame {
    unsigned width = 0;
    unsigned height = 0;
    unsigned flags = 0;
    std::vector<unsigned char> table;  // the colour table it uses
    // The palette index drawn as white, or -1 when no graphic control extension asks for
    // transparency.
    int transparent = -1;
    // The LZW minimum code size byte exactly as read; each caller checks its range.
    int minimumSize = 0;
};

// Reads the header, the colour tables and the extensions up to the first picture's codes.
bool ReadFrame(Reader& reader, Frame& frame)
{
    const unsigned char* header = reader.Take(6);
    if (!header || (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0))
        return false;
    // The logical screen's width and height are skipped; only the image descriptor's size is used.
    reader.Word();
    reader.Word();
    const unsigned screenFlags = reader.Byte();
    // The background colour index and the pixel aspect ratio, both unused.
    reader.Byte();
    reader.Byte();
    std::vector<unsigned char> globalTable;
    if (screenFlags & 0x80) {
        // Bit 7 flags a global table of 2^(n+1) RGB triples, where n is the low three bits: n = 7
        // gives 3 << 8 = 768 bytes, or 256 colours.
        const unsigned char* table = reader.Take(3u << ((screenFlags & 7) + 1));
        if (!table)
            return false;
        globalTable.assign(table, table + (3u << ((screenFlags & 7) + 1)));
    }
    while (!reader.Failed()) {
        const unsigned kind = reader.Byte();
        if (kind == 0x21) {
            const unsigned label = reader.Byte();
            // In a graphic control extension the block holds packed flags, a two-byte delay and
            // the transparent index, and bit 0 of the flags turns transparency on; a later
            // extension overwrites an earlier one's index.
            if (label == 0xF9) {
                std::vector<unsigned char> control;
                if (!ReadSubBlocks(reader, &control))
                    return false;
                if (control.size() >= 4 && (control[0] & 1))
                    frame.transparent = control[3];
            } else if (!ReadSubBlocks(reader, nullptr)) {
                return false;
            }
            continue;
        }
        if (kind != 0x2C)
            return false;  // the trailer, or anything unknown, before any picture
        // The image's left and top offsets are skipped, so the picture is drawn from its own
        // origin.
        reader.Word();
        reader.Word();
        frame.width = reader.Word();
        frame.height = reader.Word();
        frame.flags = reader.Byte();
        // A local colour table, when flagged, replaces the global one for this picture.
        frame.table = std::move(globalTable);
        if (frame.flags & 0x80) {
            const unsigned char* local = reader.Take(3u << ((frame.flags & 7) + 1));
            if (!local)
                return false;
            frame.table.assign(local, local + (3u << ((frame.flags & 7) + 1)));
        }
        frame.minimumSize = static_cast<int>(reader.Byte());
        // The reader now stands just before the image's data sub-blocks.
        return !reader.Failed();
    }
    return false;
}

// Decodes LZW codes into exactly `count` colour indices.
bool Decompress(const std::vector<unsigned char>& codes, int minimumSize, size_t count,
                std::vector<unsigned char>& indices)
{
    if (minimumSize < 2 || minimumSize > 8)
        return false;
    // With minimumSize 2, clear is 4, end is 5, the first free entry is 6, and codes start 3 bits
    // wide.
    const int clear = 1 << minimumSize;
    const int end = clear + 1;
    std::vector<unsigned short> prefix(kMaxCodes);
    std::vector<unsigned char> suffix(kMaxCodes);
    std::vector<unsigned char> stack(kMaxCodes + 1);
    // Entries below clear are single indices; prefix only matters for entries from clear + 2
    // upward.
    for (int code = 0; code < clear; ++code)
        suffix[code] = static_cast<unsigned char>(code);

    indices.clear();
    indices.reserve(count);
    int codeSize = minimumSize + 1;
    int next = clear + 2;
    int previous = -1;
    unsigned char first = 0;
    size_t bitPos = 0;
    const size_t totalBits = codes.size() * 8;
    while (indices.size() < count && bitPos + codeSize <= totalBits) {
        int code = 0;
        for (int bit = 0; bit < codeSize; ++bit, ++bitPos)
            code |= ((codes[bitPos >> 3] >> (bitPos & 7)) & 1) << bit;
        if (code == clear) {
            codeSize = minimumSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        // The first code after a clear code, or at the very start, must be a literal index, and it
        // adds no table entry.
        if (previous < 0) {
            if (code >= clear)
                return false;
            indices.push_back(static_cast<unsigned char>(code));
            first = static_cast<unsigned char>(code);
            previous = code;
            continue;
        }
        int current = code;
        size_t depth = 0;
        // A code equal to next names the entry still being built: the previous string followed by
        // that string's own first index. Any larger code is invalid.
        if (code >= next) {
            if (code != next)
                return false;
            stack[depth++] = first;
            current = previous;
        }
        // The string is walked from its last index back to its first through prefix, so it is
        // stacked in reverse and popped in order; the depth check stops a chain that loops.
        while (current >= clear) {
            if (depth >= stack.size() - 1)
                return false;
            stack[depth++] = suffix[current];
            current = prefix[current];
        }
        first = static_cast<unsigned char>(current);
        stack[depth++] = first;
        // Output is capped at count, so indices past the picture's size are dropped.
        while (depth > 0 && indices.size() < count)
            indices.push_back(stack[--depth]);
        // Each new entry is the previous string plus this string's first index. Once 4096 entries
        // exist the table stops growing and codes stay 12 bits wide until a clear code. For
        // example, with minimumSize 2, adding entry 7 makes next 8 = 1 << 3, so codes widen to 4
        // bits.
        if (next < kMaxCodes) {
            prefix[next] = static_cast<unsigned short>(previous);
            suffix[next] = first;
            ++next;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        previous = code;
    }
    // A picture cut short keeps its missing pixels in colour 0, as viewers show it.
    if (indices.empty())
        return false;
    indices.resize(count, 0);
    return true;
}

}  // namespace

bool DecodeGif(const unsigned char* data, size_t size, RgbPicture& picture)
{
    Reader reader(data, size);
    Frame frame;
    if (!ReadFrame(reader, frame))
        return false;
    const unsigned width = frame.width;
    const unsigned height = frame.height;
    const std::vector<unsigned char>& table = frame.table;
    std::vector<unsigned char> codes;
    // The size is checked before any pixel memory is allocated, and a picture with neither a local
    // nor a global table is rejected.
    if (width == 0 || height == 0 || size_t(width) * height > kMaxPixels || table.empty() ||
        !ReadSubBlocks(reader, &codes))
        return false;
    std::vector<unsigned char> indices;
    if (!Decompress(codes, frame.minimumSize, size_t(width) * height, indices))
        return false;

    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    // Every byte starts at 255, so any pixel skipped below stays white.
    picture.rgb.assign(size_t(width) * height * 3, 255);
    // Interlaced pictures store every 8th row from 0, every 8th from 4, every 4th from
    // 2, then every 2nd from 1.
    std::vector<unsigned> rows;
    rows.reserve(height);
    // Bit 6 of the image flags marks interlacing; for height 10, the stored rows map to rows 0, 8,
    // 4, 2, 6, 1, 3, 5, 7, 9.
    if (frame.flags & 0x40) {
        const unsigned starts[] = {0, 4, 2, 1};
        const unsigned steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (unsigned row = starts[pass]; row < height; row += steps[pass])
                rows.push_back(row);
    } else {
        for (unsigned row = 0; row < height; ++row)
            rows.push_back(row);
    }
    const size_t colours = table.size() / 3;
    for (unsigned stored = 0; stored < height; ++stored) {
        unsigned char* out = &picture.rgb[size_t(rows[stored]) * width * 3];
        const unsigned char* in = &indices[size_t(stored) * width];
        for (unsigned x = 0; x < width; ++x, out += 3) {
            const unsigned index = in[x];
            // Transparent pixels and indices beyond the table's colours are left white.
            if (static_cast<int>(index) == frame.transparent || index >= colours)
                continue;
            std::memcpy(out, &table[index * 3], 3);
        }
    }
    return true;
}

bool ReadGifSize(const unsigned char* data, size_t size, GifSize& gif)
{
    Reader reader(data, size);
    Frame frame;
    size_t bytes = 0;
    // The same minimumSize range as Decompress is required here, and the data sub-block bytes are
    // only counted, not kept.
    if (!ReadFrame(reader, frame) || frame.minimumSize < 2 || frame.minimumSize > 8 ||
        !ReadSubBlocks(reader, nullptr, &bytes))
        return false;
    gif.width = frame.width;
    gif.height = frame.height;
    // Every code takes at least minimumSize + 1 bits. The k-th code after a clear code stands
    // for at most k pixels, as each new table entry is at most one longer than the last, and
    // none stands for more than the table has entries.
    const unsigned long long codes = bytes * 8ull / static_cast<unsigned>(frame.minimumSize + 1);
    const unsigned long long growing = std::min<unsigned long long>(codes, kMaxCodes);
    // Each code past the first 4096 adds at most 4096 pixels.
    gif.fillable = growing * (growing + 1) / 2 + (codes - growing) * kMaxCodes;
    return true;
}

}  // namespace ebookrender

// UTF-16 text with a byte-order mark, in either byte order.
#include "UnicodeReader.h"

namespace textmill {

namespace {

// The mark's length, skipped by start.
constexpr int64_t kTextStart = 2;
constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

TxtReader* UnicodeReader::detect(TextFile* file)
{
    unsigned char mark[2] = {0, 0};
    const size_t count = file->read(mark, 2);
    if (count == 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF))) {
        m_bigEndian = mark[0] == 0xFE;
        return start(file, kTextStart) ? this : nullptr;
    }
    // No mark: back to byte 0, since the bytes just read belong to the next reader's mark or text.
    if (!m_next || !file->seek(0))
        return nullptr;
    return m_next->detect(file);
}

void UnicodeReader::decode(std::string_view bytes, bool last, std::u32string& out)
{
    m_unfinished.append(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(m_unfinished.data());
    const size_t size = m_unfinished.size();
    auto unitAt = [&](size_t at) -> char32_t {
        // E.g. bytes 41 00 give 0x0041 little-endian and 0x4100 big-endian.
        return m_bigEndian ? (data[at] << 8 | data[at + 1]) : (data[at] | data[at + 1] << 8);
    };
    size_t at = 0;
    while (at + 2 <= size) {
        const char32_t unit = unitAt(at);
        if (!IsHighSurrogate(unit)) {
            out += IsLowSurrogate(unit) ? kReplacement : unit;
            at += 2;
        } else if (at + 4 <= size && IsLowSurrogate(unitAt(at + 2))) {
            // E.g. D83D DE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
            out += 0x10000 + ((unit - 0xD800) << 10) + (unitAt(at + 2) - 0xDC00);
            at += 4;
        } else if (at + 4 <= size || last) {
            out += kReplacement;  // no low surrogate follows
            at += 2;
        } else {
            // The high surrogate's bytes stay in m_unfinished for the next call.
            break;  // its low surrogate may come with the next read
        }
    }
    // With last the loop never breaks early, so at most one byte is left here.
    if (last && at < size) {
        out += kReplacement;  // half a unit at the end of the file
        at = size;
    }
    m_unfinished.erase(0, at);
}

}  // namespace textmill

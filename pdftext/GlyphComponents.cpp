// The parts of composite TrueType glyphs, read from the font's 'loca' and 'glyf' tables.
#include "GlyphComponents.h"

#include <algorithm>
#include <utility>

namespace pdftext {

namespace {

// Composites nest a few levels in real fonts; a loop in a broken one must end.
constexpr int kMaxDepth = 8;

uint32_t Read16(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
           static_cast<unsigned char>(bytes[at + 1]);
}

uint32_t Read32(const std::string& bytes, size_t at)
{
    return Read16(bytes, at) << 16 | Read16(bytes, at + 2);
}

}  // namespace

GlyphComponents::GlyphComponents(std::string font) : m_font(std::move(font))
{
    if (m_font.size() < 12)
        return;
    uint32_t tables = Read16(m_font, 4);
    size_t head = 0, headLength = 0;
    for (uint32_t i = 0; i < tables; ++i) {
        size_t entry = 12 + 16 * static_cast<size_t>(i);
        if (entry + 16 > m_font.size())
            return;
        std::string tag = m_font.substr(entry, 4);
        size_t offset = Read32(m_font, entry + 8), length = Read32(m_font, entry + 12);
        if (offset > m_font.size() || length > m_font.size() - offset)
            return;
        if (tag == "head")
            head = offset, headLength = length;
        else if (tag == "loca")
            m_loca = offset, m_locaLength = length;
        else if (tag == "glyf")
            m_glyf = offset, m_glyfLength = length;
    }
    if (headLength < 54 || !m_locaLength || !m_glyfLength)
        return;
    m_longOffsets = Read16(m_font, head + 50) != 0;
    m_valid = true;
}

bool GlyphComponents::GlyphRange(uint16_t glyph, size_t& begin, size_t& end) const
{
    size_t entry = m_longOffsets ? 4 : 2;
    if ((static_cast<size_t>(glyph) + 2) * entry > m_locaLength)
        return false;
    size_t at = m_loca + glyph * entry;
    begin = m_longOffsets ? Read32(m_font, at) : Read16(m_font, at) * 2u;
    end = m_longOffsets ? Read32(m_font, at + entry) : Read16(m_font, at + entry) * 2u;
    return begin < end && end <= m_glyfLength;
}

void GlyphComponents::Collect(uint16_t glyph, std::vector<uint16_t>& found, int depth) const
{
    size_t begin = 0, end = 0;
    if (depth > kMaxDepth || !GlyphRange(glyph, begin, end) || end - begin < 10)
        return;
    const size_t base = m_glyf;
    // A composite glyph has a negative contour count; its parts follow the 10-byte header.
    if (Read16(m_font, base + begin) < 0x8000)
        return;
    size_t at = begin + 10;
    for (;;) {
        if (at + 4 > end)
            return;
        uint32_t flags = Read16(m_font, base + at);
        auto part = static_cast<uint16_t>(Read16(m_font, base + at + 2));
        if (std::find(found.begin(), found.end(), part) == found.end()) {
            found.push_back(part);
            Collect(part, found, depth + 1);
        }
        at += 4;
        at += (flags & 0x0001) ? 4 : 2;  // arguments are words or bytes
        if (flags & 0x0008)              // one scale
            at += 2;
        else if (flags & 0x0040)  // x and y scale
            at += 4;
        else if (flags & 0x0080)  // two by two matrix
            at += 8;
        if (!(flags & 0x0020))  // no more components
            return;
    }
}

std::vector<uint16_t> GlyphComponents::Of(uint16_t glyph) const
{
    std::vector<uint16_t> found;
    if (m_valid)
        Collect(glyph, found, 0);
    found.erase(std::remove(found.begin(), found.end(), glyph), found.end());
    return found;
}

}  // namespace pdftext

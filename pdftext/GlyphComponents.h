// The parts of composite TrueType glyphs. libharu embeds only the glyphs it has measured and
// the parts one level down, so a letter built from parts that are built themselves (FreeSans's
// "ü" from "u" and a diaeresis of two dots, Greek tonos, Cyrillic ё) would lose some of them
// unless every part is marked used as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pdftext {

class GlyphComponents {
public:
    // Reads the 'head', 'loca' and 'glyf' tables of a TrueType font file's bytes; a font that
    // cannot be read answers no components for every glyph.
    explicit GlyphComponents(std::string font);

    // Every glyph that glyph is built from, directly or through other composites, without
    // glyph itself; empty for a simple glyph.
    std::vector<uint16_t> Of(uint16_t glyph) const;

private:
    void Collect(uint16_t glyph, std::vector<uint16_t>& found, int depth) const;
    bool GlyphRange(uint16_t glyph, size_t& begin, size_t& end) const;

    std::string m_font;
    size_t m_loca = 0, m_locaLength = 0, m_glyf = 0, m_glyfLength = 0;
    bool m_longOffsets = false;
    bool m_valid = false;
};

}  // namespace pdftext

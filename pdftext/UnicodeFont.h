// A TrueType font drawn under libharu's UTF-8 encoding: loaded once per document when text
// first needs it, measured and drawn by characters, with every letter whole in the embedded
// subset and a character map that gives readers the text back.
#pragma once

#include <hpdf.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pdftext {

class GlyphComponents;

// Drawn in place of a character libharu cannot address (beyond U+FFFF, U+0000, a lone
// surrogate): a noncharacter that no font has, so it shows as the font's missing-glyph box
// and reads back as U+FFFD. (Readers draw nothing at all for U+FFFF itself.)
constexpr char32_t kMissingCharacter = 0xFDD0;

class UnicodeFont {
public:
    // Nothing is read before the font is first needed. The document may already hold the
    // same file under another encoding: both then share one embedded font program.
    UnicodeFont(HPDF_Doc pdf, std::string path);
    ~UnicodeFont();
    UnicodeFont(const UnicodeFont&) = delete;
    UnicodeFont& operator=(const UnicodeFont&) = delete;

    // The font, loaded on the first call; null when it cannot be (libharu's error state is
    // reset, and later calls answer null at once).
    HPDF_Font Font();

    // Advance widths in 1/1000 of the font size; 0 when the font did not load. Measuring a
    // character keeps its glyph, with all the parts a composite glyph is built from, in the
    // embedded subset.
    float Width(char32_t character);
    float Width(std::u32string_view text);
    float Width(std::string_view utf8);

    // Shows text at the text position with this font, whose size the caller has set on the
    // page inside BT/ET; the position moves on past it. HPDF_OK when it drew (or there was
    // nothing to draw), otherwise libharu's error, which stays set for the caller to reset.
    HPDF_STATUS Show(HPDF_Page page, std::u32string_view text);
    HPDF_STATUS Show(HPDF_Page page, std::string_view utf8);
    // The same at (x, y) of the page.
    HPDF_STATUS ShowAt(HPDF_Page page, float x, float y, std::u32string_view text);

private:
    bool Load();
    // The bytes libharu's encoder reads for text, every glyph in it measured first.
    std::string Encode(std::u32string_view text);

    HPDF_Doc m_pdf;
    std::string m_path;
    HPDF_Font m_font = nullptr;
    bool m_tried = false;
    std::unique_ptr<GlyphComponents> m_components;
    std::vector<float> m_widths;  // by character; below 0: not measured yet
};

}  // namespace pdftext

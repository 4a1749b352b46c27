// Loading, measuring and drawing a TrueType font under libharu's UTF-8 encoding, with the two
// things libharu 2.3.0 gets wrong for it put right: the parts of composite glyphs in the
// embedded subset, and the font's ToUnicode map.
#include "UnicodeFont.h"

#include "GlyphComponents.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace pdftext {

namespace {

// The characters libharu's UTF-8 encoding can address: one UTF-16 unit each, never U+0000,
// which would end the text handed over.
char32_t Addressable(char32_t character)
{
    if (character == 0 || character > 0xFFFF || (character >= 0xD800 && character <= 0xDFFF))
        return kMissingCharacter;
    return character;
}

// The ToUnicode map of a font under the UTF-8 encoding. Its codes are the characters' own
// UTF-16 units, so each maps to itself; kMissingCharacter reads back as U+FFFD. (libharu
// writes its encoding CMap there instead, which readers reject with a warning on every page
// and then guess around.)
std::string MakeIdentityToUnicodeCMap()
{
    std::vector<std::string> ranges;
    char line[40];
    auto addRange = [&](unsigned first, unsigned last) {
        if (first > last)
            return;
        std::snprintf(line, sizeof line, "<%04X> <%04X> <%04X>\n", first, last, first);
        ranges.push_back(line);
    };
    const auto missing = static_cast<unsigned>(kMissingCharacter);
    // A range may not cross a change of the first byte.
    for (unsigned high = 0; high <= 0xFF; ++high) {
        if (high >= 0xD8 && high <= 0xDF)  // surrogates are no characters
            continue;
        unsigned first = high << 8, last = first | 0xFF;
        if (missing >= first && missing <= last) {
            addRange(first, missing - 1);
            addRange(missing + 1, last);
        } else {
            addRange(first, last);
        }
    }
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A CMap section holds at most 100 entries.
    for (size_t first = 0; first < ranges.size(); first += 100) {
        size_t count = std::min<size_t>(100, ranges.size() - first);
        cmap += std::to_string(count) + " beginbfrange\n";
        for (size_t i = first; i < first + count; ++i)
            cmap += ranges[i];
        cmap += "endbfrange\n";
    }
    std::snprintf(line, sizeof line, "1 beginbfchar\n<%04X> <FFFD>\nendbfchar\n", missing);
    cmap += line;
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

bool SetIdentityToUnicode(HPDF_Doc pdf, HPDF_Font font)
{
    static const std::string cmap = MakeIdentityToUnicodeCMap();
    HPDF_Dict stream = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
    if (!stream)
        return false;
    stream->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    return HPDF_Stream_WriteStr(stream->stream, cmap.c_str()) == HPDF_OK &&
           HPDF_Dict_Add(font, "ToUnicode", stream) == HPDF_OK;
}

}  // namespace

UnicodeFont::UnicodeFont(HPDF_Doc pdf, std::string path) : m_pdf(pdf), m_path(std::move(path)) {}

UnicodeFont::~UnicodeFont() = default;

HPDF_Font UnicodeFont::Font()
{
    if (!m_tried) {
        m_tried = true;
        if (!Load()) {
            m_font = nullptr;
            HPDF_ResetError(m_pdf);
        }
    }
    return m_font;
}

bool UnicodeFont::Load()
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || in.bad())
        return false;
    // The encoder is registered once per document; the writers register it for their
    // document information already.
    if (!HPDF_Doc_FindEncoder(m_pdf, "UTF-8") && HPDF_UseUTFEncodings(m_pdf) != HPDF_OK)
        return false;
    // Loading a file the document has already loaded answers the name libharu has it under.
    const char* name = HPDF_LoadTTFontFromFile(m_pdf, m_path.c_str(), HPDF_TRUE);
    m_font = name ? HPDF_GetFont(m_pdf, name, "UTF-8") : nullptr;
    if (!m_font || !SetIdentityToUnicode(m_pdf, m_font))
        return false;
    m_components = std::make_unique<GlyphComponents>(std::move(bytes));
    m_widths.assign(0x10000, -1.0f);
    return true;
}

float UnicodeFont::Width(char32_t character)
{
    if (!Font())
        return 0;
    const char32_t code = Addressable(character);
    float& width = m_widths[code];
    if (width >= 0)
        return width;
    const bool wasOk = HPDF_GetError(m_pdf) == HPDF_OK;
    // Measuring marks the glyph for embedding. libharu marks the parts of a composite glyph
    // one level down only, and FreeSans builds "ü" from "u" and a diaeresis that is itself
    // two dots, and bold quotes from quotes: every part is marked here.
    width =
        static_cast<float>(std::max<HPDF_INT>(0, HPDF_Font_GetUnicodeWidth(m_font, static_cast<HPDF_UNICODE>(code))));
    HPDF_FontDef fontdef = static_cast<HPDF_FontAttr>(m_font->attr)->fontdef;
    if (fontdef && fontdef->type == HPDF_FONTDEF_TYPE_TRUETYPE) {
        auto* glyphs = static_cast<HPDF_TTFontDefAttr>(fontdef->attr);
        HPDF_UINT16 glyph = HPDF_TTFontDef_GetGlyphid(fontdef, static_cast<HPDF_UINT16>(code));
        for (uint16_t part : m_components->Of(glyph))
            if (part < glyphs->num_glyphs)
                glyphs->glyph_tbl.flgs[part] = 1;
    }
    if (wasOk && HPDF_GetError(m_pdf) != HPDF_OK)
        HPDF_ResetError(m_pdf);
    return width;
}

float UnicodeFont::Width(std::u32string_view text)
{
    float sum = 0;
    for (char32_t character : text)
        sum += Width(character);
    return sum;
}

float UnicodeFont::Width(std::string_view utf8)
{
    return Width(DecodeUtf8(utf8, BadBytes::Replace));
}

std::string UnicodeFont::Encode(std::u32string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 3);
    for (char32_t character : text) {
        const char32_t code = Addressable(character);
        Width(code);
        AppendUtf8(bytes, code);
    }
    return bytes;
}

HPDF_STATUS UnicodeFont::Show(HPDF_Page page, std::u32string_view text)
{
    if (!Font())
        return HPDF_INVALID_FONT;
    return text.empty() ? HPDF_OK : HPDF_Page_ShowText(page, Encode(text).c_str());
}

HPDF_STATUS UnicodeFont::Show(HPDF_Page page, std::string_view utf8)
{
    return Show(page, DecodeUtf8(utf8, BadBytes::Replace));
}

HPDF_STATUS UnicodeFont::ShowAt(HPDF_Page page, float x, float y, std::u32string_view text)
{
    if (!Font())
        return HPDF_INVALID_FONT;
    return text.empty() ? HPDF_OK : HPDF_Page_TextOut(page, x, y, Encode(text).c_str());
}

}  // namespace pdftext

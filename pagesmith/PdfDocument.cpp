// Text pages, picture pages, encryption and the safe save of one pagesmith document.
#include "PdfDocument.h"

#include "AtomicOutput.h"
#include "FontFolder.h"
#include "HaruDocument.h"
#include "HaruImage.h"
#include "JpegOrientation.h"
#include "Markup.h"
#include "PdfSecurity.h"
#include "PngImage.h"
#include "UnicodeFont.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pagesmith {

namespace {

// libharu's page size limits.
constexpr float kMinPageSide = 3.0f;
constexpr float kMaxPageSide = 14400.0f;
constexpr float kA4Width = 595.0f;
constexpr float kA4Height = 842.0f;
// Courier, and FreeMono for the lines Courier's Windows-1252 cannot carry: every glyph is
// 600/1000 em wide.
constexpr float kCourierAdvance = 0.6f;
constexpr char kUnicodeFontFile[] = "FreeMono.ttf";
constexpr float kLineSpacing = 1.2f;
constexpr HPDF_UINT kPagesPerNode = 4096;

float SanePageSide(float value, float fallback)
{
    if (!std::isfinite(value) || value <= 0)
        return fallback;
    return std::clamp(value, kMinPageSide, kMaxPageSide);
}

float SaneMargin(float value)
{
    if (!std::isfinite(value) || value < 0)
        return 0;
    return std::min(value, kMaxPageSide);
}

std::string Text(const char* text)
{
    return text ? text : "";
}

}  // namespace

PdfDocument::PdfDocument() = default;

PdfDocument::~PdfDocument() = default;

int PdfDocument::Failure() const
{
    if (m_tooManyPages)
        return PAGESMITH_ERROR_TOO_MANY_PAGES;
    return m_noTextRoom ? PAGESMITH_ERROR_NO_TEXT_ROOM : PAGESMITH_ERROR_WRITE;
}

void PdfDocument::Drop()
{
    m_unicodeFont.reset();
    m_doc.reset();
    m_failed = false;
    m_tooManyPages = false;
    m_noTextRoom = false;
    m_font = nullptr;
    m_page = nullptr;
    m_inText = false;
    m_textFont = nullptr;
    m_linesOnPage = 0;
    m_pageCount = 0;
}

int PdfDocument::SetOutput(const char* path)
{
    Drop();
    m_output = Text(path);
    return m_output.empty() ? PAGESMITH_ERROR_ARGUMENT : PAGESMITH_OK;
}

int PdfDocument::Begin(const PagesmithService& settings)
{
    Drop();
    const int result = StartDocument(settings);
    if (result != PAGESMITH_OK)
        m_failed = true;  // finish must not write a document that lacks its settings
    return result;
}

int PdfDocument::StartDocument(const PagesmithService& settings)
{
    m_maxPages = CurrentLimits().maxPages;
    m_doc = pdfsafe::NewHaruDocument();
    if (!m_doc)
        return PAGESMITH_ERROR_WRITE;
    HPDF_Doc doc = m_doc.get();
    if (HPDF_SetCompressionMode(doc, HPDF_COMP_ALL) != HPDF_OK)
        return PAGESMITH_ERROR_WRITE;
    // One flat page list holds at most 32767 pages in libharu; long texts need a page tree.
    if (HPDF_SetPagesConfiguration(doc, kPagesPerNode) != HPDF_OK)
        return PAGESMITH_ERROR_WRITE;

    m_pageWidth = SanePageSide(settings.pageWidth, kA4Width);
    m_pageHeight = SanePageSide(settings.pageHeight, kA4Height);
    m_left = SaneMargin(settings.marginLeft);
    m_top = SaneMargin(settings.marginTop);
    m_right = SaneMargin(settings.marginRight);
    m_bottom = SaneMargin(settings.marginBottom);

    if (!ApplyInfo(settings) || !ApplySecurity(settings))
        return PAGESMITH_ERROR_WRITE;
    m_font = HPDF_GetFont(doc, "Courier", "WinAnsiEncoding");
    if (!m_font)
        return PAGESMITH_ERROR_WRITE;
    // Loaded, and embedded, only when a line needs it.
    m_unicodeFont = std::make_unique<pdftext::UnicodeFont>(doc, pdftext::InstallFontFolder() + "/" + kUnicodeFontFile);
    return PAGESMITH_OK;
}

bool PdfDocument::ApplyInfo(const PagesmithService& settings)
{
    HPDF_Doc doc = m_doc.get();
    if (HPDF_UseUTFEncodings(doc) != HPDF_OK || HPDF_SetCurrentEncoder(doc, "UTF-8") != HPDF_OK)
        return false;
    const struct {
        HPDF_InfoType type;
        const char* value;
    } fields[] = {
        {HPDF_INFO_AUTHOR, settings.author},
        {HPDF_INFO_CREATOR, settings.creator},
        {HPDF_INFO_PRODUCER, settings.producer},
        {HPDF_INFO_TITLE, settings.title},
    };
    for (const auto& field : fields) {
        const std::string value = pdftext::HaruTextString(Text(field.value));
        if (!value.empty() && HPDF_SetInfoAttr(doc, field.type, value.c_str()) != HPDF_OK)
            return false;
    }
    return true;
}

bool PdfDocument::ApplySecurity(const PagesmithService& settings)
{
    unsigned flags = 0;
    if (settings.allowPrint == 1)
        flags |= pdfsafe::kAllowPrint;
    if (settings.allowCopy == 1)
        flags |= pdfsafe::kAllowCopy;
    if (settings.allowEdit == 1)
        flags |= pdfsafe::kAllowEdit;
    return pdfsafe::ApplySecurity(m_doc.get(), Text(settings.ownerPassword), Text(settings.userPassword), flags);
}

HPDF_Page PdfDocument::NewPage()
{
    if (!CloseText())
        return nullptr;
    if (m_pageCount >= m_maxPages) {
        m_failed = true;
        m_tooManyPages = true;
        return nullptr;
    }
    HPDF_Page page = HPDF_AddPage(m_doc.get());
    if (!page || HPDF_Page_SetWidth(page, m_pageWidth) != HPDF_OK ||
        HPDF_Page_SetHeight(page, m_pageHeight) != HPDF_OK) {
        m_failed = true;
        return nullptr;
    }
    ++m_pageCount;
    return page;
}

bool PdfDocument::CloseText()
{
    if (!m_inText)
        return true;
    m_inText = false;
    if (HPDF_Page_EndText(m_page) != HPDF_OK) {
        m_failed = true;
        return false;
    }
    return true;
}

bool PdfDocument::DrawTextLine(std::string_view cp1252, std::u32string_view unicode, float x, float fontSize)
{
    const float leading = fontSize * kLineSpacing;
    // A page takes at least one line, whatever the margins leave.
    if (!m_page || (m_linesOnPage > 0 && m_y - leading < m_bottom)) {
        m_page = NewPage();
        if (!m_page)
            return false;
        m_y = m_pageHeight - m_top;
        m_linesOnPage = 0;
    }
    if (!cp1252.empty() || !unicode.empty()) {
        // Without its font a line outside Windows-1252 could only be drawn with holes.
        HPDF_Font font = cp1252.empty() ? m_unicodeFont->Font() : m_font;
        if (!font) {
            m_failed = true;
            return false;
        }
        if (!m_inText) {
            if (HPDF_Page_BeginText(m_page) != HPDF_OK) {
                m_failed = true;
                return false;
            }
            m_inText = true;
            m_textFont = nullptr;
        }
        if (m_textFont != font || m_textSize != fontSize) {
            if (HPDF_Page_SetFontAndSize(m_page, font, fontSize) != HPDF_OK) {
                m_failed = true;
                return false;
            }
            m_textFont = font;
            m_textSize = fontSize;
        }
        const float y = m_y - fontSize;
        const bool drawn = cp1252.empty() ? m_unicodeFont->ShowAt(m_page, x, y, unicode) == HPDF_OK
                                          : HPDF_Page_TextOut(m_page, x, y, std::string(cp1252).c_str()) == HPDF_OK;
        if (!drawn) {
            m_failed = true;
            return false;
        }
    }
    m_y -= leading;
    ++m_linesOnPage;
    return true;
}

int PdfDocument::AddMarkup(const char* markup)
{
    if (!m_doc || m_failed)
        return m_doc ? Failure() : PAGESMITH_ERROR_NO_DOCUMENT;
    // Margins that meet or cross would take a page for every character of the text: a
    // record with such margins writes nothing. A picture page takes the whole page instead.
    if (!(m_pageWidth - m_left - m_right > 0) || !(m_pageHeight - m_top - m_bottom > 0)) {
        m_failed = true;
        m_noTextRoom = true;
        return Failure();
    }
    const MarkupLine line = ParseMarkup(markup);
    const float advance = line.fontSize * kCourierAdvance;
    const float room = m_pageWidth - m_left - m_right;
    // Every line carries at least one character, however narrow the space between margins.
    const float fit = std::floor(room / advance);
    const size_t columns = fit >= 1 ? static_cast<size_t>(std::min(fit, 1e6f)) : 1;
    const size_t indent = std::min<size_t>(static_cast<size_t>(line.indent), columns - 1);

    // Wrapped by characters, so no piece ends inside one; a line Courier's Windows-1252
    // cannot carry is drawn whole with the Unicode font. Windows-1252 has a byte a character,
    // so both forms wrap at the same places.
    const std::u32string text = pdftext::DecodeUtf8(line.text, pdftext::BadBytes::Cp1252);
    std::string cp1252;
    const bool unicode = !pdftext::EncodeCp1252(text, cp1252);
    // The leading spaces of the first line are its indent.
    size_t pos = 0;
    while (pos < text.size() && pos < static_cast<size_t>(line.indent) && text[pos] == ' ')
        ++pos;
    if (pos == text.size())
        return DrawTextLine({}, {}, m_left, line.fontSize) ? PAGESMITH_OK : Failure();

    const float x = m_left + indent * advance;
    const size_t width = columns - indent;
    while (pos < text.size()) {
        size_t count = std::min(width, text.size() - pos);
        if (pos + count < text.size()) {
            // Break after the last blank that fits, or inside a word longer than the line. The
            // search stays inside this piece: a long line with no blank after its start would
            // otherwise be searched back to that start for every piece.
            size_t blank = pos + count - 1;
            while (blank > pos && text[blank] != ' ')
                --blank;
            if (blank > pos)
                count = blank + 1 - pos;
        }
        const bool drawn = unicode ? DrawTextLine({}, std::u32string_view(text).substr(pos, count), x, line.fontSize)
                                   : DrawTextLine(std::string_view(cp1252).substr(pos, count), {}, x, line.fontSize);
        if (!drawn)
            return Failure();
        pos += count;
    }
    return PAGESMITH_OK;
}

int PdfDocument::DrawImagePage(HPDF_Image image, int orientation)
{
    float width = static_cast<float>(HPDF_Image_GetWidth(image));
    float height = static_cast<float>(HPDF_Image_GetHeight(image));
    // A picture turned a quarter stands the other way round on the page.
    if (orientation >= 5)
        std::swap(width, height);
    if (width <= 0 || height <= 0)
        return PAGESMITH_ERROR_UNREADABLE;
    HPDF_Page page = NewPage();
    if (!page)
        return Failure();
    // Text after a picture starts on a page of its own.
    m_page = nullptr;
    m_linesOnPage = 0;

    float boxWidth = m_pageWidth - m_left - m_right;
    float boxHeight = m_pageHeight - m_top - m_bottom;
    float boxLeft = m_left;
    float boxBottom = m_bottom;
    if (boxWidth <= 0) {
        boxWidth = m_pageWidth;
        boxLeft = 0;
    }
    if (boxHeight <= 0) {
        boxHeight = m_pageHeight;
        boxBottom = 0;
    }
    const float scale = std::min({1.0f, boxWidth / width, boxHeight / height});
    const float drawWidth = width * scale;
    const float drawHeight = height * scale;
    const float x = boxLeft + (boxWidth - drawWidth) / 2;
    const float y = boxBottom + (boxHeight - drawHeight) / 2;
    bool drawn;
    if (orientation <= 1) {
        drawn = HPDF_Page_DrawImage(page, image, x, y, drawWidth, drawHeight) == HPDF_OK;
    } else {
        const ImageMatrix m = UprightMatrix(orientation, x, y, drawWidth, drawHeight);
        drawn = HPDF_Page_GSave(page) == HPDF_OK && HPDF_Page_Concat(page, m.a, m.b, m.c, m.d, m.e, m.f) == HPDF_OK &&
                HPDF_Page_ExecuteXObject(page, image) == HPDF_OK && HPDF_Page_GRestore(page) == HPDF_OK;
    }
    if (!drawn) {
        m_failed = true;
        return Failure();
    }
    return PAGESMITH_OK;
}

int PdfDocument::AddRgbImage(const unsigned char* rgb, int width, int height)
{
    if (!m_doc || m_failed)
        return m_doc ? Failure() : PAGESMITH_ERROR_NO_DOCUMENT;
    if (!rgb || width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1ll << 28))
        return PAGESMITH_ERROR_ARGUMENT;
    HPDF_Image image = pngdecode::LoadCompressedImage(m_doc.get(), rgb, width, height, 3);
    if (!image)
        return PAGESMITH_ERROR_UNREADABLE;
    return DrawImagePage(image);
}

int PdfDocument::AddJpegFile(const char* path)
{
    if (!m_doc || m_failed)
        return m_doc ? Failure() : PAGESMITH_ERROR_NO_DOCUMENT;
    pdfsafe::ImageBytes bytes;
    if (!path || !pdfsafe::ReadPictureFile(path, bytes))
        return PAGESMITH_ERROR_UNREADABLE;
    // The file's bytes become the image stream unchanged (DCTDecode); a photo taken with the
    // camera turned is turned upright on the page, not in its bytes.
    const int orientation = JpegOrientation(bytes.data(), bytes.size());
    HPDF_Image image = pdfsafe::LoadJpegImage(m_doc.get(), std::move(bytes));
    if (!image)
        return PAGESMITH_ERROR_UNREADABLE;
    return DrawImagePage(image, orientation);
}

int PdfDocument::AddPngFile(const char* path)
{
    if (!m_doc || m_failed)
        return m_doc ? Failure() : PAGESMITH_ERROR_NO_DOCUMENT;
    if (!path)
        return PAGESMITH_ERROR_ARGUMENT;
    HPDF_Image image = pngdecode::LoadPngImage(m_doc.get(), path);
    if (!image)
        return PAGESMITH_ERROR_UNREADABLE;
    return DrawImagePage(image);
}

int PdfDocument::Finish()
{
    if (!m_doc) {
        m_output.clear();
        return PAGESMITH_ERROR_NO_DOCUMENT;
    }
    int result = PAGESMITH_OK;
    // A PDF needs a page to be opened by every reader, also when nothing was drawn.
    if (!m_failed && CloseText() && m_pageCount == 0)
        NewPage();
    if (m_failed || m_output.empty()) {
        result = Failure();
    } else if (!pdfsafe::SaveAtomically(m_doc.get(), m_output)) {
        result = PAGESMITH_ERROR_WRITE;
    }
    Drop();
    m_output.clear();
    return result;
}

}  // namespace pagesmith

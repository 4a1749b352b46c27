// Paragraph layout and drawing of ebookrender's PDF.
#include "PageWriter.h"

#include "AtomicFile.h"
#include "AtomicOutput.h"
#include "GifDecode.h"
#include "HaruImage.h"
#include "PngImage.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace ebookrender {

namespace {

constexpr float kA4Width = 595.0f;
constexpr float kA4Height = 842.0f;
constexpr float kMargin = 56.0f;  // about 2 cm
constexpr float kBodySize = 11.0f;
constexpr float kLineSpacing = 1.3f;
constexpr HPDF_UINT kPagesPerNode = 4096;
// Pictures carry no resolution of their own in a book: a pixel is taken at 96 dpi.
constexpr float kPointsPerPixel = 0.75f;
constexpr size_t kOutlineTitleLength = 120;
// Outline entries cost memory until the PDF is saved; headings beyond these are still drawn.
constexpr int kMaxOutlineEntries = 20000;

const char* const kFontFiles[4] = {"FreeSans.ttf", "FreeSansBold.ttf", "FreeSansOblique.ttf",
                                   "FreeSansBoldOblique.ttf"};

void HaruErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    static_cast<PageWriter*>(data)->OnHaruError(error, detail);
}

float HeadingSize(int level) {
    switch (level) {
    case 1:
        return 20.0f;
    case 2:
        return 16.0f;
    case 3:
        return 13.0f;
    default:
        return kBodySize;
    }
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\f' || c == U'\v';
}

// A metadata text of the book made safe for the PDF: decoded as the book's text is, control
// characters as blanks, trimmed, in the form libharu's encoder takes.
std::string CleanMetadata(const std::string& bytes) {
    std::u32string text = pdftext::DecodeUtf8(bytes, pdftext::BadBytes::Cp1252);
    for (char32_t& c : text)
        if (c < 0x20 || c == 0x7F)
            c = U' ';
    const size_t first = text.find_first_not_of(U' ');
    if (first == std::u32string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(U' ');
    return pdftext::HaruTextString(std::u32string_view(text).substr(first, last - first + 1));
}

}  // namespace

PageWriter::PageWriter() : m_pageWidth(kA4Width), m_pageHeight(kA4Height), m_margin(kMargin) {}

PageWriter::~PageWriter() = default;

void PageWriter::OnHaruError(HPDF_STATUS error, HPDF_STATUS) {
    m_lastError = error;
}

void PageWriter::Fail(const char* what) {
    if (m_failure.empty()) {
        char code[32];
        std::snprintf(code, sizeof code, " (libharu error 0x%04X)", static_cast<unsigned>(m_lastError));
        m_failure = std::string(what) + code;
    }
    if (m_doc)
        HPDF_ResetError(m_doc.get());
}

bool PageWriter::Begin(const std::string& fontFolder, std::string& error) {
    m_doc.reset(HPDF_New(HaruErrorHandler, this));
    HPDF_Doc doc = m_doc.get();
    if (!doc || HPDF_SetCompressionMode(doc, HPDF_COMP_ALL) != HPDF_OK ||
        HPDF_SetPagesConfiguration(doc, kPagesPerNode) != HPDF_OK || HPDF_UseUTFEncodings(doc) != HPDF_OK ||
        HPDF_SetCurrentEncoder(doc, "UTF-8") != HPDF_OK) {
        error = "cannot start the PDF";
        return false;
    }
    m_encoder = HPDF_GetEncoder(doc, "UTF-8");
    for (int style = 0; style < 4; ++style)
        m_faces[style] = std::make_unique<pdftext::UnicodeFont>(doc, fontFolder + "/" + kFontFiles[style]);
    const std::string regular = fontFolder + "/" + kFontFiles[0];
    if (access(regular.c_str(), R_OK) != 0) {
        error = "font not found: " + regular;
        return false;
    }
    if (!m_faces[0]->Font()) {
        error = "cannot read the font " + regular;
        return false;
    }
    return true;
}

void PageWriter::SetInfo(const std::string& title, const std::string& author) {
    HPDF_Doc doc = m_doc.get();
    const std::pair<HPDF_InfoType, std::string> fields[] = {
        {HPDF_INFO_TITLE, CleanMetadata(title)},
        {HPDF_INFO_AUTHOR, CleanMetadata(author)},
        {HPDF_INFO_CREATOR, "ebookrender"},
    };
    for (const auto& [type, value] : fields)
        if (!value.empty() && HPDF_SetInfoAttr(doc, type, value.c_str()) != HPDF_OK)
            Fail("cannot set the document information");
}

pdftext::UnicodeFont& PageWriter::Face(unsigned char style) {
    pdftext::UnicodeFont& face = *m_faces[style];
    return face.Font() ? face : *m_faces[0];
}

float PageWriter::CharWidth(char32_t c, unsigned char style) {
    return Face(style).Width(c) / 1000.0f;
}

float PageWriter::WordWidth(size_t begin, size_t end) {
    float width = 0;
    for (size_t i = begin; i < end; ++i)
        width += CharWidth(m_text[i], m_styles[i]);
    return width;
}

void PageWriter::StartParagraph(int headingLevel) {
    FlushParagraph();
    m_level = std::clamp(headingLevel, 0, 6);
}

void PageWriter::AddText(const std::u32string& text, bool bold, bool italic) {
    const unsigned char style = (bold || m_level > 0 ? kBold : 0) | (italic ? kItalic : 0);
    for (char32_t c : text) {
        if (IsSpace(c)) {
            m_spacePending = !m_text.empty() && m_text.back() != U'\n';
            continue;
        }
        // Control characters draw nothing useful.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            continue;
        if (m_spacePending) {
            m_text += U' ';
            m_styles.push_back(style);
            m_spacePending = false;
        }
        m_text += c;
        m_styles.push_back(style);
    }
}

void PageWriter::LineBreak() {
    m_text += U'\n';
    m_styles.push_back(0);
    m_spacePending = false;
}

void PageWriter::PageBreak() {
    FlushParagraph();
    if (!m_pageEmpty)
        m_breakPending = true;
}

bool PageWriter::NewPage() {
    if (m_pageLimit > 0 && m_pageCount >= m_pageLimit) {
        m_page = nullptr;
        m_tooLong = true;
        if (m_failure.empty())
            m_failure = "the book needs more than " + std::to_string(m_pageLimit) + " pages";
        return false;
    }
    m_page = HPDF_AddPage(m_doc.get());
    if (!m_page || HPDF_Page_SetWidth(m_page, m_pageWidth) != HPDF_OK ||
        HPDF_Page_SetHeight(m_page, m_pageHeight) != HPDF_OK) {
        m_page = nullptr;
        Fail("cannot add a page");
        return false;
    }
    ++m_pageCount;
    m_y = m_pageHeight - m_margin;
    m_pageEmpty = true;
    m_breakPending = false;
    return true;
}

// Moves to a new page when `height` does not fit below the current line; a page always
// takes at least one line or picture, however tall.
bool PageWriter::EnsureRoom(float height) {
    if (m_page && !m_breakPending && (m_pageEmpty || m_y - height >= m_margin))
        return true;
    return NewPage();
}

void PageWriter::FlushParagraph() {
    m_spacePending = false;
    while (!m_text.empty() && (m_text.back() == U' ' || m_text.back() == U'\n')) {
        m_text.pop_back();
        m_styles.pop_back();
    }
    if (m_text.empty())
        return;
    const float size = HeadingSize(m_level);
    const float lineHeight = size * kLineSpacing;
    const float room = m_pageWidth - 2 * m_margin;
    const float spaceBefore = m_level > 0 ? size * 0.8f : size * 0.4f;
    if (m_page && !m_pageEmpty && !m_breakPending)
        m_y -= spaceBefore;

    HPDF_Page firstPage = nullptr;
    float firstTop = 0;
    std::vector<std::pair<size_t, size_t>> line;
    float lineWidth = 0;
    const float space = CharWidth(U' ', 0) * size;
    auto emit = [&]() {
        if (!EnsureRoom(lineHeight))
            return false;
        if (!firstPage) {
            firstPage = m_page;
            firstTop = m_y;
        }
        DrawLine(line, size, lineHeight);
        line.clear();
        lineWidth = 0;
        return true;
    };

    const size_t n = m_text.size();
    size_t i = 0;
    size_t wordEnd = 0;
    bool ok = true;
    while (ok && i < n) {
        if (m_text[i] == U'\n') {
            ok = emit();
            ++i;
            continue;
        }
        if (m_text[i] == U' ') {
            ++i;
            continue;
        }
        // The word's end is found once, not again for each line a long word fills.
        if (wordEnd <= i) {
            wordEnd = i;
            while (wordEnd < n && m_text[wordEnd] != U' ' && m_text[wordEnd] != U'\n')
                ++wordEnd;
        }
        const size_t end = wordEnd;
        const float gap = line.empty() ? 0 : space;
        // Measured only as far as the line has room: a word of a million letters must not
        // be measured again for each line it fills.
        float width = 0;
        for (size_t k = i; k < end && lineWidth + gap + width <= room; ++k)
            width += CharWidth(m_text[k], m_styles[k]) * size;
        if (lineWidth + gap + width <= room) {
            line.emplace_back(i, end);
            lineWidth += gap + width;
            i = end;
            continue;
        }
        if (!line.empty()) {
            ok = emit();
            continue;
        }
        // A word wider than the line is cut where the line is full (at least one character).
        size_t cut = i;
        float used = 0;
        while (cut < end) {
            const float w = CharWidth(m_text[cut], m_styles[cut]) * size;
            if (cut > i && used + w > room)
                break;
            used += w;
            ++cut;
        }
        line.emplace_back(i, cut);
        lineWidth = used;
        i = cut;
        if (i < end)
            ok = emit();
    }
    if (ok && !line.empty())
        emit();

    if (m_level >= 1 && m_level <= 3 && firstPage && m_outlineCount < kMaxOutlineEntries)
        AddOutline(m_level, firstPage, firstTop, m_text);
    m_text.clear();
    m_styles.clear();
}

void PageWriter::DrawLine(const std::vector<std::pair<size_t, size_t>>& words, float size, float lineHeight) {
    const float baseline = m_y - size;
    m_y -= lineHeight;
    m_pageEmpty = false;
    if (words.empty())
        return;
    if (HPDF_Page_BeginText(m_page) != HPDF_OK) {
        Fail("cannot draw text");
        return;
    }
    const float space = CharWidth(U' ', 0) * size;
    float x = m_margin;
    int currentStyle = -1;
    for (const auto& [begin, end] : words) {
        size_t run = begin;
        while (run < end) {
            const unsigned char style = m_styles[run];
            size_t runEnd = run;
            while (runEnd < end && m_styles[runEnd] == style)
                ++runEnd;
            if (style != currentStyle) {
                if (HPDF_Page_SetFontAndSize(m_page, Face(style).Font(), size) != HPDF_OK)
                    Fail("cannot set the font");
                currentStyle = style;
            }
            if (Face(style).ShowAt(m_page, x, baseline, std::u32string_view(m_text).substr(run, runEnd - run)) != HPDF_OK)
                Fail("cannot draw text");
            x += WordWidth(run, runEnd) * size;
            run = runEnd;
        }
        x += space;
    }
    if (HPDF_Page_EndText(m_page) != HPDF_OK)
        Fail("cannot draw text");
}

void PageWriter::AddOutline(int level, HPDF_Page page, float top, const std::u32string& title) {
    std::u32string text;
    for (char32_t c : title) {
        if (text.size() >= kOutlineTitleLength)
            break;
        text += c == U'\n' ? U' ' : c;
    }
    HPDF_Outline parent = nullptr;
    for (int up = level - 1; up >= 1 && !parent; --up)
        parent = m_outline[up];
    HPDF_Outline entry = HPDF_CreateOutline(m_doc.get(), parent, pdftext::HaruTextString(text).c_str(), m_encoder);
    HPDF_Destination target = entry ? HPDF_Page_CreateDestination(page) : nullptr;
    if (!target || HPDF_Destination_SetFitH(target, top) != HPDF_OK ||
        HPDF_Outline_SetDestination(entry, target) != HPDF_OK) {
        Fail("cannot add an outline entry");
        return;
    }
    m_outline[level] = entry;
    for (int down = level + 1; down <= 3; ++down)
        m_outline[down] = nullptr;
    m_hasOutline = true;
    ++m_outlineCount;
}

void PageWriter::AddPicture(const unsigned char* data, size_t size) {
    FlushParagraph();
    if (!data || size < 8 || size > pdfsafe::kMaxPictureFileBytes)
        return;
    const auto known = m_pictures.find(data);
    if (known != m_pictures.end()) {
        if (known->second)
            DrawPicture(known->second);
        return;
    }
    HPDF_Doc doc = m_doc.get();
    HPDF_Image image = nullptr;
    if (data[0] == 0xFF && data[1] == 0xD8) {
        image = pdfsafe::LoadJpegImage(doc, pdfsafe::ImageBytes(data, data + size));
    } else if (std::equal(data, data + 8, reinterpret_cast<const unsigned char*>("\x89PNG\r\n\x1A\n"))) {
        image = pngdecode::LoadPngImage(doc, data, size);
    } else if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0) {
        RgbPicture gif;
        if (DecodeGif(data, size, gif))
            image = pngdecode::LoadCompressedImage(doc, gif.rgb.data(), gif.width, gif.height, 3);
    }
    if (!image)
        HPDF_ResetError(doc);
    m_pictures[data] = image;
    if (image)
        DrawPicture(image);
}

void PageWriter::DrawPicture(HPDF_Image image) {
    const float pixelsWide = static_cast<float>(HPDF_Image_GetWidth(image));
    const float pixelsHigh = static_cast<float>(HPDF_Image_GetHeight(image));
    if (pixelsWide <= 0 || pixelsHigh <= 0)
        return;
    const float roomWide = m_pageWidth - 2 * m_margin;
    const float roomHigh = m_pageHeight - 2 * m_margin;
    const float scale = std::min({kPointsPerPixel, roomWide / pixelsWide, roomHigh / pixelsHigh});
    const float width = pixelsWide * scale;
    const float height = pixelsHigh * scale;
    const float gap = kBodySize * 0.4f;
    if (m_page && !m_pageEmpty && !m_breakPending)
        m_y -= gap;
    if (!EnsureRoom(height))
        return;
    const float x = m_margin + (roomWide - width) / 2;
    if (HPDF_Page_DrawImage(m_page, image, x, m_y - height, width, height) != HPDF_OK)
        Fail("cannot draw a picture");
    m_y -= height + gap;
    m_pageEmpty = false;
}

bool PageWriter::Save(platform::AtomicFile& output, std::string& error) {
    FlushParagraph();
    HPDF_Doc doc = m_doc.get();
    // Every reader needs a page, also for a book without text.
    if (!m_page)
        NewPage();
    if (m_hasOutline && HPDF_SetPageMode(doc, HPDF_PAGE_MODE_USE_OUTLINE) != HPDF_OK)
        Fail("cannot show the outline");
    if (!m_failure.empty()) {
        error = m_failure;
        return false;
    }
    if (!pdfsafe::WritePdf(doc, output)) {
        error = output.Error() ? std::strerror(output.Error()) : "cannot save the PDF";
        return false;
    }
    return true;
}

}  // namespace ebookrender

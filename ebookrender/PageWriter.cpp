// Paragraph layout and drawing of ebookrender's PDF.
#include "PageWriter.h"

#include "AtomicFile.h"
#include "AtomicOutput.h"
#include "GifDecode.h"
#include "HaruImage.h"
#include "PngImage.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>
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
// Each list level stands this far in; levels past the deepest shown stand with it, so the
// text keeps most of the line however deep lists nest.
constexpr float kListIndent = 24.0f;
constexpr int kDeepestListShown = 8;
constexpr float kMarkerGap = 6.0f;  // between a list marker and its item's text
// Between a table cell's rule and its text, on every side.
constexpr float kCellPadding = 4.0f;
constexpr float kRuleWidth = 0.5f;
// Text positions closer than this (points) are the same place on the page.
constexpr float kSamePosition = 0.01f;
// Outline entries cost memory until the PDF is saved; headings beyond these are still drawn.
constexpr int kMaxOutlineEntries = 20000;

const char* const kFontFiles[4] = {"FreeSans.ttf", "FreeSansBold.ttf", "FreeSansOblique.ttf",
                                   "FreeSansBoldOblique.ttf"};

void HaruErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    static_cast<PageWriter*>(data)->OnHaruError(error, detail);
}

float HeadingSize(int level)
{
    switch (level) {
    case 1: return 20.0f;
    case 2: return 16.0f;
    case 3: return 13.0f;
    default: return kBodySize;
    }
}

bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\f' || c == U'\v';
}

// A metadata text of the book made safe for the PDF: decoded as the book's text is, control
// characters as blanks, trimmed, in the form libharu's encoder takes.
std::string CleanMetadata(const std::string& bytes)
{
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

void PageWriter::OnHaruError(HPDF_STATUS error, HPDF_STATUS)
{
    m_lastError = error;
}

void PageWriter::Fail(const char* what)
{
    if (m_failure.empty()) {
        char code[32];
        std::snprintf(code, sizeof code, " (libharu error 0x%04X)", static_cast<unsigned>(m_lastError));
        m_failure = std::string(what) + code;
    }
    if (m_doc)
        HPDF_ResetError(m_doc.get());
}

bool PageWriter::Begin(const std::string& fontFolder, std::string& error)
{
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

void PageWriter::SetInfo(const std::string& title, const std::string& author)
{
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

pdftext::UnicodeFont& PageWriter::Face(unsigned char style)
{
    pdftext::UnicodeFont& face = *m_faces[style];
    return face.Font() ? face : *m_faces[0];
}

float PageWriter::CharWidth(char32_t c, unsigned char style)
{
    return Face(style).Width(c) / 1000.0f;
}

float PageWriter::WordWidth(const StyledText& text, size_t begin, size_t end)
{
    float width = 0;
    for (size_t i = begin; i < end; ++i)
        width += CharWidth(text.text[i], text.styles[i]);
    return width;
}

void PageWriter::StyledText::TrimEnd()
{
    while (!text.empty() && (text.back() == U' ' || text.back() == U'\n')) {
        text.pop_back();
        styles.pop_back();
    }
}

PageWriter::StyledText& PageWriter::Target()
{
    if (!m_table)
        return m_paragraph;
    Cell* cell = m_table->Current();
    return cell ? cell->content : m_table->caption;
}

void PageWriter::StartParagraph(int headingLevel)
{
    if (m_table) {
        // Paragraphs inside a cell are lines of it.
        StyledText& target = Target();
        if (!target.text.empty() && target.text.back() != U'\n')
            LineBreak();
        m_spacePending = false;
    } else {
        FlushParagraph();
    }
    m_level = std::clamp(headingLevel, 0, 6);
}

void PageWriter::AddText(const std::u32string& text, bool bold, bool italic)
{
    StyledText& target = Target();
    const Cell* cell = m_table ? m_table->Current() : nullptr;
    const bool strong = bold || m_level > 0 || (cell && cell->header);
    const unsigned char style = (strong ? kBold : 0) | (italic ? kItalic : 0);
    for (char32_t c : text) {
        if (IsSpace(c)) {
            m_spacePending = !target.text.empty() && target.text.back() != U'\n';
            continue;
        }
        // Control characters draw nothing useful.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            continue;
        if (m_spacePending) {
            target.Append(U' ', style);
            m_spacePending = false;
        }
        target.Append(c, style);
    }
}

void PageWriter::LineBreak()
{
    Target().Append(U'\n', 0);
    m_spacePending = false;
}

void PageWriter::PageBreak()
{
    // A table keeps its rows together; its own rows find their pages.
    if (m_table)
        return;
    FlushParagraph();
    if (!m_pageEmpty)
        m_breakPending = true;
}

void PageWriter::SetListDepth(int depth)
{
    if (!m_table)
        FlushParagraph();
    m_listDepth = std::max(0, depth);
    m_marker.clear();
}

void PageWriter::StartListItem(const std::u32string& marker)
{
    if (m_table) {
        // No indents inside a cell: the marker leads the item's line.
        StartParagraph(0);
        AddText(marker, false, false);
        m_spacePending = true;
        return;
    }
    StartParagraph(0);
    m_marker = marker;
}

float PageWriter::Indent() const
{
    return static_cast<float>(std::min(m_listDepth, kDeepestListShown)) * kListIndent;
}

PageWriter::Cell* PageWriter::Table::Current()
{
    return cellRow < rows.size() && !rows[cellRow].empty() ? &rows[cellRow].back() : nullptr;
}

void PageWriter::StartTable(bool border)
{
    if (m_table) {
        ++m_table->nested;
        StartParagraph(0);
        return;
    }
    FlushParagraph();
    m_marker.clear();
    m_table = std::make_unique<Table>();
    m_table->border = border;
    m_level = 0;
}

void PageWriter::StartRow()
{
    if (!m_table || m_table->nested > 0) {
        StartParagraph(0);
        return;
    }
    m_table->rows.emplace_back();
    m_spacePending = false;
}

void PageWriter::StartCell(bool header, bool border)
{
    if (!m_table || m_table->nested > 0) {
        // Cells of a row stay words apart.
        AddText(U" ", false, false);
        return;
    }
    if (m_table->rows.empty())
        m_table->rows.emplace_back();
    Cell cell;
    cell.header = header;
    cell.border = border;
    m_table->rows.back().push_back(std::move(cell));
    m_table->cellRow = m_table->rows.size() - 1;
    m_spacePending = false;
    m_level = 0;
}

void PageWriter::EndTable()
{
    if (m_table && m_table->nested > 0) {
        --m_table->nested;
        StartParagraph(0);
        return;
    }
    if (!m_table) {
        StartParagraph(0);
        return;
    }
    const std::unique_ptr<Table> table = std::move(m_table);
    m_spacePending = false;
    m_level = 0;
    LayOutTable(*table);
}

void PageWriter::EndBlocks()
{
    while (m_table)
        EndTable();
    StartParagraph(0);
    SetListDepth(0);
}

bool PageWriter::NewPage()
{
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
bool PageWriter::EnsureRoom(float height)
{
    if (m_page && !m_breakPending && (m_pageEmpty || m_y - height >= m_margin))
        return true;
    return NewPage();
}

void PageWriter::FlushParagraph()
{
    m_spacePending = false;
    m_paragraph.TrimEnd();
    if (m_paragraph.text.empty())
        return;
    const float size = HeadingSize(m_level);
    const float lineHeight = size * kLineSpacing;
    const float left = m_margin + Indent();
    const float room = m_pageWidth - m_margin - left;
    const float spaceBefore = m_level > 0 ? size * 0.8f : size * 0.4f;
    if (m_page && !m_pageEmpty && !m_breakPending)
        m_y -= spaceBefore;

    HPDF_Page firstPage = nullptr;
    float firstTop = 0;
    FitLines(m_paragraph, size, room, [&](const Words& line) {
        if (!EnsureRoom(lineHeight))
            return false;
        if (!firstPage) {
            firstPage = m_page;
            firstTop = m_y;
            if (!m_marker.empty())
                DrawMarker(left, m_y - size, size);
        }
        DrawLine(line, left, size, lineHeight);
        return true;
    });

    if (m_level >= 1 && m_level <= 3 && firstPage && m_outlineCount < kMaxOutlineEntries)
        AddOutline(m_level, firstPage, firstTop, m_paragraph.text);
    m_paragraph = StyledText();
}

bool PageWriter::FitLines(const StyledText& styled, float size, float room,
                          const std::function<bool(const Words&)>& emitLine)
{
    const std::u32string& text = styled.text;
    Words line;
    float lineWidth = 0;
    const float space = CharWidth(U' ', 0) * size;
    auto emit = [&]() {
        const bool more = emitLine(line);
        line.clear();
        lineWidth = 0;
        return more;
    };

    const size_t n = text.size();
    size_t i = 0;
    size_t wordEnd = 0;
    while (i < n) {
        if (text[i] == U'\n') {
            if (!emit())
                return false;
            ++i;
            continue;
        }
        if (text[i] == U' ') {
            ++i;
            continue;
        }
        // The word's end is found once, not again for each line a long word fills.
        if (wordEnd <= i) {
            wordEnd = i;
            while (wordEnd < n && text[wordEnd] != U' ' && text[wordEnd] != U'\n')
                ++wordEnd;
        }
        const size_t end = wordEnd;
        const float gap = line.empty() ? 0 : space;
        // Measured only as far as the line has room: a word of a million letters must not
        // be measured again for each line it fills.
        float width = 0;
        for (size_t k = i; k < end && lineWidth + gap + width <= room; ++k)
            width += CharWidth(text[k], styled.styles[k]) * size;
        if (lineWidth + gap + width <= room) {
            line.emplace_back(i, end);
            lineWidth += gap + width;
            i = end;
            continue;
        }
        if (!line.empty()) {
            if (!emit())
                return false;
            continue;
        }
        // A word wider than the line is cut where the line is full (at least one character).
        size_t cut = i;
        float used = 0;
        while (cut < end) {
            const float w = CharWidth(text[cut], styled.styles[cut]) * size;
            if (cut > i && used + w > room)
                break;
            used += w;
            ++cut;
        }
        line.emplace_back(i, cut);
        lineWidth = used;
        i = cut;
        if (i < end && !emit())
            return false;
    }
    return line.empty() || emit();
}

void PageWriter::DrawLine(const Words& words, float left, float size, float lineHeight)
{
    const float baseline = m_y - size;
    m_y -= lineHeight;
    m_pageEmpty = false;
    DrawWords(m_paragraph, words.data(), words.size(), left, baseline, size);
}

void PageWriter::DrawWords(const StyledText& text, const Word* words, size_t count, float x, float baseline, float size,
                           bool blankAfter)
{
    if (count == 0)
        return;
    if (HPDF_Page_BeginText(m_page) != HPDF_OK) {
        Fail("cannot draw text");
        return;
    }
    const float space = CharWidth(U' ', 0) * size;
    // The line is shown as text that runs on from face to face, each blank between two words
    // drawn as a space in the face of the word before it: readers that take words from the
    // text alone, not from the gaps between them, keep them apart. Text is placed anew only
    // where the glyphs shown so far would not bring it to where the layout puts it, so every
    // word stands where the layout measured it.
    std::u32string run;
    int runStyle = -1;
    int fontStyle = -1;
    bool place = true;  // the run starts at runX, not where the text before it ended
    float runX = x;
    float pen = x;  // where the glyphs shown so far have brought the text position
    const auto showRun = [&]() {
        if (run.empty())
            return;
        if (runStyle != fontStyle) {
            if (HPDF_Page_SetFontAndSize(m_page, Face(runStyle).Font(), size) != HPDF_OK)
                Fail("cannot set the font");
            fontStyle = runStyle;
        }
        pdftext::UnicodeFont& face = Face(runStyle);
        if ((place ? face.ShowAt(m_page, runX, baseline, run) : face.Show(m_page, run)) != HPDF_OK)
            Fail("cannot draw text");
        run.clear();
    };
    for (size_t k = 0; k < count; ++k) {
        const auto& [begin, end] = words[k];
        size_t part = begin;
        while (part < end) {
            const unsigned char style = text.styles[part];
            size_t partEnd = part;
            while (partEnd < end && text.styles[partEnd] == style)
                ++partEnd;
            const bool astray = std::fabs(pen - x) > kSamePosition;
            if (style != runStyle || astray) {
                showRun();
                place = runStyle < 0 || astray;
                runStyle = style;
                runX = x;
                if (place)
                    pen = x;
            }
            run.append(text.text, part, partEnd - part);
            const float width = WordWidth(text, part, partEnd) * size;
            pen += width;
            x += width;
            part = partEnd;
        }
        if (k + 1 < count) {
            run += U' ';
            pen += CharWidth(U' ', static_cast<unsigned char>(runStyle)) * size;
            x += space;
        }
    }
    if (blankAfter)
        run += U' ';
    showRun();
    if (HPDF_Page_EndText(m_page) != HPDF_OK)
        Fail("cannot draw text");
}

// The marker of the item whose first line stands at `left`: in the indent, ending a small
// gap before the text. A space follows it in the gap, so the marker reads apart from the
// item's first word.
void PageWriter::DrawMarker(float left, float baseline, float size)
{
    pdftext::UnicodeFont& face = Face(0);
    const float x = std::max(0.0f, left - kMarkerGap - face.Width(std::u32string_view(m_marker)) / 1000.0f * size);
    if (HPDF_Page_BeginText(m_page) != HPDF_OK || HPDF_Page_SetFontAndSize(m_page, face.Font(), size) != HPDF_OK ||
        face.ShowAt(m_page, x, baseline, m_marker + U' ') != HPDF_OK || HPDF_Page_EndText(m_page) != HPDF_OK)
        Fail("cannot draw a list marker");
    m_marker.clear();
}

void PageWriter::LayOutTable(Table& table)
{
    // Text before the first cell (a caption) reads as a paragraph above the table.
    m_paragraph = std::move(table.caption);
    FlushParagraph();
    size_t columns = 0;
    for (std::vector<Cell>& row : table.rows) {
        for (Cell& cell : row)
            cell.content.TrimEnd();
        columns = std::max(columns, row.size());
    }
    if (columns > 0) {
        const float left = m_margin + Indent();
        const std::vector<float> widths = ColumnWidths(table, columns, m_pageWidth - m_margin - left);
        if (m_page && !m_pageEmpty && !m_breakPending)
            m_y -= kBodySize * 0.4f;
        for (const std::vector<Cell>& row : table.rows)
            if (!row.empty() && !DrawRow(row, widths, left, table.border))
                break;
    }
    // Pictures of the cells follow the table, in their order.
    for (HPDF_Image image : table.pictures)
        DrawPicture(image);
}

// Columns as wide as their widest line where the table fits the room. Otherwise the columns
// whose lines fit an even share of the room keep them, and the others share the rest: each
// keeps its widest word and gets more by how much more its lines would take; where even the
// words do not fit, the rest is shared by the widest words and they break.
std::vector<float> PageWriter::ColumnWidths(const Table& table, size_t columns, float room)
{
    std::vector<float> least(columns, 2 * kCellPadding);
    std::vector<float> most(columns, 2 * kCellPadding);
    const float space = CharWidth(U' ', 0) * kBodySize;
    for (const std::vector<Cell>& row : table.rows) {
        for (size_t column = 0; column < row.size(); ++column) {
            const StyledText& content = row[column].content;
            float word = 0, line = 0, widestWord = 0, widestLine = 0;
            for (size_t i = 0; i < content.text.size(); ++i) {
                const char32_t c = content.text[i];
                if (c == U'\n') {
                    line = word = 0;
                    continue;
                }
                const float width = c == U' ' ? space : CharWidth(c, content.styles[i]) * kBodySize;
                line += width;
                word = c == U' ' ? 0 : word + width;
                widestWord = std::max(widestWord, word);
                widestLine = std::max(widestLine, line);
            }
            // A little more than measured, so a line summed in another order still fits.
            least[column] = std::max(least[column], widestWord + 2 * kCellPadding + 0.5f);
            most[column] = std::max(most[column], widestLine + 2 * kCellPadding + 0.5f);
        }
    }
    std::vector<float> widths = most;
    // Narrowest first: each column that fits the share of what is left keeps its lines, which
    // leaves the others a share at least as large.
    std::vector<size_t> order(columns);
    for (size_t column = 0; column < columns; ++column)
        order[column] = column;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return most[a] < most[b]; });
    double rest = room;
    size_t kept = 0;
    while (kept < columns && most[order[kept]] <= rest / static_cast<double>(columns - kept))
        rest -= most[order[kept++]];
    double leastSum = 0, mostSum = 0;
    for (size_t i = kept; i < columns; ++i) {
        leastSum += least[order[i]];
        mostSum += most[order[i]];
    }
    for (size_t i = kept; i < columns; ++i) {
        const size_t column = order[i];
        if (leastSum <= rest)
            widths[column] = static_cast<float>(least[column] + (most[column] - least[column]) * (rest - leastSum) /
                                                                    (mostSum - leastSum));
        else
            widths[column] = static_cast<float>(rest * least[column] / leastSum);
    }
    return widths;
}

// A row that fits on a page moves to the next page whole when it does not fit on this one;
// a longer row breaks between its lines, each part ruled on its own page.
bool PageWriter::DrawRow(const std::vector<Cell>& row, const std::vector<float>& widths, float left, bool border)
{
    const float size = kBodySize;
    const float lineHeight = size * kLineSpacing;
    // The words of every line of every cell in one list: lineEnds[firstLine[c] + k] is where
    // line k of cell c ends in it (a row of a million cells must not cost a million lists).
    Words words;
    std::vector<size_t> lineEnds;
    std::vector<size_t> firstLine(row.size() + 1, 0);
    size_t count = 1;
    for (size_t column = 0; column < row.size(); ++column) {
        FitLines(row[column].content, size, widths[column] - 2 * kCellPadding, [&](const Words& line) {
            words.insert(words.end(), line.begin(), line.end());
            lineEnds.push_back(words.size());
            return true;
        });
        firstLine[column + 1] = lineEnds.size();
        count = std::max(count, firstLine[column + 1] - firstLine[column]);
    }
    const float whole = static_cast<float>(count) * lineHeight + 2 * kCellPadding;
    if (!EnsureRoom(whole <= m_pageHeight - 2 * m_margin ? whole : lineHeight + 2 * kCellPadding))
        return false;
    for (size_t first = 0; first < count;) {
        if (first > 0 && !NewPage())
            return false;
        const float room = m_y - m_margin - 2 * kCellPadding;
        const size_t fit = std::clamp<size_t>(room > 0 ? static_cast<size_t>(room / lineHeight) : 0, 1, count - first);
        const float top = m_y;
        const float height = static_cast<float>(fit) * lineHeight + 2 * kCellPadding;
        float x = left;
        for (size_t column = 0; column < row.size(); ++column) {
            const size_t lines = firstLine[column + 1] - firstLine[column];
            for (size_t k = first; k < first + fit && k < lines; ++k) {
                const size_t line = firstLine[column] + k;
                const size_t begin = line == 0 ? 0 : lineEnds[line - 1];
                const float baseline = top - kCellPadding - static_cast<float>(k - first) * lineHeight - size;
                // A reader that goes on from a cell's last line to the next cell's text keeps them apart.
                DrawWords(row[column].content, words.data() + begin, lineEnds[line] - begin, x + kCellPadding, baseline,
                          size, column + 1 < row.size());
            }
            x += widths[column];
        }
        // The rules of the row's cells, as one path.
        bool ruled = false;
        x = left;
        for (size_t column = 0; column < row.size(); ++column) {
            if (border || row[column].border) {
                if (!ruled && (HPDF_Page_SetLineWidth(m_page, kRuleWidth) != HPDF_OK ||
                               HPDF_Page_SetRGBStroke(m_page, 0, 0, 0) != HPDF_OK))
                    Fail("cannot draw a table rule");
                if (HPDF_Page_Rectangle(m_page, x, top - height, widths[column], height) != HPDF_OK)
                    Fail("cannot draw a table rule");
                ruled = true;
            }
            x += widths[column];
        }
        if (ruled && HPDF_Page_Stroke(m_page) != HPDF_OK)
            Fail("cannot draw a table rule");
        m_y -= height;
        m_pageEmpty = false;
        first += fit;
    }
    return true;
}

void PageWriter::AddOutline(int level, HPDF_Page page, float top, const std::u32string& title)
{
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

void PageWriter::AddPicture(const unsigned char* data, size_t size)
{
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

void PageWriter::DrawPicture(HPDF_Image image)
{
    if (m_table) {
        m_table->pictures.push_back(image);
        return;
    }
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

bool PageWriter::Save(platform::AtomicFile& output, std::string& error)
{
    EndBlocks();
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

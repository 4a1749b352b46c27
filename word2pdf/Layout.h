// docmill's layout: the context one convert shares with the reading service's callbacks,
// and the page flow that lays paragraphs, runs, lists, links, outlines, pictures and tables
// out on libharu pages.
#pragma once

#include "DocmillService.h"
#include "DocreaderService.h"
#include "TextTools.h"
#include "UnicodeFont.h"

#include <hpdf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace docmill {

// The limits unless a test sets others: 8191 pages, and 256 MB of picture data (decoded PNG
// samples, JPEG bytes) held until the PDF is saved.
constexpr DocmillLimits kDefaultLimits = {8191, 256ull << 20};

// The limits in force now (GetWord2PdfLimits).
DocmillLimits CurrentLimits();

struct ParagraphFormat {
    int outlineLevel = -1;
    float fontSize = 0;
    float red = 0, green = 0, blue = 0;
    float spacing = 0;
    int indent = 0;
    int markerWidth = 0;
    const char* numberFormat = nullptr;
    const char* levelText = nullptr;
    int counter = 0;
    int continuation = 0;
};

struct RunFormat {
    float fontSize = 0;
    int colourSet = 0;
    float red = 0, green = 0, blue = 0;
};

struct OutlineEntry : OutlineNode {
    HPDF_Outline outline = nullptr;
    HPDF_Destination destination = nullptr;
    float x = 0, y = 0;
    std::string title;
    OutlineEntry* previous = nullptr;
    OutlineEntry* next = nullptr;
};

struct TableRowLayout {
    int lastCell = 0;
    int cellCount = 0;
    int pageSpan = 1;
    int firstPage = 0;
    int pageIndex = 0;
    std::vector<float> columnWidths;
    std::vector<float> lowestLine;
    std::vector<float> topBorder;
};

struct PageSettings {
    float pageHeight, pageWidth, left, top, right, bottom;
};

class Layout {
public:
    // font is the WinAnsi font loaded from fontPath; text outside CP1252 is drawn with the
    // same font under the UTF-8 encoding, made the first time such text comes.
    Layout(DocreaderService* reader, HPDF_Doc pdf, HPDF_Font font, const std::string& fontPath,
           const PageSettings& settings, const DocmillLimits& limits);

    // The callbacks handed to the reading service; context is the Layout.
    static int SectionCallback(DrSection* section, void* context);
    static int BlockCallback(DrBlockHolder* holder, void* context);
    static int DocumentEndCallback();

    int pageCount() const { return m_pageCount; }
    // 0, or the DocmillResult that stopped the layout (no page could be added).
    int failure() const { return m_failure; }

private:
    int Section(DrSection* section);
    int Block(DrBlockHolder* holder);
    void Paragraph(DrBlockHolder* holder, DrParagraph* paragraph);
    void ApplyStyleChain(DrBlockHolder* holder, DrStyles* styles, DrStyle* style, ParagraphFormat& format, int depth);
    void ApplyNumbering(DrBlockHolder* holder, DrNumberingRef* reference, ParagraphFormat& format, bool ofStyle,
                        const char* styleId);
    void RunStyleColour(DrStyles* styles, DrStyle* style, RunFormat& format, int depth);
    RunFormat MakeRunFormat(DrDocument* doc, DrRun* run);

    bool AddPage();
    int TextPageCheck(float size);
    void NewLine(float runSize);
    void Tab(float size);
    int WriteRun(const DrawnText& text, bool first, DrDocument* doc, const char* linkReference, const RunFormat& run);
    float DrawMarker(float size);
    void AddOutline(const DrawnText& text, size_t from, int level, float x, float y);
    HPDF_Font FontFor(const DrawnText& text);
    HPDF_Font UnicodeFont();
    size_t Fit(const DrawnText& text, size_t from, float size, float room);
    size_t FitAfterText(const DrawnText& text, float size, float room, float lineRoom);
    void ShowText(HPDF_Page page, const DrawnText& text, size_t from, size_t count);
    void Picture(DrDocument* doc, DrPicture* picture);
    // The bytes the picture will hold once loaded, read from its header; its pixel size
    // where the header gives it.
    static unsigned long long PictureCost(const unsigned char* data, size_t size, bool png, float& pixelWidth,
                                          float& pixelHeight);

    // A table's column widths in points, one for each cell of its widest row (its grid
    // column's width, or a share of the text box), together no wider than the text box.
    std::vector<float> ColumnWidths(const DrTable* table) const;
    int Table(DrTable* table);
    int RowPageCheck(TableRowLayout& row);
    int NextLineInCell(TableRowLayout& row);
    int WriteCellText(const DrawnText& text, float textWidth, float startX, TableRowLayout& row);
    // The space between a table's rows, and above its first: a row's box reaches half of it
    // above its first line and half the padding below its last, so at least the padding
    // keeps a box off the row or the text above.
    float RowGap() const { return std::max(m_spacing, m_cellPadding); }

    float LineHeightFor(float size) const { return (m_ascent - m_descent) * size / 1000.0f; }
    static float ClampSize(float size);
    int ClampIndent(int indent) const;
    void Recover();

    DocreaderService* m_reader;
    std::unique_ptr<ParagraphFormat> m_current;
    std::unique_ptr<ParagraphFormat> m_previous;
    HPDF_Doc m_pdf;
    HPDF_Page m_page = nullptr;
    int m_pageCount = 0;
    float m_pageHeight, m_pageWidth, m_left, m_top, m_right, m_bottom;
    float m_boxWidth = 0, m_boxHeight = 0;
    float m_y = 0, m_x = 0;
    // The line at the cursor: whether a run drew text on it, and whether that text ends where
    // a line may break (after a separator, or at a tab after it).
    struct LineState {
        bool hasText = false;
        bool endsAtBreak = false;
    } m_line;
    HPDF_Font m_font;
    pdftext::UnicodeFont m_unicodeFont;
    int m_defaultSize = 12;
    float m_lineHeight = 0;
    float m_spacing = 10.0f;
    OutlineEntry* m_lastOutline = nullptr;
    float m_cellPadding = 5.05f;

    std::vector<std::unique_ptr<OutlineEntry>> m_outlines;
    int m_ascent = 0, m_descent = 0;
    float m_widths[256] = {};
    Cp1252Converter m_cp1252;
    int m_failure = 0;
    // Counters of paragraphs numbered by their own list, per list and level.
    std::map<std::pair<int, int>, int> m_listCounters;
    DrDocument* m_listDocument = nullptr;
    // Images already in the PDF, by extracted file path (unique within a run).
    std::map<std::string, HPDF_Image> m_images;
    unsigned long long m_pictureBytes = 0;  // held by the images above
    DocmillLimits m_limits;
};

}  // namespace docmill

// Lays a book's flow out on A4 pages with libharu: paragraphs with word wrap in FreeSans
// (regular, bold, oblique), headings with an outline entry each, list items with their
// markers, tables with their columns, line and page breaks, and pictures scaled to the text
// area.
#pragma once

#include "AtomicFile.h"
#include "UnicodeFont.h"

#include <hpdf.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ebookrender {

class PageWriter {
public:
    PageWriter();
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // Starts the document with the fonts of `fontFolder` (FreeSans.ttf is needed; the bold
    // and oblique faces fall back to it when missing).
    bool Begin(const std::string& fontFolder, std::string& error);
    void SetInfo(const std::string& title, const std::string& author);

    // Ends the current paragraph and starts one; level 1 to 6 makes it a heading.
    void StartParagraph(int headingLevel);
    // Adds running text; runs of white space become one blank.
    void AddText(const std::u32string& text, bool bold, bool italic);
    void LineBreak();
    // The next text or picture starts on a new page (nothing happens on an empty page).
    void PageBreak();

    // Paragraphs from here on stand `depth` list levels in from the margin (0: none).
    void SetListDepth(int depth);
    // Ends the paragraph and starts a list item: `marker` stands in the indent before its
    // first line, and its lines wrap under its text.
    void StartListItem(const std::u32string& marker);

    // A table gathers its rows and cells until EndTable lays it out; `border` rules every
    // cell. Text before the first cell goes above the table, pictures in it below. A table
    // inside a cell reads as lines of the cell.
    void StartTable(bool border);
    void StartRow();
    // A header cell is bold; `border` rules this cell.
    void StartCell(bool header, bool border);
    void EndTable();
    // Ends the paragraph, every open table and every list: the text so far is all there is.
    void EndBlocks();
    // A JPEG goes into the PDF as it is; a PNG or a GIF is decoded from the bytes. Anything
    // else, or a picture that does not read, is left out. The same bytes shown again reuse the
    // first copy in the PDF.
    void AddPicture(const unsigned char* data, size_t size);

    // Writes the PDF whole into `output`, not yet committed; false with a reason.
    bool Save(platform::AtomicFile& output, std::string& error);

    int PageCount() const { return m_pageCount; }
    // Pages cost memory until the PDF is saved: a book that would need more than `pages`
    // fails (Save answers false and TooLong() is true) instead of growing without end.
    void SetPageLimit(int pages) { m_pageLimit = pages; }
    bool TooLong() const { return m_tooLong; }

    // Called by libharu for every error; the calls check their own results.
    void OnHaruError(HPDF_STATUS error, HPDF_STATUS detail);

private:
    struct DocDeleter {
        void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
    };
    enum : unsigned char { kBold = 1, kItalic = 2 };

    // Characters with each one's style.
    struct StyledText {
        std::u32string text;
        std::vector<unsigned char> styles;
        void Append(char32_t c, unsigned char style)
        {
            text += c;
            styles.push_back(style);
        }
        // Drops blanks and line breaks at the end.
        void TrimEnd();
    };
    // A word: the range of its characters; a line is its words.
    using Word = std::pair<size_t, size_t>;
    using Words = std::vector<Word>;
    struct Cell {
        StyledText content;
        bool header = false;
        bool border = false;
    };
    struct Table {
        bool border = false;
        StyledText caption;  // text before the first cell
        std::vector<std::vector<Cell>> rows;
        std::vector<HPDF_Image> pictures;
        int nested = 0;                            // tables opened inside its cells
        size_t cellRow = static_cast<size_t>(-1);  // the row of the last cell
        // The cell text goes to: the last one begun.
        Cell* Current();
    };

    // Where text goes: the paragraph, or the table's current cell or caption.
    StyledText& Target();
    void FlushParagraph();
    // The face of a style; the regular one where the style's font does not load.
    pdftext::UnicodeFont& Face(unsigned char style);
    float CharWidth(char32_t c, unsigned char style);
    float WordWidth(const StyledText& text, size_t begin, size_t end);
    // Breaks text into lines of at most `room` points at `size`, handing each line to
    // `line` until it answers false; false when it was stopped.
    bool FitLines(const StyledText& text, float size, float room, const std::function<bool(const Words&)>& line);
    bool EnsureRoom(float height);
    bool NewPage();
    void DrawLine(const Words& words, float left, float size, float lineHeight);
    // Draws a line's words from x on; `blankAfter` ends it with a space, for a line with more
    // text beside it (a cell with a cell to its right).
    void DrawWords(const StyledText& text, const Word* words, size_t count, float x, float baseline, float size,
                   bool blankAfter = false);
    void DrawMarker(float left, float baseline, float size);
    float Indent() const;
    void LayOutTable(Table& table);
    std::vector<float> ColumnWidths(const Table& table, size_t columns, float room);
    bool DrawRow(const std::vector<Cell>& row, const std::vector<float>& widths, float left, bool border);
    void DrawPicture(HPDF_Image image);
    void AddOutline(int level, HPDF_Page page, float top, const std::u32string& title);
    void Fail(const char* what);

    std::unique_ptr<HPDF_Doc_Rec, DocDeleter> m_doc;
    std::unique_ptr<pdftext::UnicodeFont> m_faces[4];  // by style, each loaded when first used
    HPDF_Encoder m_encoder = nullptr;

    float m_pageWidth;
    float m_pageHeight;
    float m_margin;

    HPDF_Page m_page = nullptr;
    float m_y = 0;  // top of the next line
    bool m_pageEmpty = true;
    bool m_breakPending = false;
    int m_pageCount = 0;
    int m_pageLimit = 0;  // 0: none
    bool m_tooLong = false;

    // The paragraph being gathered.
    StyledText m_paragraph;
    int m_level = 0;
    bool m_spacePending = false;
    int m_listDepth = 0;
    std::u32string m_marker;  // of the list item whose first line is still to come

    std::unique_ptr<Table> m_table;  // being gathered

    std::map<const unsigned char*, HPDF_Image> m_pictures;  // by the book's picture bytes; null: unreadable

    HPDF_Outline m_outline[4] = {};  // the last entry of each heading level 1 to 3
    bool m_hasOutline = false;
    int m_outlineCount = 0;

    std::string m_failure;  // first thing that went wrong while drawing
    HPDF_STATUS m_lastError = 0;
};

}  // namespace ebookrender

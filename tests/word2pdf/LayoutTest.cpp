// End-to-end tests of docmill's layout: outlines, list markers, links, pictures, tables,
// page breaks, the page limit and hostile documents, read back from the PDFs.
#include "DocmillFixture.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using docxfixture::DocxContent;
using docxfixture::P;
using namespace docmilltest;
using namespace testsupport;

namespace {

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

std::string NumberedParagraph(const std::string& text, int numId, int level = 0)
{
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(level) + "\"/><w:numId w:val=\"" +
           std::to_string(numId) + "\"/></w:numPr></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

const char* kNumbering =
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
    "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"
    "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/></w:num>";

// The text in reading order as laid out (markers stay on their item's line).
std::string TextLines(const std::string& pdf)
{
    return PdfText(pdf, "-layout");
}

}  // namespace

TEST(DocmillLayout, HeadingsBuildTheOutlineTree)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles(Heading(1) + Heading(2));
    docx.body = P("Chapter one", "Heading1") + P("text") + P("Section one", "Heading2") + P("Section two", "Heading2") +
                P("R\xC3\xA9sum\xC3\xA9 5 \xE2\x82\xAC", "Heading1");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    // Chapter one holds both sections; chapter two is its sibling.
    EXPECT_EQ(OutlineTree(conversion.pdf), "Chapter one(Section one,Section two),R\xC3\xA9sum\xC3\xA9 5 \xE2\x82\xAC");
}

TEST(DocmillLayout, DecimalStyleListCountsAndRestarts)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles(
        "<w:style w:type=\"paragraph\" w:styleId=\"Steps\"><w:pPr><w:numPr><w:numId w:val=\"1\"/>"
        "</w:numPr></w:pPr></w:style>");
    docx.numbering = kNumbering;
    docx.body = P("alpha", "Steps") + P("beta", "Steps") + P("gamma", "Steps") + P("between") + P("delta", "Steps");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::string text = TextLines(conversion.pdf);
    std::regex order("1\\.\\s+alpha\\s+2\\.\\s+beta\\s+3\\.\\s+gamma\\s+between\\s+1\\.\\s+delta");
    EXPECT_TRUE(std::regex_search(text, order)) << text;
}

TEST(DocmillLayout, OwnNumberingCountsPerListAndBulletsShowAMiddleDot)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles("");
    docx.numbering = kNumbering;
    docx.body = NumberedParagraph("one", 1) + NumberedParagraph("two", 1) + NumberedParagraph("dot", 2) +
                NumberedParagraph("three", 1) + NumberedParagraph("again", 3) +
                // A list paragraph whose numbering the document does not define continues the item.
                NumberedParagraph("continued", 42);
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::string text = TextLines(conversion.pdf);
    std::regex order("1\\.\\s+one\\s+2\\.\\s+two\\s+\xC2\xB7\\s+dot\\s+3\\.\\s+three\\s+1\\.\\s+again\\s+continued");
    EXPECT_TRUE(std::regex_search(text, order)) << text;
}

TEST(DocmillLayout, ExternalLinkIsUnderlinedAnnotation)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.relationships = {{"rId9", "hyperlink", "https://example.com/a?b=c", true}};
    docx.body =
        "<w:p><w:r><w:t xml:space=\"preserve\">Visit </w:t></w:r><w:hyperlink r:id=\"rId9\"><w:r>"
        "<w:t>our site</w:t></w:r></w:hyperlink></w:p>"
        // No relationship and only an anchor: plain text, no annotation.
        "<w:p><w:hyperlink r:id=\"rId404\"><w:r><w:t>broken</w:t></w:r></w:hyperlink>"
        "<w:hyperlink w:anchor=\"top\"><w:r><w:t>anchor</w:t></w:r></w:hyperlink></w:p>";
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::string urls = PdfTool("pdfinfo -url", conversion.pdf);
    EXPECT_NE(urls.find("https://example.com/a?b=c"), std::string::npos) << urls;
    EXPECT_EQ(Count(urls, "Annotation"), 1) << urls;
    std::string text = TextLines(conversion.pdf);
    EXPECT_NE(text.find("Visit our site"), std::string::npos) << text;
    EXPECT_NE(text.find("broken"), std::string::npos) << text;
    EXPECT_NE(text.find("anchor"), std::string::npos) << text;
    // The underline is stroked in blue, then the stroke goes back to black.
    std::vector<std::string> pages = PageContents(conversion.pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("0 0 1 RG"), std::string::npos);
}

TEST(DocmillLayout, PicturesPngJpegAndTheKindsLibharuMisdraws)
{
    testsupport::TempDir dir;
    // Plain 8-bit RGB is what libharu draws itself; 16-bit samples, a transparent gray
    // value and Adam7 interlacing are the kinds it misdraws.
    WritePng(dir / "plain.png", PngFixture{64, 32});
    WritePng(dir / "deep.png", PngFixture{40, 20, 16});
    PngFixture clearPng(30, 30, 8, 0);
    clearPng.transparentGray = 0;
    WritePng(dir / "clear.png", clearPng);
    WriteJpeg(dir / "photo.jpg", 48, 24, Pattern());
    PngFixture wovenPng(37, 23);
    wovenPng.interlaced = true;
    WritePng(dir / "woven.png", wovenPng);
    DocxContent docx;
    docx.relationships = {
        {"rIdPng", "image", "media/Plain.PNG", false},   {"rIdDeep", "image", "media/deep.png", false},
        {"rIdClear", "image", "media/clear.png", false}, {"rIdJpg", "image", "media/photo.jpeg", false},
        {"rIdBmp", "image", "media/picture.bmp", false}, {"rIdWoven", "image", "media/woven.png", false},
        {"rIdOut", "image", "../../escape.png", false}};
    docx.extraParts = {{"word/media/Plain.PNG", testsupport::ReadFile(dir / "plain.png")},
                       {"word/media/deep.png", testsupport::ReadFile(dir / "deep.png")},
                       {"word/media/clear.png", testsupport::ReadFile(dir / "clear.png")},
                       {"word/media/photo.jpeg", testsupport::ReadFile(dir / "photo.jpg")},
                       {"word/media/picture.bmp", "BM not drawn"},
                       {"word/media/woven.png", testsupport::ReadFile(dir / "woven.png")}};
    // 914400 EMU is one inch: the 64-pixel picture drawn 1 inch wide shows at 64 ppi; the
    // others have no extent and are drawn at their pixel size (72 ppi).
    docx.body = Drawing("rIdPng", 914400, 457200) + Drawing("rIdDeep", 0, 0) + Drawing("rIdClear", 0, 0) +
                Drawing("rIdJpg", 0, 0) + Drawing("rIdWoven", 0, 0) + Drawing("rIdBmp", 914400, 914400) +
                Drawing("rIdOut", 914400, 914400) + Drawing("rIdMissing", 914400, 914400) +
                // Twenty inches wide: scaled down to the text box width (507.276 points).
                Drawing("rIdPng", 914400 * 20, 914400 * 10) + P("after the pictures");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::string list = PdfImagesList(conversion.pdf);
    std::regex plain("image\\s+64\\s+32\\s+rgb\\s+3\\s+8\\s+image\\s+no\\s+\\d+\\s+0\\s+64\\s+64");
    std::regex deep("image\\s+40\\s+20\\s+rgb\\s+3\\s+8\\s+image\\s+no\\s+\\d+\\s+0\\s+72\\s+72");
    // A gray picture stays gray; its transparent value becomes a soft mask.
    std::regex clear("image\\s+30\\s+30\\s+gray\\s+1\\s+8\\s+image\\s+no");
    std::regex mask("smask\\s+30\\s+30\\s+gray\\s+1\\s+8");
    std::regex jpeg("image\\s+48\\s+24\\s+rgb\\s+3\\s+8\\s+jpeg\\s+no\\s+\\d+\\s+0\\s+72\\s+72");
    EXPECT_TRUE(std::regex_search(list, plain)) << list;
    EXPECT_TRUE(std::regex_search(list, deep)) << list;
    EXPECT_TRUE(std::regex_search(list, clear)) << list;
    EXPECT_TRUE(std::regex_search(list, mask)) << list;
    EXPECT_TRUE(std::regex_search(list, jpeg)) << list;
    std::regex scaled("image\\s+64\\s+32\\s+rgb\\s+3\\s+8\\s+image\\s+no\\s+\\d+\\s+0\\s+9\\s+9");
    EXPECT_TRUE(std::regex_search(list, scaled)) << list;
    std::regex woven("image\\s+37\\s+23\\s+rgb\\s+3\\s+8\\s+image\\s+no\\s+\\d+\\s+0\\s+72\\s+72");
    EXPECT_TRUE(std::regex_search(list, woven)) << list;
    EXPECT_EQ(Count(list, "\n") - 2, 7) << list;
    // Every picture and mask decoded here is stored packed, not as raw samples.
    std::regex ratio("(image|smask) .* image +no .* ([0-9.]+)%");
    int packed = 0;
    for (std::sregex_iterator it(list.begin(), list.end(), ratio), end; it != end; ++it, ++packed)
        EXPECT_LT(std::stod((*it)[2]), 50) << (*it)[0];
    EXPECT_EQ(packed, 6) << list;
    EXPECT_NE(TextLines(conversion.pdf).find("after the pictures"), std::string::npos);
    // Nothing extracted is left in the work folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "work"));
}

TEST(DocmillLayout, JpegsViewersCannotDrawAreSkippedBeforeLibharu)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.relationships = {{"rIdNoFrame", "image", "media/noframe.jpg", false},
                          {"rIdTwoComponents", "image", "media/two.jpg", false},
                          {"rIdEmpty", "image", "media/empty.jpg", false}};
    // Starts like a JPEG but has no frame: libharu would embed it with no size.
    const std::string noFrame("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xD9", 10);
    // A 1 x 1 frame of two components and its scan, a kind no PDF colour space takes.
    const std::string twoComponents(
        "\xFF\xD8\xFF\xC0\x00\x0E\x08\x00\x01\x00\x01\x02\x01\x11\x00\x02\x11\x00"
        "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x00\xFF\xD9",
        31);
    // 17 bytes: a progressive frame (SOF6) of size 0 x 0, and the end.
    const std::string empty("\xFF\xD8\xFF\xC6\x00\x0B\x08\x00\x00\x00\x00\x01\x01\x11\x00\xFF\xD9", 17);
    docx.extraParts = {
        {"word/media/noframe.jpg", noFrame}, {"word/media/two.jpg", twoComponents}, {"word/media/empty.jpg", empty}};
    docx.body = P("before the pictures") + Drawing("rIdNoFrame", 914400, 914400) +
                Drawing("rIdTwoComponents", 914400, 914400) + Drawing("rIdEmpty", 914400, 914400) +
                P("after the pictures");
    testing::internal::CaptureStdout();
    Conversion conversion = ConvertDocx(dir, docx);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(conversion.result, 0);
    // The frame check refuses them before libharu is asked, so libharu has nothing to
    // complain of, and the rest of the document is drawn and saved.
    EXPECT_EQ(printed.find("HPDF_STATUS"), std::string::npos) << printed;
    std::string text = TextLines(conversion.pdf);
    EXPECT_NE(text.find("before the pictures"), std::string::npos) << text;
    EXPECT_NE(text.find("after the pictures"), std::string::npos) << text;
    std::string list = PdfImagesList(conversion.pdf);
    EXPECT_EQ(Count(list, "\n"), 2) << list;
    int status = -1;
    std::string check = Qpdf("--check", conversion.pdf, &status);
    EXPECT_EQ(status, 0) << check;
    // No page draws an image that is not in the file.
    EXPECT_EQ(QpdfUncompressed(conversion.pdf).find(" Do"), std::string::npos);
}

TEST(DocmillLayout, TableRowSplittingOverTwoPagesHasBordersOnBoth)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles =
        Styles("<w:style w:type=\"paragraph\" w:styleId=\"Red\"><w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:style>");
    std::string longCell;
    for (int i = 1; i <= 45; ++i)
        longCell += P("line " + std::to_string(i));
    std::string filler;
    for (int i = 0; i < 20; ++i)
        filler += P("filler paragraph " + std::to_string(i), "Red");
    docx.body = filler +
                "<w:tbl><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>"
                "<w:tr>" +
                Cell(P("head a")) + Cell(P("head b")) +
                "</w:tr>"
                "<w:tr>" +
                Cell(longCell) + Cell(P("short")) +
                "</w:tr>"
                "<w:tr>" +
                Cell(P("last a")) + Cell(P("last b")) + Cell(P("extra cell")) + "</w:tr></w:tbl>" +
                P("after the table");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::vector<std::string> pages = PageContents(conversion.pdf);
    ASSERT_EQ(pages.size(), 2u);
    // Page 1: the head row and the first part of the long row, two cells each; page 2 the
    // rest of the long row and the last row of three cells.
    EXPECT_EQ(Count(pages[0], " re\n"), 4) << pages[0];
    EXPECT_EQ(Count(pages[1], " re\n"), 5) << pages[1];
    std::string first = PdfText(conversion.pdf, "-f 1 -l 1");
    std::string second = PdfText(conversion.pdf, "-f 2 -l 2");
    EXPECT_NE(first.find("line 1\n"), std::string::npos) << first;
    EXPECT_NE(second.find("line 45"), std::string::npos) << second;
    EXPECT_NE(second.find("after the table"), std::string::npos) << second;
    EXPECT_NE(second.find("extra cell"), std::string::npos) << second;
    // Cell text is black even though red text came before it.
    size_t red = pages[0].find("1 0 0 rg");
    ASSERT_NE(red, std::string::npos);
    size_t head = pages[0].find("(head a)");
    ASSERT_NE(head, std::string::npos);
    EXPECT_NE(pages[0].rfind("0 0 0 rg", head), std::string::npos);
    EXPECT_GT(pages[0].rfind("0 0 0 rg", head), pages[0].rfind("1 0 0 rg", head));
}

namespace {

// A rectangle as drawn: x, y of its lower left corner, width and height, in points.
struct DrawnRect {
    double x = 0, y = 0, width = 0, height = 0;
    double top() const { return y + height; }
};

// The rectangles a page content strokes ("x y w h re"), in drawing order.
std::vector<DrawnRect> Rectangles(const std::string& content)
{
    std::vector<DrawnRect> rects;
    std::regex re("(-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) re\n");
    for (std::sregex_iterator it(content.begin(), content.end(), re), end; it != end; ++it)
        rects.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return rects;
}

// A table of the given grid (twips); each row a list of cells, each cell one paragraph per text.
std::string Table(const std::vector<int>& grid, const std::vector<std::vector<std::vector<std::string>>>& rows)
{
    std::string xml = "<w:tbl><w:tblGrid>";
    for (int width : grid)
        xml += "<w:gridCol w:w=\"" + std::to_string(width) + "\"/>";
    xml += "</w:tblGrid>";
    for (const auto& row : rows) {
        xml += "<w:tr>";
        for (const auto& cell : row) {
            std::string paragraphs;
            for (const std::string& text : cell)
                paragraphs += P(text);
            xml += Cell(paragraphs);
        }
        xml += "</w:tr>";
    }
    return xml + "</w:tbl>";
}

const double kPageWidth = 595.276, kPageHeight = 841.89, kMargin = 44, kPadding = 5.05;

}  // namespace

// The columns the cells use are scaled to the text box when they are wider together; a
// grid column no cell uses takes no room, however wide.
TEST(DocmillLayout, TheColumnsTheCellsUseAreScaledToTheTextBox)
{
    struct Case {
        const char* name;
        std::vector<int> grid;  // twips
        size_t cells;           // in each row, the first grid columns
        double scale;           // drawn width / grid width
    };
    const double box = kPageWidth - 2 * kMargin;
    std::vector<int> wide(10, 1000);
    wide.insert(wide.end(), 4, 1500);  // 800 points in all
    const Case cases[] = {
        {"14 columns of 800 points", wide, 14, box / 800},
        {"2 columns of 350 points", {3000, 4000}, 2, 1},
        {"1,440 + 1,440 twips used, 2,000,000,000 unused", {1440, 1440, 2000000000}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::vector<std::vector<std::vector<std::string>>> rows(2);
        for (size_t row = 0; row < 2; ++row)
            for (size_t column = 0; column < c.cells; ++column)
                rows[row].push_back({std::string(1, static_cast<char>('a' + column)) + std::to_string(row + 1)});
        DocxContent docx;
        docx.styles = Styles("");
        // The document meant it for a landscape section; our page stays A4 portrait.
        docx.body = P("before") + Table(c.grid, rows) + P("after") +
                    "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr>";
        Conversion conversion = ConvertDocx(dir, docx);
        ASSERT_EQ(conversion.result, 0);
        std::vector<std::string> pages = PageContents(conversion.pdf);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<DrawnRect> rects = Rectangles(pages[0]);
        ASSERT_EQ(rects.size(), 2 * c.cells);
        // Each column keeps its share, side by side from the left margin.
        for (size_t row = 0; row < 2; ++row) {
            double x = kMargin - kPadding;
            for (size_t column = 0; column < c.cells; ++column) {
                const DrawnRect& rect = rects[row * c.cells + column];
                EXPECT_NEAR(rect.x, x, 0.01) << "row " << row << " column " << column;
                EXPECT_NEAR(rect.width, c.grid[column] / 20.0 * c.scale, 0.01) << "row " << row << " column " << column;
                x += rect.width;
            }
            EXPECT_LE(x, kPageWidth - kMargin);
        }
        // Every cell's text is on the page, whole, inside its own column.
        std::map<std::string, PdfWord> words;
        for (const PdfWord& word : PdfWords(conversion.pdf))
            words[word.text] = word;
        for (size_t row = 0; row < 2; ++row)
            for (size_t column = 0; column < c.cells; ++column) {
                const std::string& label = rows[row][column][0];
                ASSERT_EQ(words.count(label), 1u) << label;
                const DrawnRect& rect = rects[row * c.cells + column];
                EXPECT_GE(words[label].xMin, rect.x) << label;
                EXPECT_LE(words[label].xMax, rect.x + rect.width) << label;
            }
    }
}

// A cell the grid gives no width, beyond its columns or in one 0 wide, shares the text box
// with the others: every row's boxes and every word of every cell stay inside it.
TEST(DocmillLayout, CellsTheGridGivesNoWidthShareTheTextBox)
{
    struct Case {
        const char* name;
        std::vector<int> grid;     // twips
        std::vector<size_t> rows;  // cells in each row, the last row the widest
    };
    const Case cases[] = {
        {"2 columns of 4,500 twips, 4 cells a row", {4500, 4500}, {4, 4}},
        {"12,000 + 0 twips, 2 cells a row", {12000, 0}, {2, 2}},
        {"2 columns of 4,500 twips, a row of 2 cells, then one of 3", {4500, 4500}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        // Each cell's words name their row, cell and place, enough of them to wrap.
        std::vector<std::vector<std::vector<std::string>>> rows;
        std::map<std::string, std::pair<size_t, size_t>> cellOf;
        for (size_t row = 0; row < c.rows.size(); ++row) {
            rows.emplace_back();
            for (size_t cell = 0; cell < c.rows[row]; ++cell) {
                std::string text;
                for (int word = 1; word <= 6; ++word) {
                    const std::string label =
                        "r" + std::to_string(row + 1) + "c" + std::to_string(cell + 1) + "w" + std::to_string(word);
                    text += (text.empty() ? "" : " ") + label;
                    cellOf[label] = {row, cell};
                }
                rows.back().push_back({text});
            }
        }
        DocxContent docx;
        docx.styles = Styles("");
        docx.body = P("before") + Table(c.grid, rows) + P("after");
        Conversion conversion = ConvertDocx(dir, docx);
        ASSERT_EQ(conversion.result, 0);
        std::vector<std::string> pages = PageContents(conversion.pdf);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<DrawnRect> rects = Rectangles(pages[0]);
        ASSERT_EQ(rects.size(), cellOf.size() / 6);
        std::vector<std::vector<DrawnRect>> boxes;
        for (size_t row = 0, next = 0; row < c.rows.size(); next += c.rows[row], ++row)
            boxes.emplace_back(rects.begin() + next, rects.begin() + next + c.rows[row]);
        const std::vector<DrawnRect>& widest = boxes.back();
        // Each row's boxes side by side from the left margin to no further than the right one,
        // a column as wide in every row.
        for (size_t row = 0; row < c.rows.size(); ++row) {
            double x = kMargin - kPadding;
            for (size_t cell = 0; cell < c.rows[row]; ++cell) {
                const DrawnRect& box = boxes[row][cell];
                EXPECT_NEAR(box.x, x, 0.01) << "row " << row << " cell " << cell;
                EXPECT_NEAR(box.width, widest[cell].width, 0.01) << "row " << row << " cell " << cell;
                EXPECT_GT(box.width, 2 * kPadding) << "row " << row << " cell " << cell;
                x += box.width;
            }
            EXPECT_LE(x, kPageWidth - kMargin - kPadding + 0.01) << "row " << row;
        }
        // Every word of every cell comes back, on the page and inside its cell's box.
        std::map<std::string, PdfWord> words;
        for (const PdfWord& word : PdfWords(conversion.pdf))
            words[word.text] = word;
        for (const auto& [label, place] : cellOf) {
            ASSERT_EQ(words.count(label), 1u) << label;
            const PdfWord& word = words[label];
            const DrawnRect& box = boxes[place.first][place.second];
            EXPECT_GE(word.xMin, box.x) << label;
            EXPECT_LE(word.xMax, box.x + box.width) << label;
            EXPECT_GE(word.yMin, 0) << label;
            EXPECT_LE(word.yMax, kPageHeight) << label;
        }
    }
}

TEST(DocmillLayout, TableRowsNeverOverlapEachOtherOrTheParagraphAbove)
{
    struct Case {
        const char* name;
        const char* defaults;  // the paragraph defaults' w:spacing
    };
    const Case cases[] = {
        {"line spacing and no space after", "<w:spacing w:line=\"276\" w:lineRule=\"auto\"/>"},
        {"space after of 0", "<w:spacing w:after=\"0\" w:line=\"276\" w:lineRule=\"auto\"/>"},
        {"space after of 2 points", "<w:spacing w:after=\"40\"/>"},
        {"space after of 6 points", "<w:spacing w:after=\"120\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        DocxContent docx;
        docx.styles = std::string(
                          "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault>"
                          "<w:pPrDefault><w:pPr>") +
                      c.defaults + "</w:pPr></w:pPrDefault></w:docDefaults>";
        docx.body = P("Paragraph above: gjpqy") +
                    Table({3000, 4000}, {{{"head gjpqy"}, {"head two"}},
                                         {{"first gjpqy", "second gjpqy"}, {"short"}},
                                         {{"last gjpqy"}, {"last"}}}) +
                    P("after the table");
        Conversion conversion = ConvertDocx(dir, docx);
        ASSERT_EQ(conversion.result, 0);
        std::vector<std::string> pages = PageContents(conversion.pdf);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<DrawnRect> rects = Rectangles(pages[0]);
        ASSERT_EQ(rects.size(), 6u);
        // Both cells of a row share its box; each row lies below the one before.
        for (size_t row = 0; row < 3; ++row) {
            EXPECT_DOUBLE_EQ(rects[2 * row].y, rects[2 * row + 1].y);
            EXPECT_DOUBLE_EQ(rects[2 * row].height, rects[2 * row + 1].height);
            if (row > 0) {
                EXPECT_LE(rects[2 * row].top(), rects[2 * row - 2].y + 0.001) << "row " << row;
            }
        }
        // Page coordinates from the bottom, as the rectangles have them.
        std::map<std::string, std::pair<double, double>> spans;
        for (const PdfWord& word : PdfWords(conversion.pdf))
            spans[word.text] = {kPageHeight - word.yMax, kPageHeight - word.yMin};
        ASSERT_EQ(spans.count("above:"), 1u);
        // The first row's box stays below the descenders of the paragraph above ...
        EXPECT_LE(rects[0].top(), spans["above:"].first) << pages[0];
        // ... and every row's box holds its cells' text.
        const std::vector<std::vector<std::string>> rowWords = {
            {"head", "two"}, {"first", "second", "short"}, {"last"}};
        for (size_t row = 0; row < 3; ++row)
            for (const std::string& text : rowWords[row]) {
                ASSERT_EQ(spans.count(text), 1u) << text;
                EXPECT_GE(spans[text].first, rects[2 * row].y) << text;
                EXPECT_LE(spans[text].second, rects[2 * row].top()) << text;
            }
    }
}

namespace {

// A document whose words must each reach the PDF exactly once, on the page given.
struct KeptTextCase {
    const char* name;
    std::string body;
    std::vector<std::pair<std::string, int>> words;  // word, page (from 1)
    int pages;
    bool sameSize;  // all the words drawn in one size (table cells have one)
};

void CheckKeptText(const KeptTextCase& c)
{
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles("");
    docx.relationships = {{"rId9", "hyperlink", "https://example.com/", true}};
    docx.body = c.body;
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    EXPECT_EQ(PageCount(conversion.pdf), c.pages);
    const std::vector<PdfWord> drawn = PdfWords(conversion.pdf);
    std::string all;
    for (const PdfWord& word : drawn)
        all += word.text + " ";
    for (const auto& [text, page] : c.words) {
        std::vector<PdfWord> found;
        for (const PdfWord& word : drawn)
            if (word.text == text)
                found.push_back(word);
        ASSERT_EQ(found.size(), 1u) << text << " in: " << all;
        EXPECT_EQ(found[0].page, page) << text;
        if (c.sameSize) {
            EXPECT_NEAR(found[0].yMax - found[0].yMin, drawn[0].yMax - drawn[0].yMin, 0.01) << text;
        }
    }
}

// A one-column table of one cell holding the given paragraphs.
std::string OneCellTable(const std::string& paragraphs)
{
    return "<w:tbl><w:tblGrid><w:gridCol w:w=\"5000\"/></w:tblGrid><w:tr>" + Cell(paragraphs) + "</w:tr></w:tbl>";
}

// A large blue run, and a link of such runs: outside a table they would be drawn so.
std::string LargeBlueRun(const std::string& text, const std::string& before = "")
{
    return "<w:r><w:rPr><w:sz w:val=\"48\"/><w:color w:val=\"0000FF\"/></w:rPr>" + before +
           "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
std::string Link(const std::string& runs)
{
    return "<w:hyperlink r:id=\"rId9\">" + runs + "</w:hyperlink>";
}

}  // namespace

TEST(DocmillLayout, LinksInCellsTextBoxesAndSectionsKeepEveryWordOnce)
{
    using docxfixture::TextBox;
    using docxfixture::VmlTextBox;
    auto plain = [](const std::string& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; };
    auto sections = [](const std::string& nextType) {
        return P("Possum") + "<w:p><w:pPr><w:sectPr/></w:pPr>" + "<w:r><w:t>Glider</w:t></w:r></w:p>" + P("Quoll") +
               "<w:sectPr><w:type w:val=\"" + nextType + "\"/></w:sectPr>";
    };
    const KeptTextCase cases[] = {
        {"link at a cell's start",
         OneCellTable("<w:p>" + Link(LargeBlueRun("Wombat")) + plain(" grazes") + "</w:p>"),
         {{"Wombat", 1}, {"grazes", 1}},
         1,
         true},
        {"link in a cell's middle",
         OneCellTable("<w:p>" + plain("Quiet ") + Link(LargeBlueRun("Numbat")) + plain(" digs") + "</w:p>"),
         {{"Quiet", 1}, {"Numbat", 1}, {"digs", 1}},
         1,
         true},
        {"link at a cell's end",
         OneCellTable("<w:p>" + plain("Meet ") + Link(LargeBlueRun("Bilby")) + "</w:p>"),
         {{"Meet", 1}, {"Bilby", 1}},
         1,
         true},
        {"link of two runs, the second on a new line",
         OneCellTable("<w:p>" + plain("See ") + Link(LargeBlueRun("Dingo ") + LargeBlueRun("Echidna", "<w:br/>")) +
                      "</w:p>"),
         {{"See", 1}, {"Dingo", 1}, {"Echidna", 1}},
         1,
         true},
        {"text box as a drawing with a VML fallback",
         "<w:p>" + plain("Anchor") + TextBox(P("Koala") + P("Emu")) + "</w:p>" + P("Closing"),
         {{"Anchor", 1}, {"Koala", 1}, {"Emu", 1}, {"Closing", 1}},
         1,
         false},
        {"text box as VML only",
         "<w:p>" + plain("Anchor") + VmlTextBox(P("Platypus")) + "</w:p>" + P("Closing"),
         {{"Anchor", 1}, {"Platypus", 1}, {"Closing", 1}},
         1,
         false},
        {"text box in a table cell",
         OneCellTable("<w:p>" + plain("Anchor") + TextBox(P("Wallaby")) + "</w:p>"),
         {{"Anchor", 1}, {"Wallaby", 1}},
         1,
         true},
        {"continuous section between paragraphs",
         sections("continuous"),
         {{"Possum", 1}, {"Glider", 1}, {"Quoll", 1}},
         1,
         false},
        {"next-page section", sections("nextPage"), {{"Possum", 1}, {"Glider", 1}, {"Quoll", 2}}, 2, false},
    };
    for (const KeptTextCase& c : cases)
        CheckKeptText(c);
}

TEST(DocmillLayout, LongDocumentBreaksPagesAndLongWordsWrap)
{
    testsupport::TempDir dir;
    DocxContent docx;
    std::string body;
    for (int i = 1; i <= 150; ++i)
        body += P("Paragraph number " + std::to_string(i) + " of a long document.");
    body += P(std::string(300, 'W'));
    body += P("the end");
    docx.body = body;
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    int pages = std::stoi(InfoField(PdfInfo(conversion.pdf), "Pages"));
    EXPECT_GE(pages, 4);
    std::string text = TextLines(conversion.pdf);
    size_t previous = 0;
    for (int i = 1; i <= 150; ++i) {
        size_t at = text.find("Paragraph number " + std::to_string(i) + " of");
        ASSERT_NE(at, std::string::npos) << i;
        EXPECT_GE(at, previous);
        previous = at;
    }
    std::string last = PdfText(conversion.pdf, "-f " + std::to_string(pages) + " -l " + std::to_string(pages));
    EXPECT_NE(last.find("the end"), std::string::npos);
    // The word wider than the page is cut into lines that each fit.
    std::istringstream lines(text);
    std::string line;
    int wLines = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.find_first_not_of('W') == std::string::npos) {
            ++wLines;
            EXPECT_LT(line.size(), 300u);
        }
    }
    EXPECT_GE(wLines, 2);
}

TEST(DocmillLayout, WesternLettersWrapWithinTheRightMargin)
{
    testsupport::TempDir dir;
    DocxContent docx;
    // Bytes from 128 are measured as the CP1252 letters they show: wide ones here.
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC \xC3\x84\xC3\x96\xC3\x9C\xC3\x84 ";
    docx.body = P(words);
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    const std::vector<PdfWord> boxes = PdfWords(conversion.pdf);
    std::set<double> lines;
    for (const PdfWord& word : boxes) {
        lines.insert(word.yMin);
        EXPECT_GE(word.xMin, 44.0 - 0.5) << word.text;
        EXPECT_LE(word.xMax, 595.276 - 44.0 + 0.5) << word.text;
    }
    EXPECT_EQ(boxes.size(), 80u);
    EXPECT_GE(lines.size(), 4u);
}

TEST(DocmillLayout, FrenchParagraphKeepsItsWordsWholeAtLineEnds)
{
    testsupport::TempDir dir;
    DocxContent docx;
    // Dense in accented letters and ligatures, so many line ends fall next to one.
    const std::string sentence =
        "Les paquets entièrement virtuels sont générés à côté des dépôts très élémentaires; "
        "où étaient-ils créés? L'œuvre du cœur, déjà évoquée, reçoit après l'été "
        "des éléments supplémentaires qu'on considère préférés, hétérogènes et réguliers. ";
    std::string body;
    // Each paragraph starts a word further on, so the line ends fall at different letters.
    std::istringstream split(sentence);
    std::vector<std::string> words{std::istream_iterator<std::string>(split), std::istream_iterator<std::string>()};
    for (size_t shift = 0; shift < 8; ++shift) {
        std::string text;
        for (size_t i = 0; i < words.size() * 2; ++i)
            text += words[(i + shift) % words.size()] + " ";
        body += P(text);
    }
    docx.body = body;
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::string text = PdfText(conversion.pdf);
    // A line may still end after an apostrophe or a hyphen: both halves are whole.
    std::set<std::string> known;
    for (const std::string& word : words) {
        known.insert(word);
        for (size_t at = word.find_first_of("'-"); at != std::string::npos; at = word.find_first_of("'-", at + 1)) {
            known.insert(word.substr(0, at + 1));
            known.insert(word.substr(at + 1));
        }
    }
    std::istringstream extracted(text);
    int lines = 0;
    for (std::string line; std::getline(extracted, line);) {
        std::istringstream tokens(line);
        for (std::string token; tokens >> token;)
            EXPECT_EQ(known.count(token), 1u) << "cut word \"" << token << "\" in line: " << line;
        ++lines;
    }
    EXPECT_GE(lines, 40) << text;
}

TEST(DocmillLayout, AWordStartingARunMovesWholeToTheNextLine)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.relationships = {{"rId3", "hyperlink", "https://greenlane.example.org/", true}};
    auto run = [](const std::string& text, bool bold = false) {
        return std::string("<w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" + text +
               "</w:t></w:r>";
    };
    // The shapes where a run starts at a break: after a bold word that ends in a space, with
    // a space of its own, after a text run into a link, and in Greek.
    const std::vector<std::string> shapes = {
        run("Warning: ", true) + run("Extraordinarily careful shoppers do not buy"),
        run("Warning:", true) + run(" Extraordinarily careful shoppers do not buy"),
        run("Do not ") + run("buy", true) + run(" Extraordinarily"),
        run("Visit ") + "<w:hyperlink r:id=\"rId3\">" + run("greenlane.example.org") + "</w:hyperlink>",
        run("\xCE\xA0\xCF\x81\xCE\xBF\xCF\x83\xCE\xBF\xCF\x87\xCE\xAE ", true) +
            run("\xCE\xB5\xCE\xBE\xCE\xB1\xCE\xB9\xCF\x81\xCE\xB5\xCF\x84\xCE\xB9\xCE\xBA\xCE\xAC"),
    };
    std::set<std::string> known = {"Warning:",
                                   "Extraordinarily",
                                   "careful",
                                   "shoppers",
                                   "do",
                                   "not",
                                   "buy",
                                   "Do",
                                   "Visit",
                                   "greenlane.example.org",
                                   "greenlane.",
                                   "example.org",
                                   "greenlane.example.",
                                   "org",
                                   "\xCE\xA0\xCF\x81\xCE\xBF\xCF\x83\xCE\xBF\xCF\x87\xCE\xAE",
                                   "\xCE\xB5\xCE\xBE\xCE\xB1\xCE\xB9\xCF\x81\xCE\xB5\xCF\x84\xCE\xB9\xCE\xBA\xCE\xAC",
                                   "a",
                                   "lead",
                                   "Start"};
    // Each paragraph leads in by one more short word, so the runs start at every place
    // near the line's end.
    std::string body;
    for (const std::string& shape : shapes)
        for (int lead = 0; lead < 60; ++lead) {
            std::string text = "lead";
            for (int i = 0; i < lead; ++i)
                text += " a";
            body += "<w:p>" + run(text + " ") + shape + "</w:p>";
        }
    // A word longer than a whole line is still cut where the room ends.
    body += "<w:p>" + run("Start ") + run(std::string(300, 'W')) + "</w:p>";
    docx.body = body;
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::string text = PdfText(conversion.pdf);
    std::istringstream extracted(text);
    std::map<std::string, int> lineStarts;
    for (std::string line; std::getline(extracted, line);) {
        std::istringstream split(line);
        std::vector<std::string> tokens{std::istream_iterator<std::string>(split),
                                        std::istream_iterator<std::string>()};
        if (!tokens.empty())
            ++lineStarts[tokens[0]];
        for (const std::string& token : tokens) {
            if (token.find_first_not_of('W') != std::string::npos) {
                EXPECT_EQ(known.count(token), 1u) << "cut word \"" << token << "\" in line: " << line;
            }
        }
    }
    // Each shape met the line's end: its word begins a line in some paragraphs.
    for (const char* word : {"Extraordinarily", "buy", "greenlane.example.org",
                             "\xCE\xB5\xCE\xBE\xCE\xB1\xCE\xB9\xCF\x81\xCE\xB5\xCF\x84\xCE\xB9\xCE\xBA\xCE\xAC"})
        EXPECT_GE(lineStarts[word], 2) << word << "\n" << text;
    std::regex cutLong("\nStart W{20,}\nW+\n");
    EXPECT_TRUE(std::regex_search(text, cutLong)) << text;
}

namespace {

// Left and right edges of the words of a PDF, by word, from pdftotext -bbox.
std::map<std::string, std::pair<double, double>> WordSpans(const std::string& pdf)
{
    std::map<std::string, std::pair<double, double>> spans;
    for (const PdfWord& word : PdfWords(pdf))
        spans[word.text] = {word.xMin, word.xMax};
    return spans;
}

}  // namespace

TEST(DocmillLayout, TabsAndListParagraphsWithoutANumberingPart)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles(
        "<w:style w:type=\"paragraph\" w:styleId=\"Listed\"><w:pPr><w:numPr><w:numId w:val=\"1\"/>"
        "</w:numPr></w:pPr></w:style>");
    // No numbering part: list paragraphs come out as plain text.
    docx.body =
        "<w:p><w:r><w:t>left</w:t><w:tab/><w:t>right</w:t></w:r></w:p>"
        "<w:p><w:r><w:tab/><w:t>indented</w:t></w:r></w:p>" +
        NumberedParagraph("ownlist", 1) + P("stylelist", "Listed");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    auto spans = WordSpans(conversion.pdf);
    ASSERT_EQ(spans.count("left"), 1u);
    ASSERT_EQ(spans.count("right"), 1u);
    ASSERT_EQ(spans.count("indented"), 1u);
    // A tab is four spaces of the run's size: 4 x 250 / 1000 x 12 points in FreeSans.
    const double tab = 4 * 0.250 * 12;
    EXPECT_NEAR(spans["right"].first - spans["left"].second, tab, 0.5);
    EXPECT_NEAR(spans["indented"].first, 44 + tab, 0.5);
    EXPECT_EQ(spans.count("ownlist"), 1u);
    EXPECT_EQ(spans.count("stylelist"), 1u);
}

// The limits a conversion has unless a test lowers them.
TEST(DocmillLimits, TheProgramsOwnValues)
{
    const DocmillLimits limits = GetWord2PdfLimits();
    EXPECT_EQ(limits.maxPages, 8191);
    EXPECT_EQ(limits.pictureBudget, 256ull << 20);
}

// A document longer than the page limit (5 here) fills that many pages; nothing after is drawn.
TEST(DocmillLayout, StopsAtItsPageLimit)
{
    DocmillLimits limits = GetWord2PdfLimits();
    limits.maxPages = 5;
    const DocmillLimitsFor fivePages(limits);
    testsupport::TempDir dir;
    DocxContent docx;
    // At 600 points a line fills a page: one page per paragraph.
    const std::string one = "<w:p><w:r><w:rPr><w:sz w:val=\"1200\"/></w:rPr><w:t>X</w:t></w:r></w:p>";
    for (int i = 0; i < 8; ++i)
        docx.body += one;
    docx.body += P("past the limit");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    EXPECT_EQ(InfoField(PdfInfo(conversion.pdf), "Pages"), "5");
    const std::string text = testsupport::PdfText(conversion.pdf);
    EXPECT_NE(text.find("X"), std::string::npos) << text;
    EXPECT_EQ(text.find("past the limit"), std::string::npos) << text;
}

TEST(DocmillLayout, HostileDocumentConvertsSafely)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles(
        "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/><w:rPr><w:color w:val=\"FF0000FF\"/>"
        "</w:rPr></w:style><w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/>"
        "<w:pPr><w:numPr><w:numId w:val=\"7\"/></w:numPr></w:pPr></w:style>");
    docx.numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
        "<w:lvlText w:val=\"%s%n%x%1%\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"0\"/></w:num>";
    docx.body = P("cyclic", "A") +
                "<w:p><w:r><w:rPr><w:sz w:val=\"99999\"/><w:color w:val=\"12345678\"/></w:rPr><w:t>huge</w:t></w:r>"
                "<w:r><w:rPr><w:sz w:val=\"-4\"/><w:color w:val=\"zz\"/></w:rPr><w:t>tiny</w:t></w:r></w:p>" +
                P("unknown style", "Nope") + NumberedParagraph("own format", 7) +
                "<w:p><w:pPr><w:ind w:left=\"-99999999\"/><w:spacing w:after=\"-5000\"/></w:pPr>"
                "<w:r><w:t>odd indent</w:t></w:r></w:p>";
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    int status = -1;
    Qpdf("--check", conversion.pdf, &status);
    EXPECT_EQ(status, 0);
    std::string text = TextLines(conversion.pdf);
    EXPECT_NE(text.find("%s%n%x1%"), std::string::npos) << text;
    EXPECT_NE(text.find("cyclic"), std::string::npos) << text;
    EXPECT_NE(text.find("odd indent"), std::string::npos) << text;
    // Every colour stays within 0..1 and every size within libharu's range.
    for (const std::string& page : PageContents(conversion.pdf)) {
        std::regex colour("([-0-9.]+) ([-0-9.]+) ([-0-9.]+) rg");
        for (std::sregex_iterator it(page.begin(), page.end(), colour), end; it != end; ++it)
            for (int i = 1; i <= 3; ++i) {
                double value = std::stod((*it)[i]);
                EXPECT_TRUE(value >= 0 && value <= 1) << (*it)[0];
            }
        std::regex size("/F1 ([-0-9.]+) Tf");
        for (std::sregex_iterator it(page.begin(), page.end(), size), end; it != end; ++it) {
            double value = std::stod((*it)[1]);
            EXPECT_TRUE(value > 0 && value <= 600) << (*it)[0];
        }
    }
}

TEST(DocmillLayout, PandocDocumentWithHeadingsListsLinkTableAndImage)
{
    testsupport::TempDir dir;
    WritePng(dir / "pic.png", PngFixture{64, 48});
    testsupport::WriteFile(dir / "in.md",
                           "# Main Heading\n\nIntro with a [link](https://example.com/page) in it.\n\n"
                           "## Sub heading\n\n1. first item\n2. second item\n3. third item\n\n"
                           "- bullet one\n- bullet two\n\n| Name | Value |\n|------|-------|\n| alpha | 1 |\n\n"
                           "![a picture](pic.png)\n\nFinal paragraph.\n");
    int status = -1;
    std::string log = Command("cd " + testsupport::ShellQuote(dir.path()) + " && pandoc in.md -o in.docx", &status);
    ASSERT_EQ(status, 0) << "pandoc is needed (scripts/packages.txt): " << log;
    Conversion conversion = ConvertFiles(dir, {dir / "in.docx"});
    ASSERT_EQ(conversion.result, 0);
    std::string text = TextLines(conversion.pdf);
    std::regex order(
        "Main Heading\\s+Intro with a link in it\\.\\s+Sub heading\\s+1\\.\\s+first item\\s+2\\.\\s+"
        "second item\\s+3\\.\\s+third item\\s+\xC2\xB7\\s+bullet one\\s+\xC2\xB7\\s+bullet two[\\s\\S]*"
        "alpha[\\s\\S]*Final paragraph\\.");
    EXPECT_TRUE(std::regex_search(text, order)) << text;
    EXPECT_EQ(OutlineTree(conversion.pdf), "Main Heading(Sub heading)");
    EXPECT_NE(PdfTool("pdfinfo -url", conversion.pdf).find("https://example.com/page"), std::string::npos);
    EXPECT_NE(PdfImagesList(conversion.pdf).find("   64    48  rgb"), std::string::npos);
}

TEST(DocmillLayout, PictureUsedTwiceIsStoredOnceAndMergedDocumentsKeepTheirOwn)
{
    testsupport::TempDir dir;
    WritePng(dir / "a.png", PngFixture{20, 10});
    WritePng(dir / "b.png", PngFixture{30, 15});
    // Both documents name their picture word/media/image1.png.
    DocxContent first, second;
    first.relationships = second.relationships = {{"rId5", "image", "media/image1.png", false}};
    first.extraParts = {{"word/media/image1.png", testsupport::ReadFile(dir / "a.png")}};
    second.extraParts = {{"word/media/image1.png", testsupport::ReadFile(dir / "b.png")}};
    first.body = Drawing("rId5", 0, 0) + Drawing("rId5", 0, 0);
    second.body = Drawing("rId5", 0, 0);
    docxfixture::WriteDocx(dir / "first.docx", first);
    docxfixture::WriteDocx(dir / "second.docx", second);
    Conversion conversion = ConvertFiles(dir, {dir / "first.docx", dir / "second.docx"});
    ASSERT_EQ(conversion.result, 0);
    std::string list = PdfImagesList(conversion.pdf);
    std::regex row("image\\s+(\\d+)\\s+(\\d+)\\s+rgb\\s+3\\s+8\\s+image\\s+no\\s+(\\d+)");
    std::vector<std::string> seen;
    for (std::sregex_iterator it(list.begin(), list.end(), row), end; it != end; ++it)
        seen.push_back((*it)[1].str() + "x" + (*it)[2].str() + "@" + (*it)[3].str());
    ASSERT_EQ(seen.size(), 3u) << list;
    EXPECT_EQ(seen[0], seen[1]) << list;
    EXPECT_EQ(seen[0].substr(0, 5), "20x10") << list;
    EXPECT_EQ(seen[2].substr(0, 5), "30x15") << list;
}

namespace {

// The last fill colour set before a shown text.
std::string FillBefore(const std::string& content, const std::string& text)
{
    size_t at = content.find("(" + text + ") Tj");
    if (at == std::string::npos)
        return "missing";
    size_t colour = content.rfind(" rg", at);
    size_t start = content.rfind('\n', colour);
    return content.substr(start + 1, colour - start - 1);
}

}  // namespace

TEST(DocmillLayout, ColoursFromStylesAndRuns)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles(
        "<w:style w:type=\"paragraph\" w:styleId=\"Red\"><w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"GreenChar\"><w:rPr><w:color w:val=\"00FF00\"/></w:rPr></w:style>");
    auto run = [](const std::string& properties, const std::string& text) {
        return "<w:r><w:rPr>" + properties + "</w:rPr><w:t>" + text + "</w:t></w:r>";
    };
    docx.body = "<w:p><w:pPr><w:pStyle w:val=\"Red\"/></w:pPr>" + run("", "styled") +
                run("<w:color w:val=\"auto\"/>", "autorun") + run("<w:color w:val=\"0000FF\"/>", "bluerun") +
                run("<w:rStyle w:val=\"GreenChar\"/>", "greenrun") + "</w:p>" + P("plain");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::vector<std::string> pages = PageContents(conversion.pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(FillBefore(pages[0], "styled"), "1 0 0");
    EXPECT_EQ(FillBefore(pages[0], "autorun"), "0 0 0");
    EXPECT_EQ(FillBefore(pages[0], "bluerun"), "0 0 1");
    EXPECT_EQ(FillBefore(pages[0], "greenrun"), "0 1 0");
    EXPECT_EQ(FillBefore(pages[0], "plain"), "0 0 0");
}

namespace {

// The last font size set before a shown text.
std::string SizeBefore(const std::string& content, const std::string& text)
{
    size_t at = content.find("(" + text + ") Tj");
    if (at == std::string::npos)
        return "missing";
    size_t size = content.rfind(" Tf", at);
    size_t start = content.rfind(' ', size - 1);
    return content.substr(start + 1, size - start - 1);
}

}  // namespace

TEST(DocmillLayout, SizesFromStyleChainsAndRuns)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles(
        "<w:style w:type=\"paragraph\" w:styleId=\"Big\"><w:rPr><w:sz w:val=\"40\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Child\"><w:basedOn w:val=\"Big\"/>"
        "<w:rPr><w:color w:val=\"0000FF\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Small\"><w:basedOn w:val=\"Big\"/>"
        "<w:rPr><w:sz w:val=\"16\"/></w:rPr></w:style>");
    docx.body = P("big", "Big") + P("child", "Child") + P("small", "Small") + P("normal") +
                "<w:p><w:pPr><w:pStyle w:val=\"Big\"/></w:pPr><w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr>"
                "<w:t>ownsize</w:t></w:r></w:p>";
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::vector<std::string> pages = PageContents(conversion.pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(SizeBefore(pages[0], "big"), "20");
    // A style that gives no size keeps its base style's.
    EXPECT_EQ(SizeBefore(pages[0], "child"), "20");
    EXPECT_EQ(SizeBefore(pages[0], "small"), "8");
    EXPECT_EQ(SizeBefore(pages[0], "normal"), "12");
    EXPECT_EQ(SizeBefore(pages[0], "ownsize"), "9");
}

TEST(DocmillLayout, EmptyParagraphMovesDownByItsSpacingAlone)
{
    testsupport::TempDir dir;
    DocxContent docx;
    // Spacing after of 120 twips: 6 points.
    docx.styles = Styles("");
    docx.body = P("aaa") + P("bbb") + P("ccc") + "<w:p/>" + P("ddd");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    std::map<std::string, double> top;
    for (const PdfWord& word : PdfWords(conversion.pdf))
        top[word.text] = word.yMin;
    ASSERT_EQ(top.size(), 4u);
    double step = top["bbb"] - top["aaa"];
    EXPECT_NEAR(top["ccc"] - top["bbb"], step, 0.01);
    EXPECT_NEAR(top["ddd"] - top["ccc"], step + 6.0, 0.01);
}

TEST(DocmillLayout, MergedDocumentsNumberTheirOwnListsAfresh)
{
    testsupport::TempDir dir;
    DocxContent first, second;
    first.styles = second.styles = Styles("");
    first.numbering = second.numbering = kNumbering;
    first.body = NumberedParagraph("one", 1) + NumberedParagraph("two", 1) +
                 "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>section end</w:t></w:r></w:p>" +
                 NumberedParagraph("three", 1);
    second.body = NumberedParagraph("uno", 1) + NumberedParagraph("due", 1);
    docxfixture::WriteDocx(dir / "a.docx", first);
    docxfixture::WriteDocx(dir / "b.docx", second);
    Conversion conversion = ConvertFiles(dir, {dir / "a.docx", dir / "b.docx"});
    ASSERT_EQ(conversion.result, 0);
    std::string text = TextLines(conversion.pdf);
    // A section break inside a document goes on counting; the next document starts again.
    std::regex order("1\\.\\s+one\\s+2\\.\\s+two\\s+section end\\s+3\\.\\s+three[\\s\\S]*1\\.\\s+uno\\s+2\\.\\s+due");
    EXPECT_TRUE(std::regex_search(text, order)) << text;
}

TEST(DocmillLayout, PictureSizesThatAreNotNumbersFallBackToPixels)
{
    testsupport::TempDir dir;
    WritePng(dir / "pic.png", PngFixture{50, 25});
    DocxContent docx;
    docx.relationships = {{"rIdPic", "image", "media/pic.png", false}};
    docx.extraParts = {{"word/media/pic.png", testsupport::ReadFile(dir / "pic.png")}};
    auto vml = [](const std::string& style) {
        return "<w:p><w:r><w:pict><v:shape style=\"" + style +
               "\"><v:imagedata r:id=\"rIdPic\"/></v:shape></w:pict></w:r></w:p>";
    };
    docx.body =
        vml("width:inf;height:nan") + vml("width:1e400pt;height:1e400pt") + vml("width:-5pt;height:10pt") + P("after");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);
    int status = -1;
    std::string check = Qpdf("--check", conversion.pdf, &status);
    EXPECT_EQ(status, 0) << check;
    for (const std::string& page : PageContents(conversion.pdf)) {
        EXPECT_EQ(page.find("nan"), std::string::npos) << page;
        EXPECT_EQ(page.find("inf"), std::string::npos) << page;
    }
    // Each is drawn at its pixel size, 72 pixels an inch.
    std::string list = PdfImagesList(conversion.pdf);
    EXPECT_EQ(Count(list, "   72    72"), 3) << list;
}

// pagesmith's text pages, checked in the PDF it writes: literal text, wrapping with the
// indent kept, page breaks, progress however narrow the margins, and nothing where they
// leave no room.
#include "PdfTestKit.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace pdftest;
using namespace testsupport;
using testsupport::TempDir;

namespace {

// Wraps text in the one mark-up shape these tests treat as mark-up: a left margin of `indent`
// around 10-point Courier. The cases below show that a non-numeric margin or another font size is
// printed literally, tags included.
std::string Markup(int indent, const std::string& text)
{
    return "<margin left=\"" + std::to_string(indent) + "\"><font size=\"10\" type=\"Courier\">" + text +
           "</font></margin>";
}

// Splits extracted text at '\n', removes form feeds and drops lines left empty, so blank lines
// never count. For example, "a\n\fb\n\n" gives {"a", "b"}: "\fb" loses its form feed, and the
// empty piece after the second newline is skipped.
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line with no newline runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        if (!line.empty())
            lines.push_back(line);
        // Steps past the newline. When end was text.size(), start passes the size and the loop
        // stops.
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Each mark-up line must come out as exactly one extracted line equal to `expected`. Characters
// that look like mark-up stay literal, UTF-8 is read as Unicode, and bytes that are not UTF-8 are
// read as Windows-1252.
TEST(PagesmithText, LinesComeOutAsTyped)
{
    struct Case {
        const char* name;
        std::string markup;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // clang-format off
        {"angle and ampersand", Markup(0, "if (a < b && c > d) { x = \"y\"; }"), "if (a < b && c > d) { x = \"y\"; }"},
        {"closing tag look-alike", Markup(0, "a</font>b"), "a</font>b"},
        {"entity look-alike", Markup(0, "<b>&amp;"), "<b>&amp;"},
        {"quotes and backslash", Markup(0, "'single' \"double\" back\\slash (paren)"),
         "'single' \"double\" back\\slash (paren)"},
        {"plain text that is not the mark-up", "<margin left=\"x\">oops</margin>", "<margin left=\"x\">oops</margin>"},
        {"another font size is not the mark-up", "<margin left=\"0\"><font size=\"12\" type=\"Courier\">z</font></margin>",
         "<margin left=\"0\"><font size=\"12\" type=\"Courier\">z</font></margin>"},
        {"indented line", Markup(4, "    indented"), "indented"},
        {"UTF-8 Windows-1252 letters", Markup(0, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC" "5 \xE2\x80\x9Cq\xE2\x80\x9D"),
         "Gr\u00FC\u00DFe \u20AC5 \u201Cq\u201D"},
        {"UTF-8 beyond Windows-1252", Markup(0, "\xD0\x9A\xD0\xB8\xD0\xB5\xD0\xB2 caf\xC3\xA9 \xE4\xB8\xAD"),
         "\u041A\u0438\u0435\u0432 caf\u00E9 \u4E2D"},
        {"bytes that are no UTF-8 as Windows-1252", Markup(0, "caf\xE9 \x93q\x94"), "caf\u00E9 \u201Cq\u201D"},
        // clang-format on
    };
    // A fresh TempDir per case, so no case reads another's PDF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "out.pdf";
        ASSERT_EQ(WriteLines(pdf, Settings(), {c.markup}), 0);
        const std::vector<std::string> lines = TextLines(PdfText(pdf));
        // ASSERT rather than EXPECT, so lines[0] below is only read when it exists.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.expected);
    }
}

TEST(PagesmithText, IndentWiderThanThePageStillDrawsTheText)
{
    TempDir dir;
    const std::string pdf = dir / "far.pdf";
    // The second margin does not fit in a 32-bit int. The writer must still place the text instead
    // of failing or drawing off the page.
    const std::vector<std::string> lines = {
        Markup(200000, std::string(200000, ' ') + "far"),
        "<margin left=\"99999999999\"><font size=\"10\" type=\"Courier\">x</font></margin>",
    };
    ASSERT_EQ(WriteLines(pdf, Settings(), lines), 0);
    // The lines are joined because text pushed to the right margin may come out one character per
    // line.
    std::string joined;
    for (const std::string& line : TextLines(PdfText(pdf)))
        joined += line;
    EXPECT_EQ(joined, "farx");  // at least one character a line at the right margin, no mark-up shown
}

TEST(PagesmithText, LongLineWrapsAndKeepsItsIndent)
{
    TempDir dir;
    const std::string pdf = dir / "wrap.pdf";
    Settings settings;
    settings.width = 200;
    settings.left = settings.right = 20;  // 160 points: 26 Courier characters at size 10
    const std::string words = "alpha bravo charlie delta echo foxtrot golf hotel india juliet";
    // The "x" line is skipped in the loop below, so only the wrapped line is measured.
    ASSERT_EQ(WriteLines(pdf, settings, {Markup(3, "   " + words), Markup(0, "x")}), 0);

    const std::vector<PdfWord> found = PdfWords(pdf);
    std::string joined;
    std::map<double, double> lineStart;  // y -> leftmost x
    for (const PdfWord& word : found) {
        if (word.text == "x")
            continue;
        joined += (joined.empty() ? "" : " ") + word.text;
        // Words are grouped by their exact yMin. For each line, the smallest xMin is kept as that
        // line's start.
        auto at = lineStart.find(word.yMin);
        if (at == lineStart.end() || word.xMin < at->second)
            lineStart[word.yMin] = word.xMin;
        // 180 is the page width of 200 less the right margin of 20. No word may begin past it.
        EXPECT_LE(word.xMin, 180.0) << word.text;
    }
    EXPECT_EQ(joined, words);  // no word split, none lost, order kept
    // The 62 characters of words plus 3 of indent exceed two 26-character lines, so at least three
    // lines must appear.
    ASSERT_GE(lineStart.size(), 3u);
    // Every line, first and wrapped alike, must begin at 20 + 3 × 6 = 38 points: the left margin
    // plus three 6-point Courier characters.
    for (const auto& line : lineStart)
        EXPECT_NEAR(line.second, 20 + 3 * 6, 0.5) << "line at y " << line.first;
}

// Lines are cut between characters, never inside the bytes of one, in Courier and in the
// Unicode font alike.
TEST(PagesmithText, WordLongerThanTheLineIsCut)
{
    const struct {
        const char* name;
        std::string character;  // UTF-8
    } rows[] = {
        {"ASCII", "a"},
        {"two bytes, Windows-1252", "\xC3\xA9"},
        {"two bytes, Cyrillic", "\xD0\xB6"},
        {"three bytes, CJK", "\xE4\xB8\xAD"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string pdf = dir / "cut.pdf";
        Settings settings;
        settings.width = 100;
        // Twenty-five characters at 10 per line give lines of 10, 10 and 5.
        settings.left = settings.right = 20;  // 60 points: 10 characters
        std::string word;
        for (int i = 0; i < 25; ++i)
            word += row.character;
        ASSERT_EQ(WriteLines(pdf, settings, {Markup(0, word)}), 0);
        const std::vector<std::string> lines = TextLines(PdfText(pdf));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0] + lines[1] + lines[2], word);
        // Lengths are in bytes. A multiple of the character's byte count shows that no line ends
        // inside a character: three-byte CJK must give 30 bytes, not 29 or 31.
        EXPECT_EQ(lines[0].size(), 10 * row.character.size());
        EXPECT_EQ(lines[2].size(), 5 * row.character.size());
    }
}

// A line Windows-1252 can carry is drawn in Courier as ever; only a line beyond it loads
// FreeMono from the install's font folder, embedded as a subset.
TEST(PagesmithText, FreeMonoOnlyForLinesBeyondWindows1252)
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool freeMono;
    } rows[] = {
        {"ASCII and Windows-1252 letters", {Markup(0, "plain"), Markup(0, "caf\xC3\xA9 \xE2\x82\xAC")}, false},
        {"one Cyrillic line among others",
         {Markup(0, "plain"), Markup(0, "\xD0\x96\xD0\xB6 caf\xC3\xA9"), Markup(0, "after")},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string pdf = dir / "fonts.pdf";
        ASSERT_EQ(WriteLines(pdf, Settings(), row.lines), 0);
        // The pdffonts listing is searched for the font names. The trailing space requires each
        // name to end there. The '+' marks the subset prefix that pdffonts shows for an embedded
        // subset.
        const std::string fonts = PdfTool("pdffonts", pdf);
        EXPECT_TRUE(Contains(fonts, "Courier ")) << fonts;
        EXPECT_EQ(Contains(fonts, "+FreeMono "), row.freeMono) << fonts;
        // Text extraction must also read the pages without warnings, whichever fonts were used.
        EXPECT_EQ(PdfTextWarnings(pdf), "");
    }
}

TEST(PagesmithText, NewPageAtTheBottomMargin)
{
    TempDir dir;
    const std::string pdf = dir / "pages.pdf";
    Settings settings;
    settings.height = 100;
    settings.top = settings.bottom = 20;  // 60 points: five 12-point lines
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back(i == 6 ? std::string() : Markup(0, "line" + std::to_string(i)));
    ASSERT_EQ(WriteLines(pdf, settings, lines), 0);
    EXPECT_EQ(PageCount(pdf), 3);
    EXPECT_EQ(TextLines(PdfText(pdf, "-f 2 -l 2")),
              (std::vector<std::string>{"line7", "line8", "line9", "line10"}));  // line 6 is the empty one
    for (const PdfWord& word : PdfWords(pdf))
        EXPECT_GE(word.yMin, 19.5) << word.text;  // below the top margin
}

// However little room the margins leave, every line goes on: a character a line, a line a
// page. Margins that meet or cross leave none: the first line is refused and nothing is
// written, where each character would have taken a page of its own.
TEST(PagesmithText, EveryLineProgressesInTheLeastRoomAndNoRoomWritesNothing)
{
    struct Case {
        const char* name;
        float left, right, top, bottom;
        int pages;  // 0: no room, nothing written
        std::vector<std::string> lines;
    };
    // On the default 595 × 842 page, 297 + 297 leaves 1 point across and 415 + 426 leaves 1 point
    // down. 300 + 295 and 421 + 421 leave exactly zero, and 400/500 cross.
    const std::vector<Case> cases = {
        {"a point across", 297, 297, 40, 40, 1, {"abcd"}},
        {"a point down", 40, 40, 415, 426, 3, {"abc", "def", "gh"}},
        {"a point each way", 297, 297, 415, 426, 4, {"abcd"}},
        {"left and right fill the width", 300, 295, 40, 40, 0, {"abcd"}},
        {"top and bottom fill the height", 40, 40, 421, 421, 0, {"abcd"}},
        {"no room at all", 400, 400, 500, 500, 0, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "narrow.pdf";
        Settings settings;
        settings.left = c.left;
        settings.right = c.right;
        settings.top = c.top;
        settings.bottom = c.bottom;
        std::vector<std::string> markup;
        for (const std::string& line : c.lines)
            markup.push_back(line.empty() ? line : Markup(0, line));
        // With no room, the service is driven call by call. WriteLines would fold addMarkup's code
        // into -2 and never reach finish.
        if (c.pages == 0) {
            ServicePtr service = MakeService();
            service->setOutput(service.get(), pdf.c_str());
            Store(service.get(), settings);
            ASSERT_EQ(service->begin(service.get()), PAGESMITH_OK);
            EXPECT_EQ(service->addMarkup(service.get(), markup[0].c_str()), PAGESMITH_ERROR_NO_TEXT_ROOM);
            // finish repeats the refusal rather than writing a PDF of what was accepted.
            EXPECT_EQ(service->finish(service.get()), PAGESMITH_ERROR_NO_TEXT_ROOM);
            // The whole folder must be empty, so neither out.pdf nor any partial file is left
            // behind.
            EXPECT_TRUE(ListFolder(dir.path()).empty());
            continue;
        }
        ASSERT_EQ(WriteLines(pdf, settings, markup), 0);
        EXPECT_EQ(PageCount(pdf), c.pages);
        std::string text;
        for (const std::string& line : TextLines(PdfText(pdf)))
            text += line;
        // Text is joined across lines and pages, since a 1-point width puts one character per
        // line.
        EXPECT_EQ(text, c.lines.size() == 1 ? "abcd" : "abcdefgh");
    }
}

TEST(PagesmithText, EmptyStringIsOneEmptyLine)
{
    TempDir dir;
    const std::string pdf = dir / "empty.pdf";
    ASSERT_EQ(WriteLines(pdf, Settings(), {Markup(0, "top"), "", "", Markup(0, "after")}), 0);
    const std::vector<PdfWord> words = PdfWords(pdf);
    // Only two words are found: the empty strings draw nothing.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_NEAR(words[1].yMin - words[0].yMin, 36.0, 0.5);  // two empty lines of 12 points between
}

TEST(PagesmithText, MorePagesThanOneLibharuPageListHolds)
{
    TempDir dir;
    const std::string pdf = dir / "long.pdf";
    Settings settings;
    settings.height = 50;
    settings.top = settings.bottom = 19;  // room for one line of 12 points a page
    const int pages = 33000;
    // 32,999 empty strings each fill a page of one line, and the last carries the text.
    std::vector<std::string> lines(pages);
    lines.back() = Markup(0, "last");
    ASSERT_EQ(WriteLines(pdf, settings, lines), 0);
    EXPECT_EQ(PageCount(pdf), pages);
    // "-f N" starts extraction at the last page, so the text found must be that page's alone.
    EXPECT_EQ(TextLines(PdfText(pdf, "-f " + std::to_string(pages))), (std::vector<std::string>{"last"}));
}

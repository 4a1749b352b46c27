// ebookrender as the MOBI/PRC mode runs it: INPUT OUTPUT WORKFOLDER/, one PDF or one error
// line and the failure's exit code, and nothing left behind in the work folder or beside the
// output.
#include "BookFixture.h"
#include "ExitCodes.h"
#include "PdfTools.h"
#include "PngDecode.h"
#include "PictureFiles.h"
#include "Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>

namespace {

using bookfixture::Book;
using bookfixture::BuildBook;
using bookfixture::Compression;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TempDir;

bool Contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

std::string Program()
{
    return testsupport::StageDir() + "/bin/ebookrender";
}

struct RunResult {
    int status = -1;
    std::string errors;  // standard error
};

// AddressSanitizer reserves terabytes of address space for its shadow memory, so a program
// built with it cannot start under an address-space limit: such a build runs unbounded.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimitWorks = false;
#else
constexpr bool kAddressLimitWorks = true;
#endif

// Runs `program` over the three arguments; `prefix` goes before it on the shell's line.
RunResult Convert(const std::string& input, const std::string& output, const std::string& work,
                  const std::string& program = Program(), const std::string& prefix = "")
{
    TempDir errDir;
    RunResult result;
    RunCommand(prefix + ShellQuote(program) + " " + ShellQuote(input) + " " + ShellQuote(output) + " " +
                   ShellQuote(work) + " 2>" + ShellQuote(errDir / "err"),
               &result.status);
    result.errors = testsupport::ReadFile(errDir / "err");
    return result;
}

// Writes the book in `dir` and converts it to dir/book.pdf; `memoryKb` (when not 0) bounds
// the converter's address space.
RunResult ConvertBook(const TempDir& dir, const Book& book, long memoryKb = 0)
{
    testsupport::WriteFile(dir / "book.mobi", BuildBook(book));
    const std::string limit =
        memoryKb > 0 && kAddressLimitWorks ? "ulimit -v " + std::to_string(memoryKb) + " && " : "";
    return Convert(dir / "book.mobi", dir / "book.pdf", dir.path(), Program(), limit);
}

// The words of a PDF by their text; a word the test looks up is there once.
std::map<std::string, testsupport::PdfWord> WordsByText(const std::string& pdf)
{
    std::map<std::string, testsupport::PdfWord> words;
    for (const testsupport::PdfWord& word : testsupport::PdfWords(pdf))
        words[word.text] = word;
    return words;
}

// Everything in a folder, so a test sees stray temporary files and work folders.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string JpegBytes(const TempDir& dir)
{
    testsupport::WriteJpeg(dir / "picture.jpg", 40, 30, testsupport::TwoHalves(40, {200, 0, 0}, {0, 0, 200}));
    return testsupport::ReadFile(dir / "picture.jpg");
}

std::string PngBytes(const TempDir& dir)
{
    testsupport::PngFixture fixture;
    fixture.width = 24;
    fixture.height = 16;
    fixture.colorType = 6;
    fixture.alpha = [](int x, int) { return x < 12 ? 255 : 128; };
    testsupport::WritePng(dir / "picture.png", fixture, testsupport::TwoHalves(24, {0, 150, 0}, {0, 0, 0}));
    return testsupport::ReadFile(dir / "picture.png");
}

const char kChapterMarkup[] =
    "<html><head><title>not text</title><style>p { color: red }</style></head><body>"
    "<h1>Chapter One</h1><p>Plain words then <b>bold words</b> and <i>slanted words</i>.</p>"
    "<h2>Section A</h2><p>First line<br/>second line &amp; more&#33;</p>"
    "<mbp:pagebreak/><h1>Chapter Two</h1><p>After the break.</p>%PICTURE%</body></html>";

std::string WithPicture(const std::string& link)
{
    std::string markup = kChapterMarkup;
    markup.replace(markup.find("%PICTURE%"), 9, link);
    return markup;
}

struct GoodBook {
    const char* name;
    const char* extension;
    Book book;
    std::vector<std::string> texts;    // each in the PDF's text
    std::vector<std::string> outline;  // each an outline title
    int pictures = 0;                  // pictures shown in the PDF
    int stored = 0;                    // pictures stored in it (one shown twice is stored once)
    std::string title;
    std::string author;
};

void CheckGoodBook(const GoodBook& row)
{
    SCOPED_TRACE(row.name);
    TempDir dir;
    const std::string input = dir / (std::string("book.") + row.extension);
    testsupport::WriteFile(input, BuildBook(row.book));
    testsupport::MakeDirs(dir / "work");
    testsupport::MakeDirs(dir / "out");
    const std::string output = dir / "out/book.pdf";

    const RunResult result = Convert(input, output, dir / "work/");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(Listing(dir / "out"), std::vector<std::string>{"book.pdf"});
    EXPECT_TRUE(Listing(dir / "work").empty());

    const std::string text = testsupport::PdfText(output);
    for (const std::string& expected : row.texts)
        EXPECT_TRUE(Contains(text, expected)) << "missing \"" << expected << "\" in:\n" << text;
    EXPECT_EQ(testsupport::PdfInfoField(output, "Page size"), "595 x 842 pts (A4)");
    if (!row.title.empty()) {
        EXPECT_EQ(testsupport::PdfInfoField(output, "Title"), row.title);
    }
    if (!row.author.empty()) {
        EXPECT_EQ(testsupport::PdfInfoField(output, "Author"), row.author);
    }

    // Pictures, not the soft masks that carry a PNG's transparency.
    const std::string images =
        RunCommand("pdfimages -list " + ShellQuote(output) + " 2>/dev/null | awk '$3 == \"image\"'");
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), row.pictures) << images;
    const std::string objects = RunCommand("pdfimages -list " + ShellQuote(output) +
                                           " 2>/dev/null | awk '$3 == \"image\" { print $11 }' | sort -u");
    EXPECT_EQ(std::count(objects.begin(), objects.end(), '\n'), row.stored) << images;

    int status = -1;
    const std::string json = testsupport::Qpdf("--json=2 --json-key=outlines", output, &status);
    EXPECT_EQ(status, 0);
    for (const std::string& title : row.outline)
        EXPECT_TRUE(Contains(json, "\"title\": \"" + title + "\"")) << json;
    testsupport::Qpdf("--check", output, &status);
    EXPECT_EQ(status, 0);
    // Every font's character map reads without complaint.
    EXPECT_EQ(testsupport::PdfTextWarnings(output), "");
}

TEST(EbookrenderBooks, EachKindOfBookBecomesAReadablePdf)
{
    TempDir pictures;
    const std::string jpeg = JpegBytes(pictures);
    const std::string png = PngBytes(pictures);
    std::vector<GoodBook> rows;
    {
        GoodBook row{"KF7, PalmDOC, JPEG picture shown twice", "mobi", {}, {}, {}, 2, 1, "The Test Book", "Ann Writer"};
        row.book.text = WithPicture(
            "<p><img recindex=\"00001\" /></p><p>Below the picture.</p>"
            "<img src=\"x\" recindex=\"00001\">");
        row.book.title = "The Test Book";
        row.book.author = "Ann Writer";
        row.book.pictures = {jpeg};
        row.texts = {"Chapter One", "Plain words then bold words and slanted words.", "First line\nsecond line & more!",
                     "After the break.", "Below the picture."};
        row.outline = {"Chapter One", "Section A", "Chapter Two"};
        rows.push_back(row);
    }
    {
        GoodBook row{"KF8, HUFF/CDIC, PNG cover picture", "azw3", {}, {}, {}, 1, 1, "Huffman", "B"};
        row.book.text =
            "<svg><image width=\"24\" height=\"16\" xlink:href=\"kindle:embed:0001?mime=image/png\"/></svg>" +
            WithPicture("");
        row.book.compression = Compression::HuffCdic;
        row.book.version = 8;
        row.book.title = "Huffman";
        row.book.author = "B";
        row.book.pictures = {png};
        row.texts = {"Chapter One", "Section A", "After the break."};
        row.outline = {"Chapter One", "Chapter Two"};
        rows.push_back(row);
    }
    {
        GoodBook row{"Western encoding", "mobi", {}, {}, {}, 0, 0, "Caf\xC3\xA9 Stories", "Ren\xC3\xA9 M\xC3\xBCller"};
        row.book.text =
            "<h1>\xC9t\xE9</h1><p>Na\xEFve caf\xE9 cr\xE8"
            "me \x80 5 \x93quoted\x94 &eacute;l&egrave;ve</p>";
        row.book.encoding = 1252;
        row.book.compression = Compression::None;
        row.book.title = "Caf\xE9 Stories";
        row.book.author = "Ren\xE9 M\xFCller";
        row.texts = {"\xC3\x89t\xC3\xA9",
                     "Na\xC3\xAFve caf\xC3\xA9 cr\xC3\xA8"
                     "me \xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D \xC3\xA9l\xC3\xA8ve"};
        row.outline = {"\xC3\x89t\xC3\xA9"};
        rows.push_back(row);
    }
    {
        // A JPEG and a GIF cut short, bytes of no known kind, a JPEG of size 0 x 0, one whose
        // frame is arithmetic-coded (SOF9), and two that end in a scan header of length 2
        // (6 bytes, and 10 with a comment in front): the book converts without them.
        GoodBook row{"broken pictures", "mobi", {}, {}, {}, 0, 0, "", ""};
        row.book.text =
            "<p>Before</p><img recindex=\"00001\"><img recindex=\"00002\"><img recindex=\"00003\">"
            "<img recindex=\"00004\"><img recindex=\"00005\"><img recindex=\"00006\"><img recindex=\"00007\">"
            "<img recindex=\"00009\"><p>After</p>";
        const std::string gif =
            bookfixture::MakeGif(40, 40, std::string("\xFF\x00\x00\x00\x00\xFF", 6), [](int x, int) { return x & 1; });
        const std::string empty("\xFF\xD8\xFF\xC6\x00\x0B\x08\x00\x00\x00\x00\x01\x01\x11\x00\xFF\xD9", 17);
        std::string arithmetic = jpeg;
        arithmetic[arithmetic.find("\xFF\xC0") + 1] = '\xC9';
        row.book.pictures = {jpeg.substr(0, 200),
                             std::string(300, '\x42'),
                             gif.substr(0, 30),
                             empty,
                             arithmetic,
                             std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),
                             std::string("\xFF\xD8\xFF\xFE\x00\x02\xFF\xDA\x00\x02", 10)};
        row.texts = {"Before", "After"};
        rows.push_back(row);
    }
    {
        GoodBook row{"a table", "mobi", {}, {}, {}, 0, 0, "", ""};
        row.book.text = "<table><tr><td>alpha</td><td>beta</td></tr><tr><th>gamma</th><td>delta</td></tr></table>";
        row.texts = {"alpha", "beta", "gamma", "delta"};
        rows.push_back(row);
    }
    {
        GoodBook row{"UTF-8 beyond Western", "mobi", {}, {}, {}, 0, 0, "", ""};
        row.book.text =
            "<p>\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
            "\xC5\x81\xC3\xB3"
            "d\xC5\xBA</p>";
        row.texts = {
            "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
            "\xC5\x81\xC3\xB3"
            "d\xC5\xBA"};
        rows.push_back(row);
    }
    {
        GoodBook row{"plain PalmDOC", "prc", {}, {}, {}, 0, 0, "Palm Notes", ""};
        row.book.mobi = false;
        row.book.title = "Palm Notes";
        row.book.text = "First paragraph of <plain> text.\nSecond paragraph, caf\xE9.\n";
        row.texts = {"First paragraph of <plain> text.", "Second paragraph, caf\xC3\xA9."};
        rows.push_back(row);
    }
    {
        // Longer than one text record, so records are joined and lines wrap over pages.
        GoodBook row{"many records", "mobi", {}, {}, {}, 0, 0, "", ""};
        for (int i = 0; i < 400; ++i)
            row.book.text += "<p>Paragraph " + std::to_string(i) +
                             " holds a sentence that is long enough to wrap "
                             "around the right margin of an A4 page at least once.</p>";
        row.texts = {"Paragraph 0 holds", "Paragraph 399 holds"};
        rows.push_back(row);
    }
    for (const GoodBook& row : rows)
        CheckGoodBook(row);
}

TEST(EbookrenderBooks, LayoutFollowsTheMarkup)
{
    TempDir dir;
    Book book;
    book.text = WithPicture("");
    testsupport::WriteFile(dir / "book.mobi", BuildBook(book));
    ASSERT_EQ(Convert(dir / "book.mobi", dir / "book.pdf", dir.path()).status, 0);

    // The page break puts Chapter Two on page 2.
    EXPECT_EQ(testsupport::PageCount(dir / "book.pdf"), 2);
    EXPECT_TRUE(Contains(testsupport::PdfText(dir / "book.pdf", "-f 2 -l 2"), "Chapter Two"));
    EXPECT_FALSE(Contains(testsupport::PdfText(dir / "book.pdf", "-f 1 -l 1"), "Chapter Two"));
    EXPECT_FALSE(Contains(testsupport::PdfText(dir / "book.pdf"), "not text"));
    // Headings and <b> draw in the bold face, <i> in the oblique one.
    const std::string fonts = testsupport::PdfTool("pdffonts", dir / "book.pdf");
    EXPECT_TRUE(Contains(fonts, "FreeSansBold")) << fonts;
    EXPECT_TRUE(Contains(fonts, "FreeSansOblique")) << fonts;
    // Headings are larger than body text, and text starts at the left margin.
    const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(dir / "book.pdf");
    auto height = [&](const std::string& text) {
        for (const testsupport::PdfWord& word : words)
            if (word.text == text)
                return word.yMax - word.yMin;
        ADD_FAILURE() << "no word " << text;
        return 0.0;
    };
    EXPECT_GT(height("Chapter"), height("Section") + 1);
    EXPECT_GT(height("Section"), height("Plain") + 1);
    ASSERT_FALSE(words.empty());
    EXPECT_NEAR(words[0].xMin, 56, 1);
}

// The strings the pages show, in the order drawn, joined. ebookrender's fonts take each
// character's UTF-16 unit as its code, so this is the text with no blank guessed from a gap,
// as the simplest reader takes it; a character beyond ASCII reads as '?'.
std::string ShownText(const std::string& pdf)
{
    static const std::regex shown("<([0-9A-Fa-f]*)>\\s*Tj");
    std::string text;
    for (const std::string& content : testsupport::PageContents(pdf)) {
        for (std::sregex_iterator it(content.begin(), content.end(), shown), end; it != end; ++it) {
            const std::string hex = (*it)[1];
            for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
                const unsigned long unit = std::stoul(hex.substr(i, 4), nullptr, 16);
                text += unit < 0x80 ? static_cast<char>(unit) : '?';
            }
        }
    }
    return text;
}

// The blank between two words is drawn as text, also after a list marker and between two
// cells of a row, so readers that take words from the text alone keep them apart as poppler
// does from the gaps; and each word still stands one regular blank after the one before it,
// in every face and size.
TEST(EbookrenderBooks, BlanksBetweenWordsAreText)
{
    Book book;
    book.text =
        "<h1>A Field Guide to Small Boards</h1><p>Plain words then <b>bold words</b> and <i>slanted words</i>.</p>"
        "<ol><li>First item</li></ol><table><tr><td>left cell</td><td>right cell</td></tr></table>";
    TempDir dir;
    const RunResult result = ConvertBook(dir, book);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string pdf = dir / "book.pdf";

    const std::string shown = ShownText(pdf);
    for (const char* line : {"A Field Guide to Small Boards", "Plain words then bold words and slanted words.",
                             "1. First item", "left cell right cell"})
        EXPECT_TRUE(Contains(shown, line)) << "missing \"" << line << "\" in:\n" << shown;
    // Ghostscript's text, each line's blanks made one.
    std::vector<std::string> lines;
    std::istringstream text(testsupport::GhostscriptText(pdf));
    for (std::string line, word; std::getline(text, line);) {
        std::istringstream words(line);
        std::string joined;
        while (words >> word)
            joined += (joined.empty() ? "" : " ") + word;
        if (!joined.empty())
            lines.push_back(joined);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"A Field Guide to Small Boards",
                                               "Plain words then bold words and slanted words.", "1. First item",
                                               "left cell right cell"}));

    // The gap between two words of a line, for each point of the line's size, is the same on
    // every line; the marker and the cells keep their own places.
    const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(pdf);
    ASSERT_EQ(words.size(), 21u);
    const double blank = (words[1].xMin - words[0].xMax) / (words[0].yMax - words[0].yMin);
    for (size_t i = 1; i < 17; ++i) {
        const testsupport::PdfWord& before = words[i - 1];
        const testsupport::PdfWord& word = words[i];
        if (word.yMin != before.yMin || before.text == "1.")
            continue;
        SCOPED_TRACE(word.text);
        EXPECT_NEAR((word.xMin - before.xMax) / (word.yMax - word.yMin), blank, 0.001);
    }
}

// FreeSans builds accented letters and curly quotes from parts, some of them built from parts
// again ("ü" of "u" and a diaeresis of two dots): each letter in each face is drawn whole, so
// its word has more dark pixels than the same word without the accents or the quotes.
TEST(EbookrenderBooks, AccentedLettersAndQuotesAreDrawnWhole)
{
    const std::string accented = "M\u00FCller \u00C5ngstr\u00F6m K\u00F6ln \u00FC \u00F6 \u00C5";
    const std::string plain = "Muller Angstrom Koln u o A";
    TempDir dir;
    Book book;
    for (const std::string& words : {accented, plain})
        book.text += "<p>" + words + "</p><p><b>" + words + "</b></p><p><i>" + words + "</i></p>";
    book.text +=
        "<p>\u201C<b>bold</b>\u201D <b>\u201Cbold\u201D</b> <i>\u201Cslanted\u201D</i></p>"
        "<p><b>bold bold</b> <i>slanted</i></p>";
    testsupport::WriteFile(dir / "book.mobi", BuildBook(book));
    const RunResult result = Convert(dir / "book.mobi", dir / "book.pdf", dir.path());
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(testsupport::PdfTextWarnings(dir / "book.pdf"), "");
    EXPECT_TRUE(Contains(testsupport::PdfText(dir / "book.pdf"), accented + "\n" + accented + "\n" + accented + "\n"));

    const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(dir / "book.pdf");
    const testsupport::GreyPage page = testsupport::RenderGrey(dir / "book.pdf", 1, 300);
    // The dark pixels in the boxes of a word, in the order the word appears.
    auto darkOf = [&](const std::string& text) {
        std::vector<long> dark;
        for (const testsupport::PdfWord& word : words)
            if (word.text == text)
                dark.push_back(page.DarkPixels(word.xMin, word.yMin, word.xMax, word.yMax));
        return dark;
    };
    const std::pair<std::string, std::string> pairs[] = {
        // clang-format off
        {"M\u00FCller", "Muller"}, {"\u00C5ngstr\u00F6m", "Angstrom"}, {"K\u00F6ln", "Koln"},
        {"\u00FC", "u"}, {"\u00F6", "o"}, {"\u00C5", "A"},
        {"\u201Cbold\u201D", "bold"}, {"\u201Cslanted\u201D", "slanted"},
        // clang-format on
    };
    for (const auto& [with, without] : pairs) {
        SCOPED_TRACE(with);
        const std::vector<long> withDark = darkOf(with), withoutDark = darkOf(without);
        ASSERT_EQ(withDark.size(), withoutDark.size());
        ASSERT_FALSE(withDark.empty());
        // Regular, bold and oblique in turn (the quotes: around a bold word, all bold, oblique).
        for (size_t i = 0; i < withDark.size(); ++i)
            EXPECT_GT(withDark[i], withoutDark[i] + 10) << "occurrence " << i;
    }
}

// GIF pictures are decoded: the picture in the PDF has the GIF's size and colours, rows in
// their place also when the GIF stores them interlaced. Large enough for the coder to start
// its table afresh several times.
TEST(EbookrenderBooks, GifPicturesAreDecoded)
{
    const std::string palette(
        "\xC8\x00\x00"
        "\x00\x00\xC8"
        "\x00\xA0\x00",
        9);  // red, blue, green
    auto index = [](int x, int y) { return y >= 20 && y < 24 ? 2 : x < 50 ? 0 : 1; };
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "row by row");
        TempDir dir;
        Book book;
        book.text = "<p>Picture:</p><img recindex=\"00001\">";
        book.pictures = {bookfixture::MakeGif(100, 60, palette, index, interlaced)};
        testsupport::WriteFile(dir / "book.mobi", BuildBook(book));
        const RunResult result = Convert(dir / "book.mobi", dir / "book.pdf", dir.path());
        ASSERT_EQ(result.status, 0) << result.errors;

        int status = -1;
        RunCommand("pdfimages -png " + ShellQuote(dir / "book.pdf") + " " + ShellQuote(dir / "picture"), &status);
        ASSERT_EQ(status, 0);
        pngdecode::PngPixels pixels;
        std::string error;
        ASSERT_TRUE(pngdecode::DecodePng(dir / "picture-000.png", pixels, &error)) << error;
        ASSERT_EQ(pixels.width, 100);
        ASSERT_EQ(pixels.height, 60);
        auto colour = [&](int x, int y) {
            const unsigned char* at = &pixels.data[(static_cast<size_t>(y) * 100 + x) * pixels.channels];
            return std::vector<int>{at[0], at[1], at[2]};
        };
        EXPECT_EQ(colour(10, 5), (std::vector<int>{200, 0, 0}));
        EXPECT_EQ(colour(80, 50), (std::vector<int>{0, 0, 200}));
        EXPECT_EQ(colour(10, 21), (std::vector<int>{0, 160, 0}));
        EXPECT_EQ(colour(99, 23), (std::vector<int>{0, 160, 0}));
        EXPECT_EQ(colour(99, 24), (std::vector<int>{0, 0, 200}));
    }
}

TEST(EbookrenderBooks, AnExistingOutputIsReplaced)
{
    TempDir dir;
    Book book;
    book.text = "<p>New content</p>";
    testsupport::WriteFile(dir / "book.mobi", BuildBook(book));
    testsupport::WriteFile(dir / "book.pdf", "old");
    ASSERT_EQ(Convert(dir / "book.mobi", dir / "book.pdf", dir.path()).status, 0);
    EXPECT_TRUE(Contains(testsupport::PdfText(dir / "book.pdf"), "New content"));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"book.mobi", "book.pdf"}));
}

constexpr double kPageWidth = 595, kMargin = 56;

// Bullets by nesting, numbers as the list's start and type ask, each marker on its item's
// line just before the item's text; nested items stand further right, and a long item's
// second line starts under its text, not under its marker.
TEST(EbookrenderLists, MarkersNumbersAndNesting)
{
    std::string wrapping;
    for (int i = 0; i < 40; ++i)
        wrapping += " wrap" + std::to_string(i);
    Book book;
    book.text =
        "<p>Intro</p><ul><li>Apples</li><li>Pears<ul><li>Conference</li><li>Comice</li></ul></li></ul>"
        "<ol start=\"3\"><li>Third</li><li>Fourth" +
        wrapping +
        "</li><li>Fifth</li></ol>"
        "<ol type=\"a\"><li>alpha</li><li>bravo</li></ol>"
        "<ol type=\"A\" start=\"26\"><li>zulu</li><li>double</li></ol>"
        "<ol type=\"i\" start=\"3\"><li><p>roman3</p></li><li>roman4</li></ol>"
        "<ol type=\"I\" start=\"9\"><li>ROMAN9</li><li>ROMAN10</li></ol><p>Outro</p>";
    TempDir dir;
    const RunResult result = ConvertBook(dir, book);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string pdf = dir / "book.pdf";
    EXPECT_EQ(testsupport::PdfTextWarnings(pdf), "");

    const struct {
        const char* marker;
        const char* item;
        int level;
    } rows[] = {
        {"\u2022", "Apples", 1}, {"\u2022", "Pears", 1}, {"\u25E6", "Conference", 2}, {"\u25E6", "Comice", 2},
        {"3.", "Third", 1},      {"4.", "Fourth", 1},    {"5.", "Fifth", 1},          {"a.", "alpha", 1},
        {"b.", "bravo", 1},      {"Z.", "zulu", 1},      {"AA.", "double", 1},        {"iii.", "roman3", 1},
        {"iv.", "roman4", 1},    {"IX.", "ROMAN9", 1},   {"X.", "ROMAN10", 1},
    };
    const std::string text = testsupport::PdfText(pdf);
    const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(pdf);
    const std::map<std::string, testsupport::PdfWord> byText = WordsByText(pdf);
    ASSERT_EQ(byText.count("Intro"), 1u);
    const double textLeft = byText.at("Intro").xMin;
    double itemLeft[3] = {0, 0, 0};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        EXPECT_TRUE(
            Contains(text, std::string(row.marker) + " " + row.item + (row.item == std::string("Fourth") ? " " : "\n")))
            << text;
        ASSERT_EQ(byText.count(row.item), 1u);
        const testsupport::PdfWord& item = byText.at(row.item);
        // The word just before the item on its line is its marker, a small gap to its left.
        const testsupport::PdfWord* marker = nullptr;
        for (const testsupport::PdfWord& word : words)
            if (std::abs(word.yMin - item.yMin) < 1 && word.xMax < item.xMin && (!marker || word.xMax > marker->xMax))
                marker = &word;
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->text, row.marker);
        EXPECT_LT(item.xMin - marker->xMax, 12);
        // Items of one level start at one x, right of the paragraphs' text.
        if (itemLeft[row.level] == 0)
            itemLeft[row.level] = item.xMin;
        EXPECT_NEAR(item.xMin, itemLeft[row.level], 0.5);
    }
    EXPECT_GT(itemLeft[1], textLeft + 10);
    EXPECT_GT(itemLeft[2], itemLeft[1] + 10);

    // The long item wraps; its second line starts under its first word.
    const testsupport::PdfWord& fourth = byText.at("Fourth");
    const testsupport::PdfWord* second = nullptr;
    for (const testsupport::PdfWord& word : words)
        if (word.text.rfind("wrap", 0) == 0 && word.yMin > fourth.yMax && (!second || word.yMin < second->yMin))
            second = &word;
    ASSERT_NE(second, nullptr) << "the long item did not wrap";
    EXPECT_NEAR(second->xMin, fourth.xMin, 0.5);
    EXPECT_LT(second->yMin, byText.at("Fifth").yMin);
}

struct TableCase {
    const char* name;
    const char* table;  // the opening table tag
    const char* cell;   // the opening tag of every cell
    bool ruled;
};

// A 3 x 4 table: a header row of th cells and two rows, one cell of many words.
std::string ThreeByFour(const TableCase& c, const std::string& longCell)
{
    const std::string td = c.cell, th = std::string(c.cell).replace(1, 2, "th");
    return std::string("<p>Above the table.</p>") + c.table + "<tr>" + th + "Method</th>" + th + "Speed</th>" + th +
           "Memory</th>" + th + "Notes</th></tr><tr>" + td + "Busy</td>" + td + "Poor</td>" + td + "High</td>" + td +
           "Spins</td></tr><tr>" + td + "Events</td>" + td + "Good</td>" + td + "Low</td>" + td + longCell +
           "</td></tr></table><p>Below the table.</p>";
}

// Each column's words stand in a band of their own, left to right within the text width;
// each row's words on one line, rows top to bottom; the long cell wraps inside its column;
// header cells are bold; rules lie between the bands and between the rows when the table
// or its cells have a border, and nowhere when they have none.
TEST(EbookrenderTables, CellsInColumnsWithTheirRules)
{
    std::string longCell;
    for (int i = 0; i < 40; ++i)
        longCell += (i ? " note" : "note") + std::to_string(i);
    const TableCase cases[] = {
        {"border attribute", "<table border=\"1\">", "<td>", true},
        {"border attribute without a value", "<table border>", "<td>", true},
        {"bordered cells", "<table>", "<td style=\"border: 1px solid black\">", true},
        {"no border", "<table border=\"0\">", "<td>", false},
    };
    const std::vector<std::vector<std::string>> grid = {
        {"Method", "Speed", "Memory", "Notes"}, {"Busy", "Poor", "High", "Spins"}, {"Events", "Good", "Low", "note0"}};
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Book book;
        book.text = ThreeByFour(c, longCell);
        const RunResult result = ConvertBook(dir, book);
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string pdf = dir / "book.pdf";
        ASSERT_EQ(testsupport::PageCount(pdf), 1);
        const std::map<std::string, testsupport::PdfWord> words = WordsByText(pdf);

        // Column bands from the cells' words (the long cell's every line included).
        struct Band {
            double left = 1e9, right = -1e9;
        };
        std::vector<Band> bands(4);
        for (size_t row = 0; row < grid.size(); ++row)
            for (size_t column = 0; column < 4; ++column) {
                const std::string& text = grid[row][column];
                ASSERT_EQ(words.count(text), 1u) << text;
                bands[column].left = std::min(bands[column].left, words.at(text).xMin);
                bands[column].right = std::max(bands[column].right, words.at(text).xMax);
                // One line per row: the row's cells share their first line.
                EXPECT_NEAR(words.at(text).yMin, words.at(grid[row][0]).yMin, 0.5) << text;
            }
        double lowestNote = 0;
        for (int i = 0; i < 40; ++i) {
            const testsupport::PdfWord& note = words.at("note" + std::to_string(i));
            bands[3].left = std::min(bands[3].left, note.xMin);
            bands[3].right = std::max(bands[3].right, note.xMax);
            lowestNote = std::max(lowestNote, note.yMax);
        }
        EXPECT_GT(lowestNote, words.at("Events").yMax + 10) << "the long cell did not wrap";
        EXPECT_GE(bands[0].left, kMargin);
        EXPECT_LE(bands[3].right, kPageWidth - kMargin);
        for (size_t column = 0; column + 1 < 4; ++column)
            EXPECT_LT(bands[column].right + 4, bands[column + 1].left) << "column " << column;
        for (size_t row = 0; row + 1 < grid.size(); ++row)
            EXPECT_LT(words.at(grid[row][0]).yMax, words.at(grid[row + 1][0]).yMin);
        EXPECT_LT(words.at("Above").yMax, words.at("Method").yMin);
        EXPECT_GT(words.at("Below").yMin, lowestNote);
        // Only the header cells are bold.
        EXPECT_TRUE(Contains(testsupport::PdfTool("pdffonts", pdf), "FreeSansBold"));

        // The gaps between the bands, over the table's height, and between the rows, over its
        // width.
        const testsupport::GreyPage page = testsupport::RenderGrey(pdf, 1, 150);
        const double top = words.at("Method").yMin, bottom = lowestNote;
        for (size_t column = 0; column + 1 < 4; ++column) {
            const long dark = page.DarkPixels(bands[column].right + 0.5, top, bands[column + 1].left - 0.5, bottom);
            const double height = (bottom - top) * page.pixelsPerPoint;
            if (c.ruled)
                EXPECT_GE(dark, 0.9 * height) << "between columns " << column << " and " << column + 1;
            else
                EXPECT_EQ(dark, 0) << "between columns " << column << " and " << column + 1;
        }
        const std::vector<std::pair<double, double>> rowGaps = {{words.at("Method").yMax, words.at("Busy").yMin},
                                                                {words.at("Busy").yMax, words.at("Events").yMin}};
        for (const auto& [above, below] : rowGaps) {
            const long dark = page.DarkPixels(bands[0].left, above + 0.5, bands[3].right, below - 0.5);
            const double width = (bands[3].right - bands[0].left) * page.pixelsPerPoint;
            if (c.ruled)
                EXPECT_GE(dark, 0.9 * width) << "below the row at " << above;
            else
                EXPECT_EQ(dark, 0) << "below the row at " << above;
        }
    }
}

// A row that does not fit the rest of a page goes to the next page whole; a row longer than
// a page breaks between its lines, from where the row before it ended, and is ruled on
// every page it reaches.
TEST(EbookrenderTables, RowsMoveWholeOrBreakBetweenLines)
{
    Book book;
    book.text = "<table border=\"1\">";
    const int rows = 60;
    for (int row = 0; row < rows; ++row) {
        book.text += "<tr><td>";
        for (int line = 0; line <= row % 5; ++line)
            book.text += "r" + std::to_string(row) + "l" + std::to_string(line) + "<br/>";
        book.text += "</td><td>cell" + std::to_string(row) + "</td></tr>";
    }
    book.text += "<tr><td>";
    for (int line = 0; line < 120; ++line)
        book.text += "big" + std::to_string(line) + "<br/>";
    book.text += "</td><td>side</td></tr></table><p>After</p>";
    TempDir dir;
    const RunResult result = ConvertBook(dir, book);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string pdf = dir / "book.pdf";
    const std::map<std::string, testsupport::PdfWord> words = WordsByText(pdf);

    int splitRows = 0;
    for (int row = 0; row < rows; ++row) {
        const int page = words.at("cell" + std::to_string(row)).page;
        for (int line = 0; line <= row % 5; ++line)
            if (words.at("r" + std::to_string(row) + "l" + std::to_string(line)).page != page)
                ++splitRows;
    }
    EXPECT_EQ(splitRows, 0);
    // The rows filled more than a page, so some row had to move.
    const int lastRowPage = words.at("cell" + std::to_string(rows - 1)).page;
    EXPECT_GE(lastRowPage, 2);

    const testsupport::PdfWord& first = words.at("big0");
    const testsupport::PdfWord& last = words.at("big119");
    EXPECT_EQ(first.page, lastRowPage);
    EXPECT_GE(last.page, first.page + 2);
    EXPECT_EQ(words.at("After").page, last.page);
    // The rule left of the long cell runs down every page it spans, beside its lines there.
    for (int page = first.page; page <= last.page; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        double top = 1e9, bottom = 0;
        for (int line = 0; line < 120; ++line) {
            const testsupport::PdfWord& word = words.at("big" + std::to_string(line));
            if (word.page == page) {
                top = std::min(top, word.yMin);
                bottom = std::max(bottom, word.yMax);
            }
        }
        ASSERT_LT(top, bottom);
        const testsupport::GreyPage grey = testsupport::RenderGrey(pdf, page, 150);
        EXPECT_GE(grey.DarkPixels(kMargin - 2, top, first.xMin - 0.5, bottom),
                  0.9 * (bottom - top) * grey.pixelsPerPoint);
    }
}

// Lines on standard error that leave out a picture, by the picture each names.
std::vector<std::string> LeftOut(const std::string& errors)
{
    std::vector<std::string> names;
    const std::string prefix = "ebookrender: picture ";
    for (size_t at = errors.find(prefix); at != std::string::npos; at = errors.find(prefix, at + 1)) {
        const size_t end = errors.find(" left out: ", at);
        if (end != std::string::npos)
            names.push_back(errors.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return names;
}

struct BudgetCase {
    const char* name;
    std::vector<std::string> pictures;
    std::string links;                 // img elements
    int shown = 0;                     // pictures in the PDF
    std::vector<std::string> leftOut;  // the names of those left out, in order
    std::vector<std::string> reasons;  // a part of each one's line
};

// A picture is left out, with one line naming it, when it is larger than one picture may be,
// when it is a GIF whose codes cannot fill the size it claims, or when the book's pictures
// would pass their total; the book still converts. A picture shown again is not counted again.
TEST(EbookrenderPictures, PicturesPastTheLimitsAreLeftOutWithALine)
{
    auto img = [](int recindex) {
        char link[40];
        std::snprintf(link, sizeof link, "<img recindex=\"%05d\"/>", recindex);
        return std::string(link);
    };
    std::vector<BudgetCase> cases;
    {
        BudgetCase c{"four of the largest fit the book's total; a fifth does not",  {}, "", 5, {"resource00004.gif"},
                     {"the book's pictures would take more than 67 million pixels"}};
        for (int i = 1; i <= 5; ++i)
            c.pictures.push_back(bookfixture::PackedGif(4096, 4096));
        c.links = img(1) + img(2) + img(3) + img(4) + img(1) + img(5);
        cases.push_back(c);
    }
    {
        BudgetCase c{"each picture on its own",
                     {},
                     "",
                     1,
                     {"resource00000.gif", "resource00001.png", "resource00002.gif"},
                     {"its 4097 x 4096 pixels are more than a picture may have (4096 x 4096)",
                      "its 5000 x 5000 pixels are more than a picture may have",
                      "its data cannot fill the 4096 x 4096 pixels it claims"}};
        c.pictures = {bookfixture::PackedGif(4097, 4096),
                      testsupport::PngClaimingSize(5000, 5000, 8, 2, false, 5000 * 5000 * 3 / 1000),
                      bookfixture::GifClaimingSize(4096, 4096), bookfixture::PackedGif(100, 60)};
        c.links = img(1) + img(2) + img(3) + img(4) + img(3);
        cases.push_back(c);
    }
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Book book;
        book.text = "<p>Before the pictures.</p>" + c.links + "<p>After the pictures.</p>";
        book.pictures = c.pictures;
        const RunResult result = ConvertBook(dir, book);
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(LeftOut(result.errors), c.leftOut) << result.errors;
        EXPECT_EQ(static_cast<size_t>(std::count(result.errors.begin(), result.errors.end(), '\n')), c.leftOut.size());
        for (const std::string& reason : c.reasons)
            EXPECT_TRUE(Contains(result.errors, reason)) << result.errors;
        EXPECT_EQ(testsupport::PdfImages(dir / "book.pdf").size(), static_cast<size_t>(c.shown));
        const std::string text = testsupport::PdfText(dir / "book.pdf");
        EXPECT_TRUE(Contains(text, "Before the pictures.") && Contains(text, "After the pictures.")) << text;
    }
}

// Forty GIFs of a few bytes, each claiming 4096 x 4096 pixels: decoded, they would take
// gigabytes. The book converts in a bounded address space, with its text and a line for
// each picture left out.
TEST(EbookrenderPictures, TinyGifsClaimingHugeSizesStayWithinBoundedMemory)
{
    Book book;
    book.text = "<p>Forty pictures that claim to be huge.</p>";
    for (int i = 1; i <= 40; ++i) {
        char link[40];
        std::snprintf(link, sizeof link, "<p><img recindex=\"%05d\"/></p>", i);
        book.text += link;
        book.pictures.push_back(bookfixture::GifClaimingSize(4096, 4096));
    }
    book.text += "<p>The end.</p>";
    TempDir dir;
    const RunResult result = ConvertBook(dir, book, 200 * 1024);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(LeftOut(result.errors).size(), 40u) << result.errors;
    EXPECT_TRUE(Contains(testsupport::PdfText(dir / "book.pdf"), "Forty pictures that claim to be huge.\nThe end."));
    EXPECT_TRUE(testsupport::PdfImages(dir / "book.pdf").empty());
}

struct BadInput {
    const char* name;
    std::string bytes;    // written as the input unless `path` is set
    std::string path;     // an input path of its own (missing file, folder)
    std::string message;  // part of the error line
    int code;             // written out: the numbers are what the daily log shows
};

void CheckBadInput(const BadInput& row)
{
    SCOPED_TRACE(row.name);
    TempDir dir;
    testsupport::MakeDirs(dir / "work");
    testsupport::MakeDirs(dir / "out");
    std::string input = row.path;
    if (input.empty()) {
        input = dir / "in.mobi";
        testsupport::WriteFile(input, row.bytes);
    }
    const RunResult result = Convert(input, dir / "out/book.pdf", dir / "work/");
    EXPECT_EQ(result.status, row.code) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_TRUE(Contains(result.errors, row.message)) << result.errors;
    EXPECT_TRUE(Listing(dir / "out").empty());
    EXPECT_TRUE(Listing(dir / "work").empty());
}

TEST(EbookrenderErrors, BadInputEndsWithOneLineAndNoPdf)
{
    Book good;
    good.text = std::string(9000, 'x');
    good.title = "Good";
    const std::string book = BuildBook(good);

    std::vector<BadInput> rows;
    rows.push_back({"missing file", "", "/nonexistent/book.mobi", "cannot read", 3});
    rows.push_back({"a folder", "", "/tmp", "not a regular file", 3});
    rows.push_back({"empty file", "", "", "not a MOBI or PalmDOC book", 4});
    rows.push_back({"text file", std::string(200, 'a'), "", "not a MOBI or PalmDOC book", 4});
    rows.push_back({"truncated after the header", book.substr(0, 100), "", "damaged", 6});
    rows.push_back({"truncated in the text", book.substr(0, book.size() / 2), "", "damaged", 6});
    {
        Book encrypted = good;
        encrypted.encryption = 2;
        rows.push_back({"encrypted", BuildBook(encrypted), "", "encrypted", 5});
    }
    {
        // Record offsets that point past the end of the file.
        std::string broken = book;
        for (size_t at = 78; at + 8 <= 78 + 8 * 3; at += 8)
            broken.replace(at, 4, "\x7F\xFF\xFF\x00", 4);
        rows.push_back({"record offsets beyond the file", broken, "", "damaged", 6});
    }
    {
        // A PalmDB head with random records.
        std::string noise = book.substr(0, 78);
        unsigned seed = 12345;
        for (int i = 0; i < 20000; ++i) {
            seed = seed * 1103515245u + 12345u;
            noise += static_cast<char>(seed >> 16);
        }
        rows.push_back({"random records", noise, "", "damaged", 6});
    }
    {
        // Pages from almost nothing: far more pages than a book of this size can hold.
        Book pages;
        for (int i = 0; i < 3000; ++i)
            pages.text += "<mbp:pagebreak/>x";
        rows.push_back({"a page for every few bytes", BuildBook(pages), "", "needs more than 2000 pages", 10});
    }
    for (const BadInput& row : rows)
        CheckBadInput(row);
}

// Where it writes, what it finds beside itself and how it is called: each failure with its
// own code.
TEST(EbookrenderErrors, UnusableFoldersFontsAndDisksEachHaveTheirCode)
{
    Book book;
    book.text = "<p>x</p>";
    const std::string bytes = BuildBook(book);
    struct Row {
        const char* name;
        // The run over dir/book.mobi, with the empty folders dir/work and dir/out.
        std::function<RunResult(const TempDir&)> run;
        int code;  // written out: the numbers are what the daily log shows
        const char* message;
    };
    const Row rows[] = {
        {"an output folder that does not exist",
         [](const TempDir& dir) { return Convert(dir / "book.mobi", dir / "out/missing/book.pdf", dir / "work/"); }, 8,
         "cannot write"},
        {"a disk that fills up under the PDF (a 2 KB file-size limit)",
         [](const TempDir& dir) {
             return Convert(dir / "book.mobi", dir / "out/book.pdf", dir / "work/", Program(), "ulimit -f 4; ");
         },
         8, "cannot write"},
        {"a work folder that does not exist",
         [](const TempDir& dir) { return Convert(dir / "book.mobi", dir / "out/book.pdf", dir / "work/missing/"); }, 9,
         "work folder"},
        {"an install without its fonts",
         [](const TempDir& dir) {
             // The program finds its fonts in the "font" folder beside its own folder.
             testsupport::MakeDirs(dir / "install/bin");
             std::filesystem::copy_file(Program(), dir / "install/bin/ebookrender");
             return Convert(dir / "book.mobi", dir / "out/book.pdf", dir / "work/", dir / "install/bin/ebookrender");
         },
         7, "font not found"},
        {"an empty argument", [](const TempDir& dir) { return Convert(dir / "book.mobi", "", dir / "work/"); }, 2,
         "usage: ebookrender INPUT OUTPUT WORKFOLDER/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        testsupport::WriteFile(dir / "book.mobi", bytes);
        testsupport::MakeDirs(dir / "work");
        testsupport::MakeDirs(dir / "out");
        const RunResult result = row.run(dir);
        EXPECT_EQ(result.status, row.code) << result.errors;
        EXPECT_TRUE(Contains(result.errors, row.message)) << result.errors;
        EXPECT_TRUE(Listing(dir / "out").empty());
        EXPECT_TRUE(Listing(dir / "work").empty());
    }
}

// The usage text lists every exit code with its meaning, as the daily log shows the codes.
TEST(EbookrenderErrors, UsageListsEveryExitCode)
{
    int status = -1;
    const std::string usage = RunCommand(ShellQuote(Program()) + " one-argument 2>&1", &status);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(Contains(usage, "usage: ebookrender INPUT OUTPUT WORKFOLDER/")) << usage;
    for (const ebookrender::ExitCodeText& text : ebookrender::kExitCodeTexts) {
        const std::string code = text.code == ebookrender::kExitSignalBase ? "128+N" : std::to_string(text.code);
        EXPECT_TRUE(Contains(usage, "\n  " + code + " ")) << code << "\n" << usage;
        EXPECT_TRUE(Contains(usage, std::string(" ") + text.meaning + "\n")) << text.meaning << "\n" << usage;
    }
}

// Ended while it converts (the program is closing), it leaves no partial PDF, no temporary
// file and no work folder.
// dir/book.mobi, large enough that it cannot be laid out before a signal sent once its
// work folder appears arrives, also on a loaded machine; and the empty folders work/ and out/.
void WriteLongBook(const TempDir& dir)
{
    Book book;
    for (int i = 0; i < 200000; ++i)
        book.text += "<p>Paragraph " + std::to_string(i) + " with <b>some</b> words to lay out on the page.</p>";
    testsupport::WriteFile(dir / "book.mobi", BuildBook(book));
    testsupport::MakeDirs(dir / "work");
    testsupport::MakeDirs(dir / "out");
}

TEST(EbookrenderErrors, EndedBySignalLeavesNothingBehind)
{
    TempDir dir;
    WriteLongBook(dir);

    const std::string program = Program();
    const std::string input = dir / "book.mobi";
    const std::string output = dir / "out/book.pdf";
    const std::string work = dir / "work/";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(input.c_str()),
                    const_cast<char*>(output.c_str()), const_cast<char*>(work.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    // The work folder appears once the book has been read and layout begins.
    testsupport::WaitUntil([&] { return !Listing(dir / "work").empty(); }, 10000);
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(Listing(dir / "out").empty());
    EXPECT_TRUE(Listing(dir / "work").empty());
}

// The program that started the converter is killed, as a crash or the user would: the
// converter ends too, its own clean-up removes its files, and no PDF is written for nobody.
TEST(EbookrenderErrors, EndsWhenTheProgramThatStartedItDies)
{
    TempDir dir;
    WriteLongBook(dir);

    const pid_t starter = fork();
    if (starter == 0) {
        platform::RunHiddenAndWait({Program(), dir / "book.mobi", dir / "out/book.pdf", dir / "work/"});
        _exit(0);
    }
    ASSERT_GT(starter, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Listing(dir / "work").empty(); }, 10000));
    kill(starter, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(starter, &status, 0), starter);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Listing(dir / "work").empty(); }, 10000));
    EXPECT_TRUE(Listing(dir / "out").empty());
}

}  // namespace

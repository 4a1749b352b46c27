// ebookrender as the MOBI/PRC mode runs it: INPUT OUTPUT WORKFOLDER/, one PDF or one error
// line and a non-zero exit, and nothing left behind in the work folder or beside the output.
#include "BookFixture.h"
#include "PdfTools.h"
#include "PngDecode.h"
#include "PictureFiles.h"
#include "Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <spawn.h>
#include <sys/wait.h>

namespace {

using bookfixture::Book;
using bookfixture::BuildBook;
using bookfixture::Compression;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TempDir;

bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

std::string Program() {
    return testsupport::StageDir() + "/bin/ebookrender";
}

struct RunResult {
    int status = -1;
    std::string errors;  // standard error
};

RunResult Convert(const std::string& input, const std::string& output, const std::string& work) {
    TempDir errDir;
    RunResult result;
    RunCommand(ShellQuote(Program()) + " " + ShellQuote(input) + " " + ShellQuote(output) + " " +
                   ShellQuote(work) + " 2>" + ShellQuote(errDir / "err"),
               &result.status);
    result.errors = testsupport::ReadFile(errDir / "err");
    return result;
}

// Everything in a folder, so a test sees stray temporary files and work folders.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string JpegBytes(const TempDir& dir) {
    testsupport::WriteJpeg(dir / "picture.jpg", 40, 30, testsupport::TwoHalves(40, {200, 0, 0}, {0, 0, 200}));
    return testsupport::ReadFile(dir / "picture.jpg");
}

std::string PngBytes(const TempDir& dir) {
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

std::string WithPicture(const std::string& link) {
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

void CheckGoodBook(const GoodBook& row) {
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

TEST(EbookrenderBooks, EachKindOfBookBecomesAReadablePdf) {
    TempDir pictures;
    const std::string jpeg = JpegBytes(pictures);
    const std::string png = PngBytes(pictures);
    std::vector<GoodBook> rows;
    {
        GoodBook row{"KF7, PalmDOC, JPEG picture shown twice", "mobi", {}, {}, {}, 2, 1, "The Test Book", "Ann Writer"};
        row.book.text = WithPicture("<p><img recindex=\"00001\" /></p><p>Below the picture.</p>"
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
        row.book.text = "<svg><image width=\"24\" height=\"16\" xlink:href=\"kindle:embed:0001?mime=image/png\"/></svg>" +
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
        row.book.text = "<h1>\xC9t\xE9</h1><p>Na\xEFve caf\xE9 cr\xE8" "me \x80 5 \x93quoted\x94 &eacute;l&egrave;ve</p>";
        row.book.encoding = 1252;
        row.book.compression = Compression::None;
        row.book.title = "Caf\xE9 Stories";
        row.book.author = "Ren\xE9 M\xFCller";
        row.texts = {"\xC3\x89t\xC3\xA9", "Na\xC3\xAFve caf\xC3\xA9 cr\xC3\xA8" "me \xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D \xC3\xA9l\xC3\xA8ve"};
        row.outline = {"\xC3\x89t\xC3\xA9"};
        rows.push_back(row);
    }
    {
        // A JPEG and a GIF cut short, bytes of no known kind, a JPEG of size 0 x 0 and one
        // whose frame is arithmetic-coded (SOF9): the book converts without them.
        GoodBook row{"broken pictures", "mobi", {}, {}, {}, 0, 0, "", ""};
        row.book.text = "<p>Before</p><img recindex=\"00001\"><img recindex=\"00002\"><img recindex=\"00003\">"
                        "<img recindex=\"00004\"><img recindex=\"00005\"><img recindex=\"00009\">"
                        "<p>After</p>";
        const std::string gif = bookfixture::MakeGif(40, 40, std::string("\xFF\x00\x00\x00\x00\xFF", 6),
                                                     [](int x, int) { return x & 1; });
        const std::string empty("\xFF\xD8\xFF\xC6\x00\x0B\x08\x00\x00\x00\x00\x01\x01\x11\x00\xFF\xD9", 17);
        std::string arithmetic = jpeg;
        arithmetic[arithmetic.find("\xFF\xC0") + 1] = '\xC9';
        row.book.pictures = {jpeg.substr(0, 200), std::string(300, '\x42'), gif.substr(0, 30), empty, arithmetic};
        row.texts = {"Before", "After"};
        rows.push_back(row);
    }
    {
        GoodBook row{"a table", "mobi", {}, {}, {}, 0, 0, "", ""};
        row.book.text = "<table><tr><td>alpha</td><td>beta</td></tr><tr><th>gamma</th><td>delta</td></tr></table>";
        row.texts = {"alpha beta\ngamma delta"};
        rows.push_back(row);
    }
    {
        GoodBook row{"UTF-8 beyond Western", "mobi", {}, {}, {}, 0, 0, "", ""};
        row.book.text = "<p>\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
                        "\xC5\x81\xC3\xB3" "d\xC5\xBA</p>";
        row.texts = {"\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 "
                     "\xC5\x81\xC3\xB3" "d\xC5\xBA"};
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
            row.book.text += "<p>Paragraph " + std::to_string(i) + " holds a sentence that is long enough to wrap "
                             "around the right margin of an A4 page at least once.</p>";
        row.texts = {"Paragraph 0 holds", "Paragraph 399 holds"};
        rows.push_back(row);
    }
    for (const GoodBook& row : rows)
        CheckGoodBook(row);
}

TEST(EbookrenderBooks, LayoutFollowsTheMarkup) {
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

// FreeSans builds accented letters and curly quotes from parts, some of them built from parts
// again ("ü" of "u" and a diaeresis of two dots): each letter in each face is drawn whole, so
// its word has more dark pixels than the same word without the accents or the quotes.
TEST(EbookrenderBooks, AccentedLettersAndQuotesAreDrawnWhole) {
    const std::string accented = "M\u00FCller \u00C5ngstr\u00F6m K\u00F6ln \u00FC \u00F6 \u00C5";
    const std::string plain = "Muller Angstrom Koln u o A";
    TempDir dir;
    Book book;
    for (const std::string& words : {accented, plain})
        book.text += "<p>" + words + "</p><p><b>" + words + "</b></p><p><i>" + words + "</i></p>";
    book.text += "<p>\u201C<b>bold</b>\u201D <b>\u201Cbold\u201D</b> <i>\u201Cslanted\u201D</i></p>"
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
        {"M\u00FCller", "Muller"}, {"\u00C5ngstr\u00F6m", "Angstrom"}, {"K\u00F6ln", "Koln"},
        {"\u00FC", "u"}, {"\u00F6", "o"}, {"\u00C5", "A"},
        {"\u201Cbold\u201D", "bold"}, {"\u201Cslanted\u201D", "slanted"},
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
TEST(EbookrenderBooks, GifPicturesAreDecoded) {
    const std::string palette("\xC8\x00\x00" "\x00\x00\xC8" "\x00\xA0\x00", 9);  // red, blue, green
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

TEST(EbookrenderBooks, AnExistingOutputIsReplaced) {
    TempDir dir;
    Book book;
    book.text = "<p>New content</p>";
    testsupport::WriteFile(dir / "book.mobi", BuildBook(book));
    testsupport::WriteFile(dir / "book.pdf", "old");
    ASSERT_EQ(Convert(dir / "book.mobi", dir / "book.pdf", dir.path()).status, 0);
    EXPECT_TRUE(Contains(testsupport::PdfText(dir / "book.pdf"), "New content"));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"book.mobi", "book.pdf"}));
}

struct BadInput {
    const char* name;
    std::string bytes;     // written as the input unless `path` is set
    std::string path;      // an input path of its own (missing file, folder)
    std::string message;   // part of the error line
};

void CheckBadInput(const BadInput& row) {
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
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_TRUE(Contains(result.errors, row.message)) << result.errors;
    EXPECT_TRUE(Listing(dir / "out").empty());
    EXPECT_TRUE(Listing(dir / "work").empty());
}

TEST(EbookrenderErrors, BadInputEndsWithOneLineAndNoPdf) {
    Book good;
    good.text = std::string(9000, 'x');
    good.title = "Good";
    const std::string book = BuildBook(good);

    std::vector<BadInput> rows;
    rows.push_back({"missing file", "", "/nonexistent/book.mobi", "cannot read"});
    rows.push_back({"a folder", "", "/tmp", "not a regular file"});
    rows.push_back({"empty file", "", "", "not a MOBI or PalmDOC book"});
    rows.push_back({"text file", std::string(200, 'a'), "", "not a MOBI or PalmDOC book"});
    rows.push_back({"truncated after the header", book.substr(0, 100), "", "damaged"});
    rows.push_back({"truncated in the text", book.substr(0, book.size() / 2), "", "damaged"});
    {
        Book encrypted = good;
        encrypted.encryption = 2;
        rows.push_back({"encrypted", BuildBook(encrypted), "", "encrypted"});
    }
    {
        // Record offsets that point past the end of the file.
        std::string broken = book;
        for (size_t at = 78; at + 8 <= 78 + 8 * 3; at += 8)
            broken.replace(at, 4, "\x7F\xFF\xFF\x00", 4);
        rows.push_back({"record offsets beyond the file", broken, "", "damaged"});
    }
    {
        // A PalmDB head with random records.
        std::string noise = book.substr(0, 78);
        unsigned seed = 12345;
        for (int i = 0; i < 20000; ++i) {
            seed = seed * 1103515245u + 12345u;
            noise += static_cast<char>(seed >> 16);
        }
        rows.push_back({"random records", noise, "", "damaged"});
    }
    {
        // Pages from almost nothing: far more pages than a book of this size can hold.
        Book pages;
        for (int i = 0; i < 3000; ++i)
            pages.text += "<mbp:pagebreak/>x";
        rows.push_back({"a page for every few bytes", BuildBook(pages), "", "needs more than 2000 pages"});
    }
    for (const BadInput& row : rows)
        CheckBadInput(row);
}

TEST(EbookrenderErrors, UnusableFoldersAndArguments) {
    TempDir dir;
    Book book;
    book.text = "<p>x</p>";
    testsupport::WriteFile(dir / "book.mobi", BuildBook(book));

    RunResult result = Convert(dir / "book.mobi", dir / "missing/book.pdf", dir.path());
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(Contains(result.errors, "cannot write")) << result.errors;

    result = Convert(dir / "book.mobi", dir / "book.pdf", dir / "no-such-folder/");
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(Contains(result.errors, "work folder")) << result.errors;
    EXPECT_FALSE(testsupport::Exists(dir / "book.pdf"));

    int status = -1;
    const std::string usage = RunCommand(ShellQuote(Program()) + " " + ShellQuote(dir / "book.mobi") + " 2>&1", &status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(Contains(usage, "usage: ebookrender INPUT OUTPUT WORKFOLDER/")) << usage;
}

// Ended while it converts (the program is closing), it leaves no partial PDF, no temporary
// file and no work folder.
// dir/book.mobi, large enough that it cannot be laid out before a signal sent once its
// work folder appears arrives, also on a loaded machine; and the empty folders work/ and out/.
void WriteLongBook(const TempDir& dir) {
    Book book;
    for (int i = 0; i < 200000; ++i)
        book.text += "<p>Paragraph " + std::to_string(i) + " with <b>some</b> words to lay out on the page.</p>";
    testsupport::WriteFile(dir / "book.mobi", BuildBook(book));
    testsupport::MakeDirs(dir / "work");
    testsupport::MakeDirs(dir / "out");
}

TEST(EbookrenderErrors, EndedBySignalLeavesNothingBehind) {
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
TEST(EbookrenderErrors, EndsWhenTheProgramThatStartedItDies) {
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

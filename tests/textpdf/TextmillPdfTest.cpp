// textmill end to end through the real pagesmith: text files of every encoding, line end and
// control character read back with pdftotext, pdffonts and pdftoppm, plain ASCII drawn as it
// always was, and files merged into one PDF.
#include "PagesmithService.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "TextmillService.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>

using testsupport::Exists;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

struct TextmillDeleter {
    void operator()(TextmillService* service) const { FreeT2PService(service); }
};
using TextmillPtr = std::unique_ptr<TextmillService, TextmillDeleter>;

std::string Utf16(const std::u16string& text, bool bigEndian = false)
{
    std::string bytes;
    for (char16_t unit : u"\uFEFF" + text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The non-empty lines pdftotext finds, page breaks dropped.
std::vector<std::string> PdfLines(const std::string& pdf)
{
    const std::string text = testsupport::PdfText(pdf);
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

struct Settings {
    std::string author = "Ann", creator = "Brivexa Folionix", title = "Merged", empty;
};

void Fill(TextmillService* service, const Settings& s)
{
    service->author = s.author.c_str();
    service->creator = s.creator.c_str();
    service->producer = s.creator.c_str();
    service->title = s.title.c_str();
    service->ownerPassword = s.empty.c_str();
    service->userPassword = s.empty.c_str();
    service->allowCopy = service->allowPrint = service->allowEdit = 1;
    service->pageHeight = 842;
    service->pageWidth = 595;
    service->marginLeft = service->marginTop = service->marginRight = service->marginBottom = 40;
}

// Converts one file of the given bytes with the default settings; answers the PDF's path.
std::string ConvertBytes(const TempDir& dir, const std::string& bytes)
{
    WriteFile(dir / "in.txt", bytes);
    TextmillPtr service(CreateT2PService());
    const Settings settings;
    Fill(service.get(), settings);
    service->addInput(service.get(), (dir / "in.txt").c_str());
    const std::string pdf = dir / "out.pdf";
    EXPECT_EQ(service->convert(service.get(), pdf.c_str(), nullptr, nullptr), TEXTMILL_OK);
    return pdf;
}

}  // namespace

// Every character of the file comes back, in every encoding; a line beyond Windows-1252
// brings FreeMono into the PDF, and only such a line.
TEST(TextmillPdf, EveryEncodingGivesItsTextBack)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string text;  // what the file says, as UTF-8
        bool freeMono;
    } rows[] = {
        // clang-format off
        {"ASCII", "plain (text) \\ <b>&amp;\nsecond line\n", "plain (text) \\ <b>&amp; second line", false},
        {"UTF-8 with its mark", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\n", "Gr\u00FC\u00DFe aus K\u00F6ln", false},
        {"UTF-8 without a mark, Cyrillic",
         "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB6\xD0\xB5 \xD0\xB5\xD1\x89\xD1\x91\n"
         "\xD1\x8D\xD1\x82\xD0\xB8\xD1\x85 \xD0\xB1\xD1\x83\xD0\xBB\xD0\xBE\xD0\xBA\n",
         "\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
         "\u0431\u0443\u043B\u043E\u043A",
         true},
        {"UTF-8 without a mark, Greek beside Windows-1252 letters", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 caf\xC3\xA9",
         "\u03A9\u03BC\u03AD\u03B3\u03B1 caf\u00E9", true},
        {"UTF-16LE with CJK", Utf16(u"\u4E2D\u6587 text \u65E5\u672C\u8A9E\r\nline two \u4E2D\r\n"),
         "\u4E2D\u6587 text \u65E5\u672C\u8A9E line two \u4E2D", true},
        {"UTF-16BE with its mark", Utf16(u"Big endian caf\u00E9\nsecond", true), "Big endian caf\u00E9 second", false},
        {"Windows-1252 accents", "caf\xE9 cr\xE8me M\xFCnchen \x80 5 \x93quoted\x94\r\n",
         "caf\u00E9 cr\u00E8me M\u00FCnchen \u20AC 5 \u201Cquoted\u201D", false},
        {"invalid UTF-8 read as Windows-1252", "na\xEFve \xC3\xA9t\xE9", "na\u00EFve \u00C3\u00A9t\u00E9", false},
        {"CR LF with lone CRs", "first\r\nwhether\rdocumentation\r\nend\r", "first whether documentation end", false},
        {"CR and LF alone", "one\rtwo\nthree", "one two three", false},
        {"NUL and controls", std::string("receive\0copies of\x01the\x1B text", 27), "receive copies of the text",
         false},
        {"tabs", "name\tvalue\n\tindented\titem\n", "name value indented item", false},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string pdf = ConvertBytes(dir, row.bytes);
        EXPECT_EQ(Words(testsupport::PdfText(pdf)), Words(row.text));
        EXPECT_EQ(testsupport::PdfTextWarnings(pdf), "");
        const std::string fonts = testsupport::PdfTool("pdffonts", pdf);
        EXPECT_EQ(fonts.find("+FreeMono ") != std::string::npos, row.freeMono) << fonts;
        // Nothing but Courier, which readers have, when no line needs more.
        if (!row.freeMono) {
            EXPECT_EQ(fonts.find(" yes "), std::string::npos) << fonts;
        }
    }
}

// A plain ASCII file is drawn exactly as before text outside ASCII could be drawn: the page
// content below is what the writer gave for this file then.
TEST(TextmillPdf, PlainAsciiPageContentIsUnchanged)
{
    TempDir dir;
    const std::string pdf = ConvertBytes(dir,
                                         "Plain ASCII text, drawn as it always was.\n"
                                         "    indented (parens) and \\back\\slash\n"
                                         "<b>&amp; \"quotes\" 'single'\n"
                                         "\n"
                                         "A long line that runs on past the right margin, so the page writer wraps it "
                                         "between words and goes on.\n"
                                         "last line");
    EXPECT_EQ(testsupport::PageContents(pdf),
              std::vector<std::string>{"BT\n"
                                       "/F1 10 Tf\n"
                                       "40 792 Td\n"
                                       "(Plain ASCII text, drawn as it always was.) Tj\n"
                                       "24 -12 Td\n"
                                       "(indented \\(parens\\) and \\\\back\\\\slash) Tj\n"
                                       "-24 -12 Td\n"
                                       "(<b>&amp; \"quotes\" 'single') Tj\n"
                                       "0 -24 Td\n"
                                       "(A long line that runs on past the right margin, so the page writer wraps it "
                                       "between ) Tj\n"
                                       "0 -12 Td\n"
                                       "(words and goes on.) Tj\n"
                                       "0 -12 Td\n"
                                       "(last line) Tj\n"
                                       "ET\n"});
}

// Tabs stop every 8 columns of 6 points from the left margin at 40 points.
TEST(TextmillPdf, TabsLineUpInColumns)
{
    TempDir dir;
    const std::string pdf = ConvertBytes(dir, "name\tvalue\tnote\n\tx\tcaf\xC3\xA9\n12345678\ty\n");
    std::map<std::string, double> left;
    for (const testsupport::PdfWord& word : testsupport::PdfWords(pdf))
        left[word.text] = word.xMin;
    const std::map<std::string, double> expected = {
        {"name", 40},     {"value", 40 + 8 * 6}, {"note", 40 + 16 * 6}, {"x", 40 + 8 * 6}, {"caf\u00E9", 40 + 16 * 6},
        {"12345678", 40}, {"y", 40 + 16 * 6},
    };
    ASSERT_EQ(left.size(), expected.size());
    for (const auto& [word, x] : expected)
        EXPECT_NEAR(left[word], x, 0.5) << word;
}

// The characters are drawn, not only named: every word of Cyrillic, Windows-1252 accents
// and CJK (the font's missing-glyph box) puts ink on the page.
TEST(TextmillPdf, CharactersOutsideAsciiAreDrawn)
{
    TempDir dir;
    const std::string pdf = ConvertBytes(dir,
                                         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\n"
                                         "\xC3\xA4\xC3\xB6\xC3\xBC \xC3\xA9\xC3\xA8\n"
                                         "\xE4\xB8\xAD\xE6\x96\x87\n");
    const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(pdf);
    ASSERT_EQ(words.size(), 5u);
    const testsupport::GreyPage page = testsupport::RenderGrey(pdf, 1, 144);
    for (const testsupport::PdfWord& word : words)
        EXPECT_GT(page.DarkPixels(word.xMin, word.yMin, word.xMax, word.yMax), 20) << word.text;
}

TEST(TextmillPdf, ThreeEncodingsMergedInOrder)
{
    TempDir dir;
    WriteFile(dir / "utf16.txt", Utf16(u"UTF-16 first line\r\nUTF-16 second line\r\n"));
    WriteFile(dir / "utf8.txt",
              "\xEF\xBB\xBF"
              "UTF-8 line one\nUTF-8 line two caf\xC3\xA9\n");
    WriteFile(dir / "ascii.txt", "ASCII alpha\nASCII <b> & \"beta\"\n    ASCII indented\n");
    TextmillPtr service(CreateT2PService());
    const Settings settings;
    Fill(service.get(), settings);
    for (const char* name : {"utf16.txt", "utf8.txt", "ascii.txt"})
        service->addInput(service.get(), (dir / name).c_str());
    const std::string pdf = dir / "merged.pdf";
    ASSERT_EQ(service->convert(service.get(), pdf.c_str(), nullptr, nullptr), 0);

    EXPECT_EQ(PdfLines(pdf), (std::vector<std::string>{"UTF-16 first line", "UTF-16 second line", "UTF-8 line one",
                                                       "UTF-8 line two caf\u00E9", "ASCII alpha",
                                                       "ASCII <b> & \"beta\"", "ASCII indented"}));
    EXPECT_EQ(testsupport::PdfInfoField(pdf, "Title"), "Merged");
}

TEST(TextmillPdf, MissingInputGivesAPdfOfTheOthersAndAFailure)
{
    TempDir dir;
    WriteFile(dir / "a.txt", "kept text\n");
    TextmillPtr service(CreateT2PService());
    const Settings settings;
    Fill(service.get(), settings);
    service->addInput(service.get(), (dir / "gone.txt").c_str());
    service->addInput(service.get(), (dir / "a.txt").c_str());
    const std::string pdf = dir / "out.pdf";
    EXPECT_EQ(service->convert(service.get(), pdf.c_str(), nullptr, nullptr), TEXTMILL_ERROR_INPUT);
    EXPECT_EQ(PdfLines(pdf), (std::vector<std::string>{"kept text"}));
}

// One input that cannot be read writes no PDF: no blank page stands under the output name,
// and a file there from before is left as it was.
TEST(TextmillPdf, AnInputThatCannotBeReadWritesNoPdf)
{
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> input;  // makes the input, answers its path
    };
    const Case cases[] = {
        // clang-format off
        {"deleted", [](const TempDir& dir) { return dir / "gone.txt"; }},
        {"a folder", [](const TempDir& dir) { testsupport::MakeDirs(dir / "folder.txt"); return dir / "folder.txt"; }},
        {"a named pipe", [](const TempDir& dir) {
             EXPECT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
             return dir / "pipe.txt";
         }},
        {"a device", [](const TempDir&) { return std::string("/dev/zero"); }},
        // clang-format on
    };
    for (const Case& c : cases) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (earlier ? ", a PDF there before" : ""));
            TempDir dir;
            TempDir out;
            const std::string pdf = out / "out.pdf";
            const std::string older = "%PDF-1.4 the user's own\n";
            if (earlier)
                WriteFile(pdf, older);
            TextmillPtr service(CreateT2PService());
            const Settings settings;
            Fill(service.get(), settings);
            service->addInput(service.get(), c.input(dir).c_str());
            EXPECT_EQ(service->convert(service.get(), pdf.c_str(), nullptr, nullptr), TEXTMILL_ERROR_INPUT);
            EXPECT_EQ(testsupport::ListFolder(out.path()),
                      earlier ? std::vector<std::string>{"out.pdf"} : std::vector<std::string>{});
            if (earlier) {
                EXPECT_EQ(testsupport::ReadFile(pdf), older);
            }
        }
    }
}

TEST(TextmillPdf, UnwritableOutputIsAFailureAndLeavesNoFile)
{
    TempDir dir;
    WriteFile(dir / "a.txt", "text\n");
    TextmillPtr service(CreateT2PService());
    const Settings settings;
    Fill(service.get(), settings);
    service->addInput(service.get(), (dir / "a.txt").c_str());
    const std::string pdf = dir / "no-such-folder/out.pdf";
    EXPECT_EQ(service->convert(service.get(), pdf.c_str(), nullptr, nullptr), TEXTMILL_ERROR_OUTPUT);
    EXPECT_FALSE(Exists(pdf));
}

// Margins that meet or cross would put one character on each page: an 11 KB text would
// make some 10,000 pages. The conversion ends at its first line, and a PDF already under the
// output name stays as it was.
TEST(TextmillPdf, MarginsThatLeaveNoRoomWriteNoPdf)
{
    const struct {
        const char* name;
        float left, right, top, bottom;
    } cases[] = {
        {"left and right fill the width", 300, 295, 40, 40},
        {"top and bottom fill the height", 40, 40, 442, 400},
        {"both pass the page", 400, 400, 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir out;
        std::string text;
        while (text.size() < 11000)
            text += "The quick brown fox jumps over the lazy dog.\n";
        WriteFile(dir / "a.txt", text);
        const std::string pdf = out / "out.pdf";
        const std::string older = "%PDF-1.4 the user's own\n";
        WriteFile(pdf, older);
        TextmillPtr service(CreateT2PService());
        const Settings settings;
        Fill(service.get(), settings);
        service->marginLeft = c.left;
        service->marginRight = c.right;
        service->marginTop = c.top;
        service->marginBottom = c.bottom;
        service->addInput(service.get(), (dir / "a.txt").c_str());
        int progressCalls = 0;
        const auto progress = [](void* data, int, int, int) {
            ++*static_cast<int*>(data);
            return 0;
        };
        EXPECT_EQ(service->convert(service.get(), pdf.c_str(), &progressCalls, progress), TEXTMILL_ERROR_PAGE_SETUP);
        EXPECT_EQ(progressCalls, 0);
        EXPECT_EQ(testsupport::ListFolder(out.path()), std::vector<std::string>{"out.pdf"});
        EXPECT_EQ(testsupport::ReadFile(pdf), older);
    }
}

// The page limit of every document, pagesmith's, unless a test lowers it.
TEST(TextmillPdf, PageLimitIsAHundredThousand)
{
    EXPECT_EQ(GetPdf2Limits().maxPages, 100000);
}

// A file of line feeds makes a page a line when a page holds one line; the document may have
// as many pages as the limit (50 here) and no more. The file that passes the limit fails at
// once and leaves nothing.
TEST(TextmillPdf, PageLimit)
{
    const PagesmithLimits fifty = {50};
    const testsupport::ScopedLimits<PagesmithLimits, &GetPdf2Limits, &SetPdf2Limits> limits(fifty);
    struct Row {
        const char* name;
        long lineFeeds;  // each file ends with one more empty line and the closing empty string
        int expected;
    } rows[] = {
        {"exactly as many pages as the limit", fifty.maxPages - 2, TEXTMILL_OK},
        {"one page more", fifty.maxPages - 1, TEXTMILL_ERROR_TOO_MANY_PAGES},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteFile(dir / "feeds.txt", std::string(static_cast<size_t>(row.lineFeeds), '\n'));
        TextmillPtr service(CreateT2PService());
        const Settings settings;
        Fill(service.get(), settings);
        service->pageHeight = 10;
        service->marginTop = service->marginBottom = 0;
        service->addInput(service.get(), (dir / "feeds.txt").c_str());
        const std::string pdf = dir / "out.pdf";
        ASSERT_EQ(service->convert(service.get(), pdf.c_str(), nullptr, nullptr), row.expected);
        if (row.expected == TEXTMILL_OK) {
            const std::string info = RunCommand("pdfinfo " + ShellQuote(pdf));
            const size_t pages = info.find("Pages:");
            ASSERT_NE(pages, std::string::npos) << info;
            EXPECT_EQ(std::stol(info.substr(pages + 6)), fifty.maxPages) << info;
        } else {
            // Only the input: no PDF and no temporary file.
            EXPECT_EQ(RunCommand("ls -A " + ShellQuote(dir.path())), "feeds.txt\n");
        }
    }
}

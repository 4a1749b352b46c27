// textmill end to end through the real pagesmith: text files of every encoding merged into
// one PDF and read back with pdftotext.
#include "PdfTools.h"
#include "TestSupport.h"
#include "TextmillService.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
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

std::string Utf16(const std::string& text) {
    std::string bytes("\xFF\xFE", 2);
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The non-empty lines pdftotext finds, page breaks dropped.
std::vector<std::string> PdfLines(const std::string& pdf) {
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

void Fill(TextmillService* service, const Settings& s) {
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

}  // namespace

TEST(TextmillPdf, ThreeEncodingsMergedInOrder) {
    TempDir dir;
    WriteFile(dir / "utf16.txt", Utf16("UTF-16 first line\r\nUTF-16 second line\r\n"));
    WriteFile(dir / "utf8.txt", "\xEF\xBB\xBF" "UTF-8 line one\nUTF-8 line two caf\xC3\xA9\n");
    WriteFile(dir / "ascii.txt", "ASCII alpha\nASCII <b> & \"beta\"\n    ASCII indented\n");
    TextmillPtr service(CreateT2PService());
    const Settings settings;
    Fill(service.get(), settings);
    for (const char* name : {"utf16.txt", "utf8.txt", "ascii.txt"})
        service->addInput(service.get(), (dir / name).c_str());
    const std::string pdf = dir / "merged.pdf";
    ASSERT_EQ(service->convert(service.get(), pdf.c_str(), nullptr, nullptr), 0);

    EXPECT_EQ(PdfLines(pdf),
              (std::vector<std::string>{"UTF-16 first line", "UTF-16 second line", "UTF-8 line one",
                                        "UTF-8 line two caf", "ASCII alpha", "ASCII <b> & \"beta\"",
                                        "ASCII indented"}));
    EXPECT_EQ(testsupport::PdfInfoField(pdf, "Title"), "Merged");
}

TEST(TextmillPdf, MissingInputGivesAPdfOfTheOthersAndAFailure) {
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
TEST(TextmillPdf, AnInputThatCannotBeReadWritesNoPdf) {
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> input;  // makes the input, answers its path
    };
    const Case cases[] = {
        {"deleted", [](const TempDir& dir) { return dir / "gone.txt"; }},
        {"a folder", [](const TempDir& dir) { testsupport::MakeDirs(dir / "folder.txt"); return dir / "folder.txt"; }},
        {"a named pipe", [](const TempDir& dir) {
             EXPECT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
             return dir / "pipe.txt";
         }},
        {"a device", [](const TempDir&) { return std::string("/dev/zero"); }},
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

TEST(TextmillPdf, UnwritableOutputIsAFailureAndLeavesNoFile) {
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

// A file of line feeds makes a page a line when a page holds one line; the document may have
// 100,000 pages and no more. The file that passes the limit fails at once and leaves nothing.
TEST(TextmillPdf, PageLimit) {
    struct Row {
        const char* name;
        long lineFeeds;  // each file ends with one more empty line and the closing empty string
        int expected;
    } rows[] = {
        {"exactly 100,000 pages", 100000 - 2, TEXTMILL_OK},
        {"one page more", 100000 - 1, TEXTMILL_ERROR_TOO_MANY_PAGES},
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
            EXPECT_EQ(std::stol(info.substr(pages + 6)), 100000L) << info;
        } else {
            // Only the input: no PDF and no temporary file.
            EXPECT_EQ(RunCommand("ls -A " + ShellQuote(dir.path())), "feeds.txt\n");
        }
    }
}

// Where every failure lands: the four drivers, one PDF each and merged, over the real
// converters (textmill, pagesmith, docmill, the staged ebookrender), with an input that
// cannot be read, an output that cannot be written, a stop and a close. Each row's status
// cell, the log and the PDFs (read back with poppler) are checked.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "BookFixture.h"
#include "DocmillService.h"
#include "DomainOption.h"
#include "DriverTestSupport.h"
#include "ImageMode.h"
#include "MobiMode.h"
#include "PagesmithService.h"
#include "PdfTools.h"
#include "TextMode.h"
#include "TextmillService.h"
#include "WordMode.h"

namespace {

enum class Driver { TextEach, TextMerged, ImageEach, ImageMerged, WordEach, WordMerged, MobiEach };

const char* NameOf(Driver driver)
{
    static const char* const names[] = {"text, one each", "text, merged", "image, one each",   "image, merged",
                                        "Word, one each", "Word, merged", "MOBI/PRC, one each"};
    return names[static_cast<int>(driver)];
}

bool IsMerged(Driver driver)
{
    return driver == Driver::TextMerged || driver == Driver::ImageMerged || driver == Driver::WordMerged;
}

enum class Trouble {
    FirstUnreadable,   // the input of row b is gone when the run comes to it
    MiddleUnreadable,  // row e's
    LastUnreadable,    // row g's
    OutputUnwritable,  // the first row's output folder is gone
    StopAtFirstRow,    // Stop pressed as the first row starts
    CloseAtFirstRow,   // the window closed as the first row starts
    None,
};

const char* NameOf(Trouble trouble)
{
    static const char* const names[] = {"first input unreadable",
                                        "middle input unreadable",
                                        "last input unreadable",
                                        "output unwritable",
                                        "stop at the first row",
                                        "closing at the first row",
                                        "none"};
    return names[static_cast<int>(trouble)];
}

// One driver in one trouble: rows b, e, g (list rows 1, 4, 6) as Cells() shows them, the log
// after its head (as DriverFixture::ExpectedLog reads it), and each PDF of the output folder
// with the inputs it holds, in order.
struct OutcomeCase {
    Driver driver;
    Trouble trouble;
    std::vector<std::string> cells;
    std::vector<std::string> log;
    std::map<std::string, std::vector<std::string>> pdfs;
};

const std::string kDone = "100%/100";
const std::string kFailed = "Failed/0";
const std::string kStop = "Stop/0";
const std::string kConverting = "Converting.../0";
const std::string kUntouched = "Not Converted/-";

using T = Trouble;
using D = Driver;

const OutcomeCase kCases[] = {
    // clang-format off
    // An input that cannot be read fails its own row with its code; the others convert,
    // merged or not. MOBI/PRC rows had reached 50 % when the converter failed.
    {D::TextEach, T::FirstUnreadable, {kFailed, kDone, kDone}, {"C b", "F 1", "C e", "OK", "C g", "OK"},
     {{"e", {"e"}}, {"g", {"g"}}}},
    {D::TextMerged, T::FirstUnreadable, {kFailed, kDone, kDone}, {"C b", "C e", "C g", "F 1", "OK", "OK"},
     {{"all", {"e", "g"}}}},
    {D::ImageEach, T::FirstUnreadable, {kFailed, kDone, kDone}, {"C b", "F -1", "C e", "OK", "C g", "OK"},
     {{"e", {"e"}}, {"g", {"g"}}}},
    {D::ImageMerged, T::FirstUnreadable, {kFailed, kDone, kDone}, {"C b", "F -1", "C e", "C g", "OK", "OK"},
     {{"all", {"e", "g"}}}},
    {D::WordEach, T::FirstUnreadable, {kFailed, kDone, kDone}, {"C b", "F 3", "C e", "OK", "C g", "OK"},
     {{"e", {"e"}}, {"g", {"g"}}}},
    {D::WordMerged, T::FirstUnreadable, {kFailed, kDone, kDone}, {"C b", "F 3", "C e", "C g", "OK", "OK"},
     {{"all", {"e", "g"}}}},
    {D::MobiEach, T::FirstUnreadable, {"Failed/50", kDone, kDone}, {"C b", "F 3", "C e", "OK", "C g", "OK"},
     {{"e", {"e"}}, {"g", {"g"}}}},

    {D::TextEach, T::MiddleUnreadable, {kDone, kFailed, kDone}, {"C b", "OK", "C e", "F 1", "C g", "OK"},
     {{"b", {"b"}}, {"g", {"g"}}}},
    {D::TextMerged, T::MiddleUnreadable, {kDone, kFailed, kDone}, {"C b", "C e", "C g", "F 1", "OK", "OK"},
     {{"all", {"b", "g"}}}},
    {D::ImageEach, T::MiddleUnreadable, {kDone, kFailed, kDone}, {"C b", "OK", "C e", "F -1", "C g", "OK"},
     {{"b", {"b"}}, {"g", {"g"}}}},
    {D::ImageMerged, T::MiddleUnreadable, {kDone, kFailed, kDone}, {"C b", "C e", "F -1", "C g", "OK", "OK"},
     {{"all", {"b", "g"}}}},
    {D::WordEach, T::MiddleUnreadable, {kDone, kFailed, kDone}, {"C b", "OK", "C e", "F 3", "C g", "OK"},
     {{"b", {"b"}}, {"g", {"g"}}}},
    {D::WordMerged, T::MiddleUnreadable, {kDone, kFailed, kDone}, {"C b", "C e", "F 3", "C g", "OK", "OK"},
     {{"all", {"b", "g"}}}},
    {D::MobiEach, T::MiddleUnreadable, {kDone, "Failed/50", kDone}, {"C b", "OK", "C e", "F 3", "C g", "OK"},
     {{"b", {"b"}}, {"g", {"g"}}}},

    {D::TextEach, T::LastUnreadable, {kDone, kDone, kFailed}, {"C b", "OK", "C e", "OK", "C g", "F 1"},
     {{"b", {"b"}}, {"e", {"e"}}}},
    {D::TextMerged, T::LastUnreadable, {kDone, kDone, kFailed}, {"C b", "C e", "C g", "F 1", "OK", "OK"},
     {{"all", {"b", "e"}}}},
    {D::ImageEach, T::LastUnreadable, {kDone, kDone, kFailed}, {"C b", "OK", "C e", "OK", "C g", "F -1"},
     {{"b", {"b"}}, {"e", {"e"}}}},
    {D::ImageMerged, T::LastUnreadable, {kDone, kDone, kFailed}, {"C b", "C e", "C g", "F -1", "OK", "OK"},
     {{"all", {"b", "e"}}}},
    {D::WordEach, T::LastUnreadable, {kDone, kDone, kFailed}, {"C b", "OK", "C e", "OK", "C g", "F 3"},
     {{"b", {"b"}}, {"e", {"e"}}}},
    {D::WordMerged, T::LastUnreadable, {kDone, kDone, kFailed}, {"C b", "C e", "C g", "F 3", "OK", "OK"},
     {{"all", {"b", "e"}}}},
    {D::MobiEach, T::LastUnreadable, {kDone, kDone, "Failed/50"}, {"C b", "OK", "C e", "OK", "C g", "F 3"},
     {{"b", {"b"}}, {"e", {"e"}}}},

    // One each, only the first row's PDF fails; merged, no input is in a PDF, so every row
    // fails with the code (after its 100 % where the input had been read).
    {D::TextEach, T::OutputUnwritable, {"Failed/100", kDone, kDone}, {"C b", "F 2", "C e", "OK", "C g", "OK"},
     {{"e", {"e"}}, {"g", {"g"}}}},
    {D::TextMerged, T::OutputUnwritable, {"Failed/100", "Failed/100", "Failed/100"},
     {"C b", "C e", "C g", "F 2", "F 2", "F 2"}, {}},
    {D::ImageEach, T::OutputUnwritable, {kFailed, kDone, kDone}, {"C b", "F 3", "C e", "OK", "C g", "OK"},
     {{"e", {"e"}}, {"g", {"g"}}}},
    {D::ImageMerged, T::OutputUnwritable, {"Failed/100", "Failed/100", "Failed/100"},
     {"C b", "C e", "C g", "F 3", "F 3", "F 3"}, {}},
    {D::WordEach, T::OutputUnwritable, {"Failed/100", kDone, kDone}, {"C b", "F 106", "C e", "OK", "C g", "OK"},
     {{"e", {"e"}}, {"g", {"g"}}}},
    {D::WordMerged, T::OutputUnwritable, {"Failed/100", "Failed/100", "Failed/100"},
     {"C b", "C e", "C g", "F 106", "F 106", "F 106"}, {}},
    {D::MobiEach, T::OutputUnwritable, {"Failed/50", kDone, kDone}, {"C b", "F 8", "C e", "OK", "C g", "OK"},
     {{"e", {"e"}}, {"g", {"g"}}}},

    // A stop lets what cannot be cut short finish and shows on the row it fell on; merged
    // text and pictures still go in whole, every row saying the run was stopped. A Word
    // conversion is cut short and writes nothing. A book is converted whole and finished
    // (its 100 % is not shown once a stop is requested); the next row shows the stop.
    {D::TextEach, T::StopAtFirstRow, {kStop, kUntouched, kUntouched}, {"C b"}, {{"b", {"b"}}}},
    {D::TextMerged, T::StopAtFirstRow, {kStop, kStop, kStop}, {"C b", "C e", "C g", "OK", "OK", "OK"},
     {{"all", {"b", "e", "g"}}}},
    {D::ImageEach, T::StopAtFirstRow, {kStop, kUntouched, kUntouched}, {"C b"}, {{"b", {"b"}}}},
    {D::ImageMerged, T::StopAtFirstRow, {kStop, kStop, kStop}, {"C b", "C e", "C g", "OK", "OK", "OK"},
     {{"all", {"b", "e", "g"}}}},
    {D::WordEach, T::StopAtFirstRow, {kStop, kUntouched, kUntouched}, {"C b", "F 10"}, {}},
    {D::WordMerged, T::StopAtFirstRow, {kStop, kUntouched, kUntouched}, {"C b", "F 10"}, {}},
    {D::MobiEach, T::StopAtFirstRow, {kConverting, kStop, kUntouched}, {"C b", "OK"}, {{"b", {"b"}}}},

    // Closing: nothing more is shown or logged; what cannot be cut short finishes whole,
    // a merged file is not written.
    {D::TextEach, T::CloseAtFirstRow, {kConverting, kUntouched, kUntouched}, {"C b"}, {{"b", {"b"}}}},
    {D::TextMerged, T::CloseAtFirstRow, {kConverting, kUntouched, kUntouched}, {"C b"}, {}},
    {D::ImageEach, T::CloseAtFirstRow, {kConverting, kUntouched, kUntouched}, {"C b"}, {{"b", {"b"}}}},
    {D::ImageMerged, T::CloseAtFirstRow, {kConverting, kUntouched, kUntouched}, {"C b"}, {}},
    {D::WordEach, T::CloseAtFirstRow, {kConverting, kUntouched, kUntouched}, {"C b"}, {}},
    {D::WordMerged, T::CloseAtFirstRow, {kConverting, kUntouched, kUntouched}, {"C b"}, {}},
    {D::MobiEach, T::CloseAtFirstRow, {kConverting, kUntouched, kUntouched}, {"C b"}, {}},
    // clang-format on
};

// Pictures are told apart in a PDF by their widths.
int PictureWidth(const std::string& name)
{
    return name == "b" ? 20 : name == "e" ? 30 : 40;
}

class RowOutcomeTest : public DriverFixture {
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
        m_pagesmith = CreatePdf2Service();
        ImageMode::SetPdfService(m_pagesmith);
        // The test program does not stand in the install's bin/ folder; the staged one does.
        MobiMode::SetProgramPath(wxString::FromUTF8(testsupport::StageDir() + "/bin/ebookrender"));
        // pandoc is slow: each document is made once and copied for every run.
        for (const char* name : {"b", "e", "g"}) {
            std::string log;
            ASSERT_TRUE(testsupport::MakeDocx(m_made / (std::string(name) + ".docx"), Words(name) + "\n", &log))
                << "pandoc is needed (scripts/packages.txt): " << log;
        }
    }

    void TearDown() override
    {
        list.onQueued = nullptr;
        MobiMode::SetProgramPath(wxString());
        ImageMode::SetPdfService(nullptr);
        FreePdf2Service(m_pagesmith);
        DriverFixture::TearDown();
    }

    static std::string Words(const std::string& name) { return "words of " + name; }

    static std::string ExtOf(Driver driver)
    {
        switch (driver) {
        case Driver::TextEach:
        case Driver::TextMerged: return ".txt";
        case Driver::ImageEach:
        case Driver::ImageMerged: return ".png";
        case Driver::WordEach:
        case Driver::WordMerged: return ".docx";
        case Driver::MobiEach: return ".mobi";
        }
        return "";
    }

    void WriteInput(Driver driver, const std::string& name)
    {
        const std::string path = inDir / (name + ext);
        switch (driver) {
        case Driver::TextEach:
        case Driver::TextMerged: testsupport::WriteFile(path, Words(name) + "\n"); return;
        case Driver::ImageEach:
        case Driver::ImageMerged: {
            wxImage picture(PictureWidth(name), 10);
            picture.SetRGB(wxRect(0, 0, PictureWidth(name), 10), 200, 40, 40);
            ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
            return;
        }
        case Driver::WordEach:
        case Driver::WordMerged: testsupport::WriteFile(path, testsupport::ReadFile(m_made / (name + ".docx"))); return;
        case Driver::MobiEach: {
            bookfixture::Book book;
            book.text = "<p>" + Words(name) + "</p>";
            testsupport::WriteFile(path, bookfixture::BuildBook(book));
            return;
        }
        }
    }

    // A run of rows 1, 4, 6 over the inputs b, e, g of the driver; merged into "all".
    void PrepareRun(const OutcomeCase& c)
    {
        ResetRun();
        ext = ExtOf(c.driver);
        testsupport::RunCommand("rm -rf " + testsupport::ShellQuote(in) + "/*");
        const std::string missing = out + "/missing";
        snapshot = std::make_shared<RunSnapshot>();
        for (const auto& [row, name] : {std::pair<int, std::string>{1, "b"}, {4, "e"}, {6, "g"}}) {
            WriteInput(c.driver, name);
            const bool unwritable = c.trouble == Trouble::OutputUnwritable && name == "b";
            snapshot->AddRow(row, wxString::FromUTF8(in + "/" + name + ext), name,
                             wxString::FromUTF8(unwritable ? missing : out));
        }
        // The input is gone after it was added.
        const char* gone = c.trouble == Trouble::FirstUnreadable    ? "b"
                           : c.trouble == Trouble::MiddleUnreadable ? "e"
                           : c.trouble == Trouble::LastUnreadable   ? "g"
                                                                    : nullptr;
        if (gone)
            testsupport::RunCommand("rm -f " + testsupport::ShellQuote(in + "/" + gone + ext));
        snapshot->SetRunFileCount(3);
        snapshot->SetStatusColumn(5);
        snapshot->SetMerge(IsMerged(c.driver));
        snapshot->SetMergedName("all");
        snapshot->SetHandlers(&list, &top, ID_MAIN_FRAME);
        SetRunView(snapshot);
        m_outputDir = c.trouble == Trouble::OutputUnwritable ? missing : out;

        // Stop or close as the first row shows "Converting...".
        list.onQueued = [trouble = c.trouble](const wxEvent& event) {
            if (event.GetEventType() != EVT_ROW_STARTED)
                return;
            if (trouble == Trouble::StopAtFirstRow)
                RunState = RUN_STOP_REQUESTED;
            if (trouble == Trouble::CloseAtFirstRow)
                ClosingFlag = true;
        };
    }

    static void Run(Driver driver, const wxArrayInt& rows)
    {
        switch (driver) {
        case Driver::TextEach:
        case Driver::TextMerged: return TextMode::Start(rows);
        case Driver::ImageEach:
        case Driver::ImageMerged: return ImageMode::Start(rows);
        case Driver::WordEach:
        case Driver::WordMerged: return WordMode::Start(rows);
        case Driver::MobiEach: return MobiMode::Start(rows);
        }
    }

    // The inputs a PDF holds, in order: their words, or for pictures their widths.
    std::vector<std::string> InputsIn(Driver driver, const std::string& pdf) const
    {
        std::vector<std::string> found;
        if (driver == Driver::ImageEach || driver == Driver::ImageMerged) {
            for (const std::string& picture : testsupport::PdfImages(pdf)) {
                for (const char* name : {"b", "e", "g"}) {
                    if (picture.find(" " + std::to_string(PictureWidth(name)) + "x10 ") != std::string::npos)
                        found.push_back(name);
                }
            }
            return found;
        }
        const std::string text = testsupport::PdfText(pdf);
        std::map<size_t, std::string> at;
        for (const char* name : {"b", "e", "g"}) {
            const size_t where = text.find(Words(name));
            if (where != std::string::npos)
                at[where] = name;
        }
        for (const auto& entry : at)
            found.push_back(entry.second);
        return found;
    }

    std::vector<std::string> CellsInRunOrder() const
    {
        const std::map<int, std::string> cells = Cells();
        return {cells.at(1), cells.at(4), cells.at(6)};
    }

    LogLines ExpectedRunLog(const std::vector<std::string>& entries) const
    {
        LogLines expected = ExpectedLog(entries);
        expected[1] = "# Output Dir  [" + m_outputDir + "] [0]";
        return expected;
    }

    PagesmithService* m_pagesmith = nullptr;
    testsupport::TempDir m_made;
    std::string m_outputDir;
};

}  // namespace

TEST_F(RowOutcomeTest, EveryFailureShowsOnItsOwnRow)
{
    for (const OutcomeCase& c : kCases) {
        SCOPED_TRACE(std::string(NameOf(c.driver)) + ", " + NameOf(c.trouble));
        PrepareRun(c);
        Run(c.driver, Rows());

        EXPECT_EQ(CellsInRunOrder(), c.cells);
        EXPECT_EQ(Log(), ExpectedRunLog(c.log));
        // The PDFs there, each holding the inputs it should, in order; nothing else.
        std::map<std::string, std::vector<std::string>> pdfs;
        for (const std::string& file : testsupport::ListFolder(out)) {
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".pdf") == 0)
                pdfs[file.substr(0, file.size() - 4)] = InputsIn(c.driver, out + "/" + file);
        }
        EXPECT_EQ(pdfs, c.pdfs);
        EXPECT_TRUE(prompt.Asked().empty());
        EXPECT_EQ(top.Count(), 0u);
    }
}

// A password that UTF-8 cannot carry would protect the PDF with another one: every driver
// that hands passwords on fails the rows with the Word driver's code and writes nothing.
TEST_F(RowOutcomeTest, APasswordThatCannotBeCarriedFailsEveryRow)
{
    for (Driver driver : {Driver::TextEach, Driver::TextMerged, Driver::ImageEach, Driver::ImageMerged,
                          Driver::WordEach, Driver::WordMerged}) {
        SCOPED_TRACE(NameOf(driver));
        PrepareRun({driver, Trouble::None, {}, {}, {}});
        PageOption option;
        option.owner = "owner";
        option.user = "pass";
        option.user += wxUniChar(0xD800);
        snapshot->SetPageOption(option);
        Run(driver, Rows());

        const std::string code = "F " + std::to_string(DM_ERROR_ARGUMENT);
        EXPECT_EQ(CellsInRunOrder(), std::vector<std::string>(3, kFailed));
        EXPECT_EQ(Log(),
                  ExpectedRunLog(IsMerged(driver) ? std::vector<std::string>{code, code, code}
                                                  : std::vector<std::string>{"C b", code, "C e", code, "C g", code}));
        EXPECT_TRUE(testsupport::ListFolder(out).empty());
    }
}

// Margins that leave text no room, from a page file edited by hand (the options dialog
// refuses them): every row that would lay text out between them fails with docmill's code
// for such a page, and no PDF is written, where a text would have taken a page for every
// character. The user is told what to change. Pictures take the whole page and convert as
// before.
TEST_F(RowOutcomeTest, APageWithNoRoomForTextFailsEveryTextAndWordRow)
{
    const struct {
        const char* name;
        const char* size;
        const char* margin;
        const char* refusal;
    } pages[] = {
        {"left and right fill the width", R"(width="595.00" height="842.00")",
         R"(up="40.00" down="40.00" left="300.00" right="295.00")",
         "Left value add Right value must be smaller than 595."},
        {"top and bottom pass the height", R"(width="595.00" height="842.00")",
         R"(up="500.00" down="400.00" left="40.00" right="40.00")",
         "Top value add Bottom value can not bigger than 842."},
    };
    const std::string code = "F " + std::to_string(DM_ERROR_PAGE_SETUP);
    for (const auto& page : pages) {
        testsupport::TempDir pageDir;
        testsupport::WriteFile(
            pageDir / "page.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page>\n  <option>\n    <size ") + page.size +
                "/>\n    <margin " + page.margin +
                "/>\n    <document author=\"\" owner=\"\" user=\"\" copy=\"0\" print=\"0\" "
                "edit=\"0\"/>\n  </option>\n</page>\n");
        DomainOption options(wxString::FromUTF8(testsupport::StageDir() + "/option.cfg"),
                             wxString::FromUTF8(pageDir / "page.xml"), wxString::FromUTF8(pageDir / "page.xml"));
        options.Load();
        for (Driver driver : {Driver::TextEach, Driver::TextMerged, Driver::WordEach, Driver::WordMerged,
                              Driver::ImageEach, Driver::ImageMerged}) {
            SCOPED_TRACE(std::string(page.name) + ", " + NameOf(driver));
            PrepareRun({driver, Trouble::None, {}, {}, {}});
            snapshot->SetPageOption(options.GetPageOption());
            Run(driver, Rows());

            std::map<std::string, std::vector<std::string>> pdfs;
            for (const std::string& file : testsupport::ListFolder(out))
                pdfs[file.substr(0, file.size() - 4)] = InputsIn(driver, out + "/" + file);
            if (driver == Driver::ImageEach || driver == Driver::ImageMerged) {
                EXPECT_EQ(CellsInRunOrder(), std::vector<std::string>(3, kDone));
                EXPECT_EQ(pdfs.size(), IsMerged(driver) ? 1u : 3u);
                EXPECT_TRUE(prompt.Told().empty());
                continue;
            }
            EXPECT_EQ(CellsInRunOrder(), std::vector<std::string>(3, kFailed));
            EXPECT_EQ(Log(), ExpectedRunLog(IsMerged(driver)
                                                ? std::vector<std::string>{code, code, code}
                                                : std::vector<std::string>{"C b", code, "C e", code, "C g", code}));
            EXPECT_TRUE(pdfs.empty());
            // One notice a written output, gathered into one box in a run.
            std::vector<std::string> told;
            for (const PromptRequest& request : prompt.Told())
                told.push_back(request.message.utf8_string());
            const std::string notice = std::string(page.refusal) + "\nChange the margins in Preference. Not written: ";
            const std::vector<std::string> expected =
                IsMerged(driver) ? std::vector<std::string>{notice + "all.pdf"}
                                 : std::vector<std::string>{notice + "b.pdf", notice + "e.pdf", notice + "g.pdf"};
            EXPECT_EQ(told, expected);
        }
    }
}

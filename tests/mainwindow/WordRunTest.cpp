// Word documents to PDF through the main window as a person does it: the Word mode chosen
// on the mode bar, documents from two folders dropped on the list, Start pressed; the PDFs
// are read back with pdftotext and the status cells looked at.
#include <wx/textdlg.h>

#include "ConvertMode.h"
#include "ConvertRun.h"
#include "FolionixRadioBar.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NyButton.h"
#include "OutputWindow.h"
#include "PdfTools.h"
#include "SelectWindowEPUB.h"
#include "StatusCell.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

class WordRunTest : public RunThroughWindowTest {
protected:
    void SetUp() override
    {
        RunThroughWindowTest::SetUp();
        auto* bar = dynamic_cast<FolionixRadioBar*>(Panel(ID_MODE_BAR));
        ASSERT_NE(nullptr, bar);
        Click(bar->GetButton(MODE_WORD));
        ASSERT_TRUE(testsupport::PumpUntil([] { return ConvertMode::GetModeId() == MODE_WORD; }, 5000));
        ASSERT_TRUE(MergeFlag.load());
        testsupport::MakeDirs(m_dir / "north");
        testsupport::MakeDirs(m_dir / "south");
    }

    std::string Docx(const std::string& name, const std::string& text)
    {
        std::string log;
        EXPECT_TRUE(testsupport::MakeDocx(m_dir / name, text + "\n", &log))
            << "pandoc is needed (scripts/packages.txt): " << log;
        return m_dir / name;
    }

    OutputWindow* Output() const { return dynamic_cast<OutputWindow*>(Panel(ID_OUTPUT_PANEL)); }
};

TEST_F(WordRunTest, OneEachIntoTheirOwnFoldersThenMergedIntoOne)
{
    // Two documents of one name from two folders: each PDF lands beside its document.
    const std::string northReport = Docx("north/report.docx", "Northern report, first of three.");
    const std::string notes = Docx("north/notes.docx", "Notes from the **north** office.");
    const std::string southReport = Docx("south/report.docx", "Southern report, third of three.");
    testsupport::WriteFile(m_dir / "north/report.pdf", "an older PDF");
    Drop({northReport, notes, southReport});
    ASSERT_EQ(3, List()->GetRowCount());

    Output()->SetMerge(false);
    m_dialogs.Answer(wxID_YES);
    PressStartAndWait();

    // The user is asked before the older PDF is replaced.
    ASSERT_EQ(1u, m_dialogs.Shown().size());
    EXPECT_EQ(" This file or directory " + m_dir / "north/report.pdf" +
                  " already exists.\n Are you sure you want to replace it? ",
              m_dialogs.Shown()[0]);
    m_dialogs.Clear();
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "north/report.pdf").find("Northern report"));
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "north/notes.pdf").find("Notes from the north"));
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "south/report.pdf").find("Southern report"));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(ShowsDone(row)) << row;
    std::string log = NewLog();
    EXPECT_EQ(1, Count(log, "Output Dir  [" + m_dir / "north" + "] [0]")) << log;
    EXPECT_EQ(3, Count(log, "Converting [")) << log;
    EXPECT_EQ(3, Count(log, "Finished [] [0]")) << log;
    EXPECT_EQ(0, Count(log, "Fail [")) << log;

    Output()->SetMerge(true);
    m_dialogs.OnShow([](wxDialog* dialog) {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog))
            entry->SetValue("together");
    });
    PressStartAndWait();
    m_dialogs.OnShow(nullptr);

    // Into the first row's folder, the documents in list order.
    const std::string text = testsupport::PdfText(m_dir / "north/together.pdf");
    const size_t first = text.find("Northern report");
    const size_t second = text.find("Notes from the north");
    const size_t third = text.find("Southern report");
    ASSERT_NE(std::string::npos, third) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ("together", testsupport::PdfInfoField(m_dir / "north/together.pdf", "Title"));
    EXPECT_EQ("Brivexa Folionix", testsupport::PdfInfoField(m_dir / "north/together.pdf", "Creator"));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(ShowsDone(row)) << row;
    // Both runs: the merged one logs each document taken up, and its "Finished" once the
    // PDF is written.
    log = NewLog();
    EXPECT_EQ(6, Count(log, "Converting [")) << log;
    EXPECT_EQ(6, Count(log, "Finished [] [0]")) << log;
    EXPECT_EQ(0, Count(log, "Fail [")) << log;
}

TEST_F(WordRunTest, AHostilePackageFailsItsRowAndTheOthersConvert)
{
    const std::string first = Docx("north/first.docx", "The first document.");
    const std::string last = Docx("south/last.docx", "The last document.");
    // A package cut off in the middle, and a text file posing as a package.
    const std::string whole = testsupport::ReadFile(first);
    testsupport::WriteFile(m_dir / "north/cut.docx", whole.substr(0, whole.size() / 2));
    testsupport::WriteFile(m_dir / "south/plain.docx", "PK\x03\x04 and then nothing of a zip");
    Drop({first, m_dir / "north/cut.docx", m_dir / "south/plain.docx", last});
    ASSERT_EQ(4, List()->GetRowCount());

    Output()->SetMerge(false);
    PressStartAndWait();

    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "north/first.pdf").find("The first document."));
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "south/last.pdf").find("The last document."));
    EXPECT_FALSE(testsupport::Exists(m_dir / "north/cut.pdf"));
    EXPECT_FALSE(testsupport::Exists(m_dir / "south/plain.pdf"));
    EXPECT_TRUE(ShowsDone(0));
    EXPECT_TRUE(StatusCellShows(List()->GetGrid(), 1, "Failed", 0));
    EXPECT_TRUE(StatusCellShows(List()->GetGrid(), 2, "Failed", 0));
    EXPECT_TRUE(ShowsDone(3));
    const std::string log = NewLog();
    EXPECT_EQ(2, Count(log, "Fail [")) << log;
    EXPECT_EQ(2, Count(log, "Finished [] [0]")) << log;
}

}  // namespace

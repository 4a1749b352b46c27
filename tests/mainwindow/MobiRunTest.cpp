// MOBI/PRC books to PDF through the main window as a person does it: the MOBI/PRC mode chosen
// on the mode bar, books from two folders dropped on the list, Start pressed; the staged
// ebookrender converts them, and the PDFs and status cells are looked at.
#include "BookFixture.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "FolionixRadioBar.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "MobiMode.h"
#include "NyButton.h"
#include "OutputWindow.h"
#include "PdfTools.h"
#include "SelectWindowEPUB.h"
#include "StatusCell.h"
#include "TestSupport.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

class MobiRunTest : public RunThroughWindowTest {
protected:
    void SetUp() override
    {
        RunThroughWindowTest::SetUp();
        // The test program does not stand in the install's bin/ folder; the staged one does.
        MobiMode::SetProgramPath(wxString::FromUTF8(testsupport::StageDir() + "/bin/ebookrender"));
        auto* bar = dynamic_cast<FolionixRadioBar*>(Panel(ID_MODE_BAR));
        ASSERT_NE(nullptr, bar);
        Click(bar->GetButton(MODE_MOBI));
        ASSERT_TRUE(testsupport::PumpUntil([] { return ConvertMode::GetModeId() == MODE_MOBI; }, 5000));
        ASSERT_FALSE(MergeFlag.load());
        testsupport::MakeDirs(m_dir / "north");
        testsupport::MakeDirs(m_dir / "south");
    }

    void TearDown() override
    {
        MobiMode::SetProgramPath(wxString());
        RunThroughWindowTest::TearDown();
    }

    std::string Book(const std::string& name, const std::string& text, bool mobi = true)
    {
        bookfixture::Book book;
        book.text = mobi ? "<h1>" + text + "</h1><p>Body of the book.</p>" : text + "\n";
        book.mobi = mobi;
        book.title = text;
        testsupport::WriteFile(m_dir / name, bookfixture::BuildBook(book));
        return m_dir / name;
    }
};

TEST_F(MobiRunTest, BooksFromTwoFoldersEachBecomeAPdfBesideThemAndADamagedOneFails)
{
    const std::string north = Book("north/story.mobi", "Northern story");
    const std::string notes = Book("north/notes.prc", "Palm notes", false);
    const std::string south = Book("south/story.mobi", "Southern story");
    testsupport::WriteFile(m_dir / "south/broken.mobi", "not a book at all");
    testsupport::WriteFile(m_dir / "north/story.pdf", "an older PDF");
    Drop({north, notes, m_dir / "south/broken.mobi", south});
    ASSERT_EQ(4, List()->GetRowCount());

    m_dialogs.Answer(wxID_YES);
    PressStartAndWait();

    // The user is asked before the older PDF is replaced.
    ASSERT_EQ(1u, m_dialogs.Shown().size());
    EXPECT_EQ(" This file or directory " + m_dir / "north/story.pdf" +
                  " already exists.\n Are you sure you want to replace it? ",
              m_dialogs.Shown()[0]);
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "north/story.pdf").find("Northern story"));
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "north/notes.pdf").find("Palm notes"));
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "south/story.pdf").find("Southern story"));
    EXPECT_EQ("Southern story", testsupport::PdfInfoField(m_dir / "south/story.pdf", "Title"));
    EXPECT_FALSE(testsupport::Exists(m_dir / "south/broken.pdf"));
    EXPECT_TRUE(ShowsDone(0));
    EXPECT_TRUE(ShowsDone(1));
    // The book had reached 50 % (the converter started) when it failed.
    EXPECT_TRUE(StatusCellShows(List()->GetGrid(), 2, "Failed", 50));
    EXPECT_TRUE(ShowsDone(3));
    const std::string log = NewLog();
    EXPECT_EQ(1, Count(log, "Output Dir  [" + m_dir / "north" + "] [0]")) << log;
    EXPECT_EQ(4, Count(log, "Converting [")) << log;
    EXPECT_EQ(3, Count(log, "Finished [] [0]")) << log;
    EXPECT_EQ(1, Count(log, "Fail [] [4]")) << log;
}

}  // namespace

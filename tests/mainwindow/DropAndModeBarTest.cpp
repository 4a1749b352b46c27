// Dropping files and folders on the file list, Add Folder with the real folder dialog (a
// folder's files by name, one box per kind of refusal for each action), and the
// conversion-mode bar with its question before a non-empty list is emptied, driven with
// the mouse.
#include <chrono>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/uiaction.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DnDFile.h"
#include "FileAdder.h"
#include "FolionixRadioBar.h"
#include "GuiTestSupport.h"
#include "ListingRecorder.h"
#include "MainWindowTestSupport.h"
#include "NyButton.h"
#include "PuGrid.h"
#include "SelectWindowEPUB.h"
#include "TaskGroup.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

// Adds to the main-frame fixture a way to drop names on a window's target, as the shell would.
class DropTest : public MainFrameTest {
protected:
    // Drops names on a window's target as the shell does, and answers the target's answer.
    bool Drop(wxWindow* window, const std::vector<std::string>& names)
    {
        // The cast gives null when the window has no drop target or its target is not a DnDFile.
        // EXPECT_NE only records the failure and goes on, so the guard below stops the drop and
        // answers false.
        auto* target = dynamic_cast<DnDFile*>(window->GetDropTarget());
        EXPECT_NE(nullptr, target);
        if (!target)
            return false;
        wxArrayString dropped;
        for (const std::string& name : names)
            dropped.Add(wxString::FromUTF8(name));
        // The drop position is passed along, but nothing in these tests depends on it.
        const bool taken = target->OnDropFiles(5, 5, dropped);
        // The check runs before WaitForScans, so a refusal box may only appear after the drop has
        // returned, never while the target is handling it.
        EXPECT_TRUE(m_dialogs.Shown().empty()) << "no box inside the drop";
        // Callers compare rows and boxes as soon as Drop returns, so Drop waits for the scans
        // first.
        WaitForScans();
        return taken;
    }
};

// One row of the table-driven drop test. Names are relative to the test folder and get the folder
// prefix at run time.
struct DropCase {
    const char* name;
    std::vector<std::string> dropped;   // relative to the test folder
    bool taken;                         // the drop's answer: names were taken
    std::vector<std::string> rows;      // relative to the test folder
    // These are the expected boxes, in the order they are shown. Each refused path appears in
    // full.
    std::vector<std::string> messages;  // relative paths written as {path}
};

TEST_F(DropTest, DroppedFilesAndFoldersBecomeRows)
{
    MakeFile("report.TXT");
    MakeFile("picture.png");
    MakeFile("noext");
    testsupport::MakeDirs(m_dir / "texts");
    testsupport::MakeDirs(m_dir / "texts/sub");
    testsupport::MakeDirs(m_dir / "pictures");
    // A backslash is part of a file name here, not a folder separator.
    MakeFile("back\\slash.txt");
    for (const char* name : {"texts/a.txt", "texts/b.txt", "texts/c.txt", "texts/d.doc", "texts/sub/y.txt",
                             "pictures/x.png", "single.txt"})
        MakeFile(name);
    testsupport::MakeDirs(m_dir / "empties");
    // The files are created as e2, e1, e3, yet the expected box names e1 and counts 2 more. So the
    // first one named is chosen by name order, not by creation order.
    for (const char* name : {"empties/e2.txt", "empties/e1.txt", "empties/e3.txt"})
        MakeFile(name, "");
    // The folder with a trailing slash. It is prefixed to every dropped name and expected row in
    // the table.
    const std::string d = m_dir.path() + "/";

    // A drop answers true even when every name is refused, as "another extension" shows. Dropping
    // "texts" lists only a.txt, b.txt and c.txt. It skips d.doc and sub/y.txt, so only .txt files
    // directly in the folder become rows.
    const DropCase cases[] = {
        {"an upper-case extension", {"report.TXT"}, true, {"report.TXT"}, {}},
        {"a backslash in the name", {"back\\slash.txt"}, true, {"back\\slash.txt"}, {}},
        {"another extension", {"picture.png"}, true, {}, {"Fail to open file  \n " + d + "picture.png"}},
        {"no extension", {"noext"}, true, {}, {"Fail to open file  \n " + d + "noext"}},
        {"a folder without text files", {"pictures"}, true, {}, {"No TXT files(*.txt) Files Added !"}},
        {"a folder and a file, in dropped order",
         {"texts", "single.txt"},
         true,
         {"texts/a.txt", "texts/b.txt", "texts/c.txt", "single.txt"},
         {}},
        {"a refused file among good ones",
         {"picture.png", "single.txt"},
         true,
         {"single.txt"},
         {"Fail to open file  \n " + d + "picture.png"}},
        // One drop, one box per kind: the first named, the others counted.
        {"refused files and a folder of empty files",
         {"picture.png", "empties", "noext", "single.txt"},
         true,
         {"single.txt"},
         {"Fail to open file  \n " + d + "picture.png\n... and 1 more",
          " It's not a valid file,file size is 0KB.  \n" + d + "empties/e1.txt\n... and 2 more"}},
    };
    // Each case runs twice: once on the list itself and once on the grid's cell window. Both must
    // act the same.
    for (const DropCase& c : cases) {
        // The list's margin and the grid's cells.
        for (wxWindow* window : {static_cast<wxWindow*>(List()), List()->GetGrid()->GetGridWindow()}) {
            SCOPED_TRACE(std::string(c.name) + " on " + window->GetClassInfo()->GetClassName());
            // The rows and boxes are reset each time, so one run's leftovers cannot satisfy the
            // next run's checks.
            List()->RemoveAllRows();
            m_dialogs.Clear();
            std::vector<std::string> dropped;
            for (const std::string& name : c.dropped)
                dropped.push_back(d + name);
            EXPECT_EQ(c.taken, Drop(window, dropped));
            std::vector<std::string> rows;
            for (const std::string& name : c.rows)
                rows.push_back(d + name);
            EXPECT_EQ(rows, Paths());
            EXPECT_EQ(c.messages, m_dialogs.Shown());
        }
    }
}

TEST_F(DropTest, NamesThatAreNotAbsoluteAreRefused)
{
    // A relative name would be looked up in the program's working folder, where these are.
    testsupport::MakeDirs(m_dir / "texts");
    MakeFile("texts/a.txt");
    MakeFile("single.txt");
    // The working folder is the test folder, so "single.txt" and "texts" would resolve to real
    // entries. Their refusal therefore comes from not being absolute, not from being missing.
    testsupport::WorkingFolder here(m_dir.path());
    // The empty name counts as refused too. The box names "single.txt" and counts "texts" and ""
    // as the 2 more.
    EXPECT_TRUE(Drop(List(), {"single.txt", "texts", ""}));
    EXPECT_EQ(std::vector<std::string>{}, Paths());
    EXPECT_EQ(std::vector<std::string>{"Fail to open file  \n single.txt\n... and 2 more"}, m_dialogs.Shown());
}

// Add Folder (MainFrameTest::AddFolder) and drops of folders.
class FolderTest : public DropTest {};

// The files are created as f10, F3, f2, f1 but listed as f1, f2, F3, f10. Digits compare as
// numbers, so f2 comes before f10, and case is ignored, so F3 falls between f2 and f10.
TEST_F(FolderTest, AFolderIsListedByNameByAddFolderAndByDrop)
{
    testsupport::MakeDirs(m_dir / "numbers");
    for (const char* name : {"numbers/f10.txt", "numbers/F3.txt", "numbers/f2.txt", "numbers/f1.txt"})
        MakeFile(name);
    const std::string folder = m_dir / "numbers";
    std::vector<std::string> expected;
    for (const char* name : {"f1.txt", "f2.txt", "F3.txt", "f10.txt"})
        expected.push_back(folder + "/" + name);

    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "Add Folder");
        List()->RemoveAllRows();
        m_dialogs.Clear();
        if (dropped)
            EXPECT_TRUE(Drop(List(), {folder}));
        else
            AddFolder(folder);
        // Rows may arrive after AddFolder or Drop returns, so the test pumps events until all four
        // are there.
        ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 4; }));
        EXPECT_EQ(expected, Paths());
        EXPECT_TRUE(Messages().empty());
    }
}

// The scan worker looks every file up: the window's thread, which fills in the rows, makes
// no look-up of a file of the folder, whatever a mount may cost per look-up.
TEST_F(FolderTest, TheWindowLooksUpNoFileOfAnAddedFolder)
{
    testsupport::MakeDirs(m_dir / "texts");
    const std::string folder = m_dir / "texts";
    for (int i = 1; i <= 20; ++i)
        MakeFile("texts/f" + std::to_string(i) + ".txt");
    // The empty file yields a box rather than a row. That is why 20 rows are awaited, not 21.
    MakeFile("texts/empty.txt", "");
    testsupport::ListingRecorder recorder;

    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "Add Folder");
        List()->RemoveAllRows();
        m_dialogs.Clear();
        recorder.Clear();
        // This goes to the target directly. Unlike Drop, nothing else runs between the drop and
        // the idle wait below.
        if (dropped)
            dynamic_cast<DnDFile*>(List()->GetDropTarget())->OnDropFiles(5, 5, wxArrayString(1, folder));
        else
            AddFolder(folder);
        // The scan is over; its rows wait for the window's thread, which has not run since.
        ASSERT_TRUE(
            FileAdder::ScanWorkers().WaitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
        // No rows yet, which shows they are still waiting for the window's thread.
        EXPECT_EQ(0, List()->GetRowCount());
        // Recording starts only after the worker is idle. The worker's own look-ups are therefore
        // excluded, and only those made while the window fills in rows are captured.
        recorder.RecordLookUps(true);
        EXPECT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 20; }));
        testsupport::Settle();
        recorder.RecordLookUps(false);

        std::vector<std::string> inFolder;
        // rfind with position 0 is a starts-with test. Look-ups outside the folder are ignored.
        for (const std::string& path : recorder.LookedUp())
            if (path.rfind(folder + "/", 0) == 0)
                inFolder.push_back(path);
        EXPECT_EQ(std::vector<std::string>{}, inFolder);
        EXPECT_EQ(folder + "/f1.txt", List()->GetFilePath(0).utf8_string());
        // The window made no look-up of the file, so the size shown must come from the scan.
        EXPECT_EQ("10.0B", List()->GetCellValue(0, COLUMN_SIZE).utf8_string());
        EXPECT_EQ(std::vector<std::string>{" It's not a valid file,file size is 0KB.  \n" + folder + "/empty.txt"},
                  Messages());
    }
}

TEST_F(FolderTest, AddingALargeFolderAgainShowsOneMessage)
{
    testsupport::MakeDirs(m_dir / "big");
    const std::string folder = m_dir / "big";
    // The files are created from file200 down to file1. Numeric ordering still puts file1 first
    // and file200 last.
    for (int i = 200; i >= 1; --i)
        MakeFile("big/file" + std::to_string(i) + ".txt");

    AddFolder(folder);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 200; }));
    EXPECT_EQ(folder + "/file1.txt", List()->GetFilePath(0).utf8_string());
    EXPECT_EQ(folder + "/file200.txt", List()->GetFilePath(199).utf8_string());
    EXPECT_TRUE(Messages().empty());

    // Every file of the second add is already listed. A single box names file1 and counts the
    // other 199.
    AddFolder(folder);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !Messages().empty(); }));
    // Settle after the first box appears, so that any extra box would be caught by the
    // single-message check.
    testsupport::Settle();
    EXPECT_EQ(std::vector<std::string>{" This file already exists  \n " + folder + "/file1.txt\n... and 199 more"},
              Messages());
    EXPECT_EQ(200, List()->GetRowCount());
}

class ModeBarTest : public DropTest {
protected:
    // The cast gives null if the panel is not a FolionixRadioBar. The layout test asserts non-null
    // before using it.
    FolionixRadioBar* Bar() const { return dynamic_cast<FolionixRadioBar*>(Panel(ID_MODE_BAR)); }
    NyButton* Button(int id) const { return Bar()->GetButton(id); }
};

// This is the exact question text compared against the shown boxes, including its trailing space.
const char kModeQuestion[] =
    "To change the conversion type, you need to clear all files in the list first. Are you sure you want to "
    "change it? ";

TEST_F(ModeBarTest, ButtonsSitEdgeToEdgeWithTextSelected)
{
    ASSERT_NE(nullptr, Bar());
    // x adds up the widths, so the buttons must sit at 0, 150, 300 and 450 on the top edge.
    int x = 0;
    for (int id : {MODE_TEXT, MODE_IMAGE, MODE_WORD, MODE_MOBI}) {
        SCOPED_TRACE(id);
        ASSERT_NE(nullptr, Button(id));
        EXPECT_EQ(wxPoint(x, 0), Button(id)->GetPosition());
        EXPECT_EQ(wxSize(150, 52), Button(id)->GetSize());
        EXPECT_EQ(id == MODE_TEXT, Button(id)->IsSelected());
        x += Button(id)->GetSize().x;
    }
}

TEST_F(ModeBarTest, EmptyListSwitchesAtOnce)
{
    Click(Button(MODE_IMAGE));
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_EQ(MODE_IMAGE, ConvertMode::GetModeId());
    EXPECT_TRUE(Button(MODE_IMAGE)->IsSelected());
    EXPECT_FALSE(Button(MODE_TEXT)->IsSelected());

    // The MergeFlag checks show that switching mode changes it: false after MOBI and true after
    // WORD.
    Click(Button(MODE_MOBI));
    EXPECT_EQ(MODE_MOBI, ConvertMode::GetModeId());
    EXPECT_FALSE(MergeFlag.load());
    Click(Button(MODE_WORD));
    EXPECT_EQ(MODE_WORD, ConvertMode::GetModeId());
    EXPECT_TRUE(MergeFlag.load());
}

TEST_F(ModeBarTest, NonEmptyListAsksBeforeItIsEmptied)
{
    const std::string a = MakeFile("a.txt");
    const std::string b = MakeFile("b.txt");
    Add({a, b});

    // The selected button asks nothing and sends nothing.
    Click(Button(MODE_TEXT));
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_EQ(2, List()->GetRowCount());

    // The answer is set before the click, so the question box gets Cancel. The mode, selection and
    // rows must stay as they were.
    m_dialogs.Answer(wxID_CANCEL);
    Click(Button(MODE_WORD));
    EXPECT_EQ(std::vector<std::string>{kModeQuestion}, m_dialogs.Shown());
    EXPECT_EQ(MODE_TEXT, ConvertMode::GetModeId());
    EXPECT_TRUE(Button(MODE_TEXT)->IsSelected());
    EXPECT_FALSE(Button(MODE_WORD)->IsSelected());
    EXPECT_EQ((std::vector<std::string>{a, b}), Paths());

    // The earlier question is cleared, so the check below counts only the question from the second
    // click.
    m_dialogs.Clear();
    m_dialogs.Answer(wxID_OK);
    Click(Button(MODE_WORD));
    EXPECT_EQ(std::vector<std::string>{kModeQuestion}, m_dialogs.Shown());
    EXPECT_EQ(MODE_WORD, ConvertMode::GetModeId());
    EXPECT_TRUE(Button(MODE_WORD)->IsSelected());
    EXPECT_EQ(0, List()->GetRowCount());
    // With no rows left, the grid is hidden and asking for row 0 gives an empty path.
    EXPECT_FALSE(List()->GetGrid()->IsShown());
    EXPECT_EQ("", List()->GetFilePath(0));
}

TEST_F(ModeBarTest, ButtonsAreLockedDuringARun)
{
    Add({MakeFile("a.txt")});
    FakeRun::Reset();
    // The fake run's mode is installed so that Convert All starts a run this test controls.
    ConvertMode::Install(&FakeRun::Mode());
    MergeFlag = false;
    wxCommandEvent convertAll(EVT_CONVERT_ALL, ID_FILE_LIST);
    List()->GetEventHandler()->ProcessEvent(convertAll);
    // This asserts the run is RUNNING before the click, so the click lands while the run is
    // active.
    ASSERT_EQ(RUN_RUNNING, RunState.load());
    Click(Button(MODE_IMAGE));
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_TRUE(Button(MODE_TEXT)->IsSelected());
    EXPECT_EQ(1, List()->GetRowCount());
    FakeRun::release = true;
    // After the fake run is released, the test waits until the list is no longer busy; only then
    // must the button be usable again.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }));
    EXPECT_TRUE(Button(MODE_IMAGE)->IsEnabled());
}

}  // namespace

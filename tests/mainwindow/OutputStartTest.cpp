// The output panel and the Start/Stop panel inside the real main frame, driven with the
// mouse: the radios and what they enable, the merge box, Browse and Open with their
// messages, Start and Stop around a run, and the run's "Stop" log line.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "ConvertRun.h"
#include "DomainConfig.h"
#include "FileUtil.h"
#include "GaBitmapButton.h"
#include "GaRadioButton.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "OutputWindow.h"
#include "PuGrid.h"
#include "RunView.h"
#include "SelectWindowEPUB.h"
#include "StartWindow.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

// Fixture over the main-frame test that finds the output panel, the Start panel, the radios and
// the path box through the fixture's Panel(id), and counts lines in the program's log.
class PanelTest : public MainFrameTest {
protected:
    // A dynamic_cast yields null when the window under that id is not an OutputWindow, which is
    // why the first test asserts it before anything uses it.
    OutputWindow* Output() const { return dynamic_cast<OutputWindow*>(Panel(ID_OUTPUT_PANEL)); }
    StartWindow* Start() const { return dynamic_cast<StartWindow*>(Panel(ID_START_PANEL)); }
    // Returns the first wxTextCtrl among the output panel's direct children, in child order, or
    // null when the panel has none.
    wxTextCtrl* PathBoxOf() const
    {
        for (wxWindow* child : Output()->GetChildren())
            if (auto* box = dynamic_cast<wxTextCtrl*>(child))
                return box;
        return nullptr;
    }
    GaRadioButton* Radio(int id) const { return dynamic_cast<GaRadioButton*>(Panel(id)); }

    // A click on a radio's picture.
    void ClickRadio(int id)
    {
        // x = 6 keeps the click at the radio's left edge, and y is half the height, so a radio 20
        // high is clicked at (6, 10).
        wxWindow* radio = Panel(id);
        ClickAt(radio, wxPoint(6, radio->GetSize().y / 2));
    }

    // Counts every place `text` occurs in the whole log; the next search starts one past the last
    // hit, so overlapping hits count too ("aa" in "aaa" gives 2). The log can already hold lines
    // from earlier runs, so callers compare a count taken before with one taken after.
    int LogCount(const std::string& text) const
    {
        const std::string log = testsupport::ReadFile(FileUtil::GetLogPath().utf8_string());
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
};

TEST_F(PanelTest, StartsInSourceFolderModeWithMergeOn)
{
    // Both lookups must succeed before the checks below use their results.
    ASSERT_NE(nullptr, Output());
    ASSERT_NE(nullptr, PathBoxOf());
    EXPECT_TRUE(Radio(ID_SOURCE_RADIO)->IsChecked());
    EXPECT_FALSE(Radio(ID_CUSTOM_RADIO)->IsChecked());
    EXPECT_FALSE(Output()->IsCustomDir());
    EXPECT_FALSE(Panel(ID_BROWSE)->IsEnabled());
    EXPECT_FALSE(PathBoxOf()->IsEnabled());
    EXPECT_TRUE(Panel(ID_OPEN_FOLDER)->IsEnabled());
    // The path box starts with the stored last output folder even while it is disabled.
    EXPECT_EQ(TheDomainConfig->GetLastOutputDir(), PathBoxOf()->GetValue());

    auto* merge = dynamic_cast<wxCheckBox*>(Panel(ID_MERGE_BOX));
    ASSERT_NE(nullptr, merge);
    EXPECT_TRUE(merge->IsShown());
    EXPECT_TRUE(merge->GetValue());
    // The merge box sits at a fixed spot in the panel.
    EXPECT_EQ(wxPoint(435, 40), merge->GetPosition());
    const wxRect browse = Panel(ID_BROWSE)->GetRect();
    // GetRight() is x + width - 1, so the +1 gives the first column after Browse, and Open sits 5
    // px past it: Browse at x 300 and 80 wide ends at 379, which puts Open at 385.
    EXPECT_EQ(wxPoint(browse.GetRight() + 1 + 5, browse.y), Panel(ID_OPEN_FOLDER)->GetPosition());
    // Start and Stop share the same origin, and only one of them shows at a time.
    EXPECT_EQ(wxPoint(0, 0), Panel(ID_START_BUTTON)->GetPosition());
    EXPECT_EQ(wxPoint(0, 0), Panel(ID_STOP_BUTTON)->GetPosition());
    EXPECT_TRUE(Panel(ID_START_BUTTON)->IsShown());
    EXPECT_FALSE(Panel(ID_STOP_BUTTON)->IsShown());
}

TEST_F(PanelTest, RadiosSwitchTheOutputFolder)
{
    const std::string file = MakeFile("notes.txt");
    // A row is needed so that source-folder mode has a folder to report.
    Add({file});
    // The value is set while the box is still disabled; switching to custom mode must keep it.
    PathBoxOf()->SetValue("/chosen/folder");

    ClickRadio(ID_CUSTOM_RADIO);
    EXPECT_TRUE(Radio(ID_CUSTOM_RADIO)->IsChecked());
    EXPECT_FALSE(Radio(ID_SOURCE_RADIO)->IsChecked());
    EXPECT_TRUE(Output()->IsCustomDir());
    EXPECT_TRUE(Panel(ID_BROWSE)->IsEnabled());
    EXPECT_TRUE(PathBoxOf()->IsEnabled());
    // In custom mode the row's output folder is the text of the path box.
    EXPECT_EQ("/chosen/folder", Output()->GetOutputDir(0));

    ClickRadio(ID_SOURCE_RADIO);
    EXPECT_FALSE(Output()->IsCustomDir());
    EXPECT_FALSE(Panel(ID_BROWSE)->IsEnabled());
    EXPECT_FALSE(PathBoxOf()->IsEnabled());
    // Back in source mode the output folder is the folder that holds row 0's file, which MakeFile
    // created under m_dir.
    EXPECT_EQ(m_dir.path(), Output()->GetOutputDir(0).utf8_string());
}

TEST_F(PanelTest, MergeBoxSetsTheMergeFlag)
{
    wxWindow* merge = Panel(ID_MERGE_BOX);
    // Merging starts on, so the first click turns it off and the second turns it back on.
    ASSERT_TRUE(MergeFlag.load());
    Click(merge);
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(merge)->GetValue());
    EXPECT_FALSE(MergeFlag.load());
    Click(merge);
    EXPECT_TRUE(MergeFlag.load());
}

// While the merge option is hidden (MOBI/PRC), locking and unlocking leave the box as it is.
TEST_F(PanelTest, LockLeavesAHiddenMergeBoxAlone)
{
    wxWindow* merge = Panel(ID_MERGE_BOX);
    // Disabling first and then hiding leaves the hidden box disabled through a later
    // EnableAllControls; only showing it again lets it be enabled.
    Output()->DisableControls();
    EXPECT_FALSE(merge->IsEnabled());
    Output()->HideMergeOption();
    Output()->EnableAllControls();
    EXPECT_FALSE(merge->IsEnabled());
    EXPECT_TRUE(Panel(ID_SOURCE_RADIO)->IsEnabled());
    Output()->ShowMergeOption();
    Output()->EnableAllControls();
    EXPECT_TRUE(merge->IsEnabled());

    // The reverse order: a box hidden while enabled keeps its enabled state through
    // DisableControls.
    Output()->HideMergeOption();
    Output()->DisableControls();
    EXPECT_TRUE(merge->IsEnabled());
    // Ends with the box shown and every control enabled.
    Output()->ShowMergeOption();
    Output()->EnableAllControls();
}

TEST_F(PanelTest, BrowseAsksForAFolderAndCancelChangesNothing)
{
    ClickRadio(ID_CUSTOM_RADIO);
    const wxString before = PathBoxOf()->GetValue();
    std::string offered;
    // The hook sees the dialog before the canned answer is given, so it can read the folder
    // dialog's prompt.
    m_dialogs.OnShow([&](wxDialog* dialog) {
        if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog))
            offered = chooser->GetMessage().utf8_string();
    });
    m_dialogs.Answer(wxID_CANCEL);
    Click(Panel(ID_BROWSE));
    // Cleared before `offered` goes out of scope, so no later dialog writes into a dead local.
    m_dialogs.OnShow(nullptr);
    EXPECT_EQ("Select a output folder", offered);
    EXPECT_EQ(1u, m_dialogs.Shown().size());
    EXPECT_EQ(before, PathBoxOf()->GetValue());
}

// One folder to offer TakeOutputFolder, and whether it must be accepted.
struct FolderCase {
    const char* name;
    std::string chosen;
    bool accepted;
};

TEST_F(PanelTest, OnlyAWritableFolderIsTaken)
{
    testsupport::MakeDirs(m_dir / "out");
    // On POSIX a backslash is an ordinary character of a folder name, so this is a single folder.
    testsupport::MakeDirs(m_dir / "back\\slash");
    // Root may write into any folder whatever its bits say; a folder that takes no files
    // even from root keeps the case honest there.
    std::string unwritable = m_dir / "locked";
    testsupport::MakeDirs(unwritable);
    // 0555 lets the folder be read and entered but takes no new files.
    chmod(unwritable.c_str(), 0555);
    if (geteuid() == 0)
        unwritable = "/proc";

    const FolderCase cases[] = {
        {"a writable folder", m_dir / "out", true},
        {"a backslash kept", m_dir / "back\\slash", true},
        {"a missing folder", m_dir / "missing", false},
        {"a folder that takes no files", unwritable, false},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Snapshots are taken per case, because each accepted case changes both the box and the
        // stored folder.
        const wxString before = PathBoxOf()->GetValue();
        const wxString storedBefore = TheDomainConfig->GetLastOutputDir();
        // Cleared so that the list of shown dialogs holds only this case's messages.
        m_dialogs.Clear();
        EXPECT_EQ(c.accepted, Output()->TakeOutputFolder(wxString::FromUTF8(c.chosen)));
        if (c.accepted) {
            EXPECT_TRUE(m_dialogs.Shown().empty());
            EXPECT_EQ(c.chosen, PathBoxOf()->GetValue().utf8_string());
            EXPECT_EQ(c.chosen, TheDomainConfig->GetLastOutputDir().utf8_string());
        } else {
            EXPECT_EQ(std::vector<std::string>{"The folder is unwritable, please choose another one!"},
                      m_dialogs.Shown());
            EXPECT_EQ(before, PathBoxOf()->GetValue());
            EXPECT_EQ(storedBefore, TheDomainConfig->GetLastOutputDir());
        }
    }
}

TEST_F(PanelTest, OpenWithoutAFolderSaysSo)
{
    ClickRadio(ID_CUSTOM_RADIO);
    // In custom mode an empty path counts as no folder at all.
    PathBoxOf()->SetValue("");
    Click(Panel(ID_OPEN_FOLDER));
    EXPECT_EQ(std::vector<std::string>{"Output directory doesn't exist."}, m_dialogs.Shown());

    // In source-folder mode an empty list gives nothing to open and nothing to say.
    m_dialogs.Clear();
    ClickRadio(ID_SOURCE_RADIO);
    Click(Panel(ID_OPEN_FOLDER));
    EXPECT_TRUE(m_dialogs.Shown().empty());
}

// The shell's folder opener is stood in for by a script, first on PATH, that notes each
// folder it is asked to open.
class FakeOpener {
public:
    // Writes an xdg-open script that appends its first argument to the `opened` log, and puts the
    // script's folder ahead of the old PATH; the destructor puts the old PATH back.
    explicit FakeOpener(const testsupport::TempDir& dir) : m_log(dir / "opened")
    {
        testsupport::MakeDirs(dir / "bin");
        const std::string script = dir / "bin/xdg-open";
        testsupport::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + testsupport::ShellQuote(m_log) + "\n");
        chmod(script.c_str(), 0755);
        const char* path = getenv("PATH");
        // When PATH was unset it is kept as an empty string, and the destructor restores it as
        // empty rather than unsetting it.
        m_oldPath = path ? path : "";
        setenv("PATH", (dir / "bin" + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", m_oldPath.c_str(), 1); }

    // The folders opened so far, one a line, waiting a moment for `count` of them.
    std::string Opened(size_t count) const
    {
        // Waits until the log has at least `count` lines or the 3000 bound runs out, then returns
        // whatever is there; a short result shows up in the caller's EXPECT.
        testsupport::PumpUntil(
            [&] {
                const std::string text = testsupport::Exists(m_log) ? testsupport::ReadFile(m_log) : "";
                return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= count;
            },
            3000);
        return testsupport::Exists(m_log) ? testsupport::ReadFile(m_log) : "";
    }

private:
    std::string m_log;
    std::string m_oldPath;
};

TEST_F(PanelTest, OpenShowsTheRowsFolderOrTheChosenOne)
{
    FakeOpener opener(m_dir);
    testsupport::MakeDirs(m_dir / "one");
    testsupport::MakeDirs(m_dir / "two");
    Add({MakeFile("one/a.txt"), MakeFile("two/b.txt")});

    // Source folders: row 0's without a selection, else the first selected row's.
    List()->GetGrid()->ClearSelection();
    Click(Panel(ID_OPEN_FOLDER));
    // The log keeps growing, so each later check expects every folder opened so far, in order.
    EXPECT_EQ(m_dir / "one" + "\n", opener.Opened(1));
    List()->GetGrid()->SelectRow(1);
    Click(Panel(ID_OPEN_FOLDER));
    EXPECT_EQ(m_dir / "one" + "\n" + m_dir / "two" + "\n", opener.Opened(2));

    // The chosen folder, when it exists.
    ClickRadio(ID_CUSTOM_RADIO);
    PathBoxOf()->SetValue(wxString::FromUTF8(m_dir / "one"));
    Click(Panel(ID_OPEN_FOLDER));
    EXPECT_EQ(m_dir / "one" + "\n" + m_dir / "two" + "\n" + m_dir / "one" + "\n", opener.Opened(3));
    PathBoxOf()->SetValue(wxString::FromUTF8(m_dir / "gone"));
    Click(Panel(ID_OPEN_FOLDER));
    EXPECT_EQ(std::vector<std::string>{"Output directory doesn't exist."}, m_dialogs.Shown());
    // It takes exactly three lines to show that the folder that is gone was never handed to the
    // opener.
    const std::string opened = opener.Opened(3);
    EXPECT_EQ(3, std::count(opened.begin(), opened.end(), '\n')) << opened;
}

TEST_F(PanelTest, StartWithoutRowsOrWithoutFolderStartsNothing)
{
    // With no rows Start says nothing and does not leave the idle state.
    Click(Panel(ID_START_BUTTON));
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_EQ(RUN_IDLE, RunState.load());
    EXPECT_TRUE(Panel(ID_START_BUTTON)->IsShown());

    Add({MakeFile("one.txt")});
    ClickRadio(ID_CUSTOM_RADIO);
    // An empty custom path stops Start with a message asking for Browse, and the list does not
    // become busy.
    PathBoxOf()->SetValue("");
    Click(Panel(ID_START_BUTTON));
    EXPECT_EQ(std::vector<std::string>{"Please click [browse] button to choose an output directory."},
              m_dialogs.Shown());
    EXPECT_EQ(RUN_IDLE, RunState.load());
    EXPECT_FALSE(List()->IsBusy());
}

TEST_F(PanelTest, StartAndStopAroundARun)
{
    Add({MakeFile("one.txt"), MakeFile("two.txt")});
    FakeRun::Reset();
    // FakeRun holds the run until `release` is set, so the states during the run can be checked.
    ConvertMode::Install(&FakeRun::Mode());
    // With merging off, Start asks for no merged name.
    Output()->SetMerge(false);
    // A baseline, because the log can already hold such lines.
    const int stopsBefore = LogCount("Stop [] [0]");

    Click(Panel(ID_START_BUTTON));
    EXPECT_EQ(RUN_RUNNING, RunState.load());
    EXPECT_FALSE(Panel(ID_START_BUTTON)->IsShown());
    ASSERT_TRUE(Panel(ID_STOP_BUTTON)->IsShown());
    EXPECT_TRUE(Panel(ID_STOP_BUTTON)->IsEnabled());
    EXPECT_TRUE(List()->IsBusy());

    Click(Panel(ID_STOP_BUTTON));
    EXPECT_EQ(RUN_STOP_REQUESTED, RunState.load());
    // A stop request disables Stop but leaves it showing until the run ends.
    EXPECT_FALSE(Panel(ID_STOP_BUTTON)->IsEnabled());
    EXPECT_TRUE(Panel(ID_STOP_BUTTON)->IsShown());
    // A second click on the disabled Stop adds no log line, so two clicks leave exactly one more
    // "Stop" line.
    Click(Panel(ID_STOP_BUTTON));
    EXPECT_EQ(stopsBefore + 1, LogCount("Stop [] [0]"));

    FakeRun::release = true;
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }));
    EXPECT_TRUE(Panel(ID_START_BUTTON)->IsShown());
    EXPECT_TRUE(Panel(ID_START_BUTTON)->IsEnabled());
    EXPECT_FALSE(Panel(ID_STOP_BUTTON)->IsShown());
    // Back from the run in source-folder mode: Browse and the path box stay off.
    EXPECT_FALSE(Panel(ID_BROWSE)->IsEnabled());
    EXPECT_FALSE(PathBoxOf()->IsEnabled());
    EXPECT_TRUE(Panel(ID_SOURCE_RADIO)->IsEnabled());

    // The next run shows an enabled Stop again.
    FakeRun::Reset();
    Click(Panel(ID_START_BUTTON));
    EXPECT_TRUE(Panel(ID_STOP_BUTTON)->IsShown());
    EXPECT_TRUE(Panel(ID_STOP_BUTTON)->IsEnabled());
    FakeRun::release = true;
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }));
}

TEST_F(PanelTest, RunTakesTheMergedNameAndTheChosenFolder)
{
    Add({MakeFile("first.txt"), MakeFile("second.txt")});
    testsupport::MakeDirs(m_dir / "out");
    ClickRadio(ID_CUSTOM_RADIO);
    PathBoxOf()->SetValue(wxString::FromUTF8(m_dir / "out"));
    FakeRun::Reset();
    ConvertMode::Install(&FakeRun::Mode());
    ASSERT_TRUE(MergeFlag.load());

    m_dialogs.OnShow([](wxDialog* dialog) {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
            // The name offered is the first row's file name without its extension.
            EXPECT_EQ("first", entry->GetValue());
            // The leading blanks are dropped, as the check on "together" below shows.
            entry->SetValue("  together");
        }
    });
    Click(Panel(ID_START_BUTTON));
    m_dialogs.OnShow(nullptr);
    ASSERT_EQ(RUN_RUNNING, RunState.load());
    std::shared_ptr<RunView> view = GetRunView();
    ASSERT_TRUE(view);
    EXPECT_EQ("together", view->GetMergedName());
    EXPECT_EQ(2, view->GetRunFileCount());
    // In custom mode every row, here row 1, takes the chosen folder.
    EXPECT_EQ(m_dir / "out", view->GetOutputDir(1).utf8_string());
    EXPECT_EQ(m_dir / "second.txt", view->GetFilePath(1).utf8_string());
    // Row 1 keeps its own output name, its file's name without the extension.
    EXPECT_EQ("second", view->GetCellValue(1, COLUMN_OUTPUT_NAME));
    // While busy the panel is locked; after the run Browse follows the custom radio again.
    EXPECT_FALSE(Panel(ID_BROWSE)->IsEnabled());
    FakeRun::release = true;
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }));
    EXPECT_TRUE(Panel(ID_BROWSE)->IsEnabled());
    EXPECT_TRUE(PathBoxOf()->IsEnabled());
}

// The name dialog shows for real here: a name of blanks alone is refused and the dialog
// stays open until a name is given.
TEST_F(PanelTest, MergedNameOfBlanksIsRefused)
{
    Add({MakeFile("first.txt")});
    FakeRun::Reset();
    ConvertMode::Install(&FakeRun::Mode());
    m_dialogs.Answer(wxID_NONE);
    bool stayedOpen = false;
    m_dialogs.OnShow([&stayedOpen](wxDialog* dialog) {
        auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (!entry)
            return;
        // CallAfter runs once the dialog's modal loop is turning, so the OK events reach a dialog
        // that is modal, and IsModal after the first OK tells whether it closed.
        wxTheApp->CallAfter([entry, &stayedOpen] {
            wxTextCtrl* text = nullptr;
            for (wxWindow* child : entry->GetChildren())
                if (!text)
                    text = dynamic_cast<wxTextCtrl*>(child);
            ASSERT_NE(nullptr, text);
            text->SetValue("   ");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            entry->GetEventHandler()->ProcessEvent(ok);
            stayedOpen = entry->IsModal();
            text->SetValue("  merged  ");
            entry->GetEventHandler()->ProcessEvent(ok);
        });
    });
    Click(Panel(ID_START_BUTTON));
    m_dialogs.OnShow(nullptr);
    EXPECT_TRUE(stayedOpen);
    // The two dialogs are the name dialog itself and the "Invalid file name!" box from the refused
    // blanks.
    ASSERT_EQ(2u, m_dialogs.Shown().size());
    EXPECT_EQ("Invalid file name!", m_dialogs.Shown()[1]);
    ASSERT_EQ(RUN_RUNNING, RunState.load());
    EXPECT_EQ("merged", GetRunView()->GetMergedName());
    FakeRun::release = true;
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }));
}

// Pasting gets past the dialog's character filter: a name with a folder separator or
// another excluded character is refused like a name of blanks, and so is a name the file
// system takes for no file of the folder or refuses as too long for a file name.
TEST_F(PanelTest, MergedNameWithExcludedCharactersIsRefused)
{
    Add({MakeFile("first.txt")});
    FakeRun::Reset();
    ConvertMode::Install(&FakeRun::Mode());
    m_dialogs.Answer(wxID_NONE);
    // Names with separators, excluded characters, the dot names with or without blanks, and 300
    // characters, which is longer than the 255-byte name limit of common Linux file systems.
    const std::vector<wxString> refused = {"../elsewhere", "sub/name",        "a:b", "what?", "back\\slash", ".", "..",
                                           " .. ",         wxString(300, 'n')};
    std::vector<bool> stayedOpen;
    m_dialogs.OnShow([&](wxDialog* dialog) {
        auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (!entry)
            return;
        wxTheApp->CallAfter([entry, &refused, &stayedOpen] {
            wxTextCtrl* text = nullptr;
            for (wxWindow* child : entry->GetChildren())
                if (!text)
                    text = dynamic_cast<wxTextCtrl*>(child);
            ASSERT_NE(nullptr, text);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            for (const wxString& name : refused) {
                // ChangeValue sends no text event, so the character filter never sees the name.
                text->ChangeValue(name);  // as a paste puts it there, past the filter
                entry->GetEventHandler()->ProcessEvent(ok);
                stayedOpen.push_back(entry->IsModal());
                // The feed stops at the first name that closes the dialog, so a later name never
                // reaches a closed dialog; the shorter `stayedOpen` then fails the check below.
                if (!entry->IsModal())
                    return;
            }
            text->ChangeValue("merged");
            entry->GetEventHandler()->ProcessEvent(ok);
        });
    });
    Click(Panel(ID_START_BUTTON));
    m_dialogs.OnShow(nullptr);
    EXPECT_EQ(std::vector<bool>(refused.size(), true), stayedOpen);
    // One name dialog plus one refusal box for each refused name: 9 names give 10.
    ASSERT_EQ(refused.size() + 1, m_dialogs.Shown().size());
    for (size_t i = 1; i < m_dialogs.Shown().size(); ++i)
        EXPECT_EQ("Invalid file name!", m_dialogs.Shown()[i]);
    ASSERT_EQ(RUN_RUNNING, RunState.load());
    EXPECT_EQ("merged", GetRunView()->GetMergedName());
    FakeRun::release = true;
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }));
}

TEST_F(PanelTest, MergedNameCancelledStartsNothing)
{
    Add({MakeFile("first.txt")});
    FakeRun::Reset();
    ConvertMode::Install(&FakeRun::Mode());
    // Cancel on the name dialog leaves the run idle, Start showing and the list not busy.
    m_dialogs.Answer(wxID_CANCEL);
    Click(Panel(ID_START_BUTTON));
    EXPECT_EQ(RUN_IDLE, RunState.load());
    EXPECT_TRUE(Panel(ID_START_BUTTON)->IsShown());
    EXPECT_FALSE(List()->IsBusy());
}

}  // namespace

// The main window's menu bar as a person uses it: the menus and their items, commands that
// reach the file list, the log folder and web pages opened through the desktop's opener (a
// stand-in on PATH records what it is asked to open), Exit, the start-up update offer, the
// commands locked during a run, where Set Proxy's dialog lands, Preference following the mode,
// and dragging the window.
#include <cstdlib>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "ConvertRun.h"
#include "DomainOption.h"
#include "ExpectDialog.h"
#include "FileUtil.h"
#include "GuiTestSupport.h"
#include "LocalHttpServer.h"
#include "MainWindowTestSupport.h"
#include "MenuPopup.h"
#include "NyMenuBar.h"
#include "ProductInfo.h"
#include "PuGrid.h"
#include "SelectWindowEPUB.h"
#include "TaskGroup.h"
#include "TevProgressDialog.h"
#include "UiScript.h"
#include "UpdateCheck.h"
#include "VoMenuButton.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

// The update dialog, answered at once.
class ExpectUpdateDialog : public wxExpectModalBase<TevProgressDialog, ExpectUpdateDialog> {
protected:
    int OnInvoked(TevProgressDialog* dialog) const override
    {
        EXPECT_EQ(ID_UPDATE_DIALOG, dialog->GetId());
        EXPECT_EQ("Check for update", dialog->GetTitle());
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "the update dialog"; }
};

class MainMenuTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // An opener that only writes down its arguments, one call per line.
        m_opened = m_dir / "opened.txt";
        const std::string bin = m_dir / "bin";
        testsupport::MakeDirs(bin);
        testsupport::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_opened + "'\n");
        testsupport::RunCommand("chmod +x " + testsupport::ShellQuote(bin + "/xdg-open"));
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        setenv("PATH", (bin + ":" + m_savedPath).c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", m_savedPath.c_str(), 1);
        MainFrameTest::TearDown();
    }

    NyMenuBar* Bar() const { return m_frame->GetSkinMenuBar(); }
    VoMenuButton* Button(int id) const { return dynamic_cast<VoMenuButton*>(Bar()->FindWindow(id)); }
    wxPoint Centre(int id) const { return Button(id)->GetScreenRect().GetPosition() + Button(id)->GetSize() / 2; }

    void Click(int button)
    {
        m_sim.MouseMove(Centre(button));
        m_sim.MouseClick();
    }

    bool OnlyOpen(int id) const
    {
        if (Bar()->GetOpenMenuId() != id)
            return false;
        for (int each : {ID_MENU_FILE, ID_MENU_EDIT, ID_MENU_HELP})
            if (platform::IsMenuShown(Button(each)->GetMenu()) != (each == id))
                return false;
        return true;
    }

    // The item as the menu delivers it to the bar.
    void Choose(int item)
    {
        wxCommandEvent event(wxEVT_MENU, item);
        event.SetEventObject(Bar());
        Bar()->GetEventHandler()->ProcessEvent(event);
    }

    // Waits for the opener's record to hold `lines` lines; answers the record.
    std::string Opened(int lines)
    {
        std::string text;
        testsupport::PumpUntil(
            [&] {
                text = testsupport::Exists(m_opened) ? testsupport::ReadFile(m_opened) : "";
                return std::count(text.begin(), text.end(), '\n') >= lines;
            },
            5000);
        return text;
    }

    void SendUpdateResult(const wxString& version)
    {
        auto* result = new wxCommandEvent(EVT_UPDATE_RESULT, ID_MENU_BAR);
        result->SetString(version);
        Bar()->GetEventHandler()->QueueEvent(result);
    }

    static std::vector<std::string> Labels(wxMenu* menu)
    {
        std::vector<std::string> labels;
        for (wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(item->IsSeparator()
                                 ? "-"
                                 : std::to_string(item->GetId()) + " " + item->GetItemLabelText().utf8_string() +
                                       (item->IsEnabled() ? "" : " (off)"));
        return labels;
    }

    std::string m_opened;
    std::string m_savedPath;
    wxUIActionSimulator m_sim;
};

TEST_F(MainMenuTest, BarHoldsTheThreeMenusWithTheirItems)
{
    ASSERT_NE(nullptr, Bar());
    EXPECT_EQ(ID_MENU_BAR, Bar()->GetId());
    const std::pair<int, int> places[] = {{ID_MENU_FILE, 8}, {ID_MENU_EDIT, 57}, {ID_MENU_HELP, 106}};
    for (const auto& [id, x] : places) {
        ASSERT_NE(nullptr, Button(id)) << id;
        EXPECT_EQ(x, Button(id)->GetPosition().x) << id;
    }
    EXPECT_EQ((std::vector<std::string>{"500 Add File(s)...", "501 Add Folder...", "-", "502 Open log file directory",
                                        "-", "503 Exit"}),
              Labels(Bar()->GetFileMenu()));
    EXPECT_EQ((std::vector<std::string>{"504 Delete", "505 Clear All", "-", "506 Select All", "507 Select Invert", "-",
                                        "508 Move Up", "510 Move Down", "509 Set Proxy", "-", "512 Preference"}),
              Labels(Bar()->GetEditMenu()));
    EXPECT_EQ((std::vector<std::string>{"513 Help", "-", "516 Support", "-", "517 Check for Update (off)", "-",
                                        "5014 About"}),
              Labels(Bar()->GetHelpMenu()));
}

TEST_F(MainMenuTest, MenusOpenSlideAndCloseWithThePointerAndKeys)
{
    Add({MakeFile("a.txt"), MakeFile("b.txt"), MakeFile("c.txt")});
    m_frame->Raise();
    // File, slide to Edit, Escape; then Edit > Select All from the keyboard.
    testsupport::UiScript script;
    // Inside the script the pointer and keys are only sent: the script's steps wait.
    script.Do("click File", [&] { Click(ID_MENU_FILE); })
        .When(
            "File open", [&] { return OnlyOpen(ID_MENU_FILE); }, [&] { m_sim.MouseMove(Centre(ID_MENU_EDIT)); })
        .When(
            "Edit open", [&] { return OnlyOpen(ID_MENU_EDIT); }, [&] { m_sim.Char(WXK_ESCAPE); })
        .When(
            "closed", [&] { return OnlyOpen(-1); }, [&] { Click(ID_MENU_EDIT); })
        .When(
            "Edit open again", [&] { return OnlyOpen(ID_MENU_EDIT); },
            [&] {
                // Delete, Clear All, Select All.
                for (int i = 0; i < 3; ++i)
                    m_sim.Char(WXK_DOWN);
                m_sim.Char(WXK_RETURN);
            })
        .When(
            "every row selected",
            [&] {
                wxArrayInt rows;
                return OnlyOpen(-1) && List()->GetSelectedRows(rows) == 3;
            },
            [] {});
    EXPECT_TRUE(script.Run()) << script.Failure();
}

struct ForwardCase {
    int item;
    // What the file list answers with its rows as they are (two rows, row 1 selected).
    const char* message;
};

TEST_F(MainMenuTest, ListCommandsReachTheFileList)
{
    const ForwardCase cases[] = {
        {ID_ITEM_DELETE, "Are you sure you want to remove the selected items from the list?"},
        {ID_ITEM_CLEAR_ALL, "Are you sure you want to clear all the items from the list?"},
        {ID_ITEM_MOVE_UP, nullptr},
        {ID_ITEM_MOVE_DOWN, nullptr},
    };
    const std::string a = MakeFile("a.txt"), b = MakeFile("b.txt");
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.item);
        List()->RemoveAllRows();
        Add({a, b});
        List()->GetGrid()->SelectRow(1);
        if (c.message) {
            wxTEST_DIALOG(Choose(c.item), ExpectMessage(c.message, wxID_CANCEL));
        } else {
            EXPECT_NO_DIALOG(Choose(c.item));
        }
    }
    // Move Up, then Move Down brought b back down.
    EXPECT_EQ((std::vector<std::string>{a, b}), Paths());

    // Select All and Select Invert are queued and done after the menu has closed.
    List()->GetGrid()->ClearSelection();
    Choose(ID_ITEM_SELECT_ALL);
    wxArrayInt rows;
    EXPECT_TRUE(testsupport::PumpUntil([&] { return List()->GetSelectedRows(rows) == 2; }, 2000));
    List()->GetGrid()->SelectRow(0);
    Choose(ID_ITEM_SELECT_INVERT);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return List()->GetSelectedRows(rows) == 1 && rows[0] == 1; }, 2000));
}

TEST_F(MainMenuTest, LogFolderHelpAndSupportOpenThroughTheDesktopOpener)
{
    const std::string logFolder = FileUtil::GetLogPath().BeforeLast('/').utf8_string();
    Choose(ID_ITEM_OPEN_LOG_FOLDER);
    Choose(ID_ITEM_HELP);
    Choose(ID_ITEM_SUPPORT);
    const std::string expected = logFolder + "\nhttps://www.example.com/folionix/help.html\n" +
                                 "https://www.example.com/folionix/support.html\n";
    // Each opener runs on its own; their lines may come in any order.
    std::string record = Opened(3);
    for (const std::string& line : {logFolder, std::string("https://www.example.com/folionix/help.html"),
                                    std::string("https://www.example.com/folionix/support.html")})
        EXPECT_NE(std::string::npos, record.find(line + "\n")) << record;
    EXPECT_EQ(expected.size(), record.size()) << record;
    EXPECT_TRUE(testsupport::Exists(logFolder));
}

struct UpdateCase {
    const char* name;
    std::string offered;
    // The answer to the offer; 0 when no offer may be shown.
    int answer;
    bool opensDownload;
};

TEST_F(MainMenuTest, StartUpUpdateResultOffersTheDownloadPage)
{
    const std::string version = ProductInfo::GetVersion().utf8_string();
    const std::string newer = testsupport::NewerVersion(version);
    const wxString offer = "A new version of " + ProductInfo::GetProductName() + "(" + newer +
                           ") is available. Click Yes to open download page.";
    const UpdateCase cases[] = {
        {"the check failed", "", 0, false},
        {"the same version", version, 0, false},
        {"an older version", testsupport::OlderVersion(version), 0, false},
        {"a newer version, No", newer, wxID_NO, false},
        {"a newer version, Yes", newer, wxID_YES, true},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bar()->GetHelpMenu()->Enable(ID_ITEM_CHECK_UPDATE, false);
        if (c.answer) {
            wxTEST_DIALOG(
                {
                    SendUpdateResult(c.offered);
                    testsupport::PumpUntil([&] { return Bar()->GetHelpMenu()->IsEnabled(ID_ITEM_CHECK_UPDATE); });
                },
                ExpectMessage(offer, c.answer));
        } else {
            EXPECT_NO_DIALOG({
                SendUpdateResult(c.offered);
                testsupport::PumpUntil([&] { return Bar()->GetHelpMenu()->IsEnabled(ID_ITEM_CHECK_UPDATE); });
            });
        }
        EXPECT_TRUE(Bar()->GetHelpMenu()->IsEnabled(ID_ITEM_CHECK_UPDATE));
    }
    // Only the Yes opened a page: the download page.
    EXPECT_EQ("https://www.example.com/folionix/download.html\n", Opened(1));
    testsupport::Settle();
    EXPECT_EQ("https://www.example.com/folionix/download.html\n", testsupport::ReadFile(m_opened));
}

TEST_F(MainMenuTest, RunLocksTheListCommandsAndExitAsksFirst)
{
    Add({MakeFile("one.txt")});
    FakeRun::Reset();
    ConvertMode::Install(&FakeRun::Mode());
    MergeFlag = false;
    wxCommandEvent convertAll(EVT_CONVERT_ALL, ID_FILE_LIST);
    List()->GetEventHandler()->ProcessEvent(convertAll);
    ASSERT_TRUE(List()->IsBusy());
    for (int id : {ID_ITEM_ADD_FILES, ID_ITEM_ADD_FOLDER})
        EXPECT_FALSE(Bar()->GetFileMenu()->IsEnabled(id)) << id;
    for (int id = ID_ITEM_DELETE; id <= ID_ITEM_MOVE_DOWN; ++id)
        EXPECT_FALSE(Bar()->GetEditMenu()->IsEnabled(id)) << id;
    EXPECT_TRUE(Bar()->GetFileMenu()->IsEnabled(ID_ITEM_EXIT));
    EXPECT_TRUE(Bar()->GetEditMenu()->IsEnabled(ID_ITEM_PREFERENCE));

    // Exit during the run: the frame asks; Cancel keeps it and the run.
    wxTEST_DIALOG(
        {
            Choose(ID_ITEM_EXIT);
            testsupport::Settle();
        },
        ExpectMessage("The file is converting, do you want to exit this program?", wxID_CANCEL));
    EXPECT_TRUE(m_frameRef);
    EXPECT_EQ(RUN_RUNNING, RunState.load());

    FakeRun::release = true;
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }));
    EXPECT_TRUE(Bar()->GetEditMenu()->IsEnabled(ID_ITEM_DELETE));
    EXPECT_TRUE(Bar()->GetFileMenu()->IsEnabled(ID_ITEM_ADD_FILES));

    // Exit with no run: the window closes without a question.
    EXPECT_NO_DIALOG({
        Choose(ID_ITEM_EXIT);
        EXPECT_TRUE(testsupport::PumpUntil([this] { return !m_frameRef; }, 3000));
    });
}

TEST_F(MainMenuTest, SetProxyShowsItsDialogCentredOverTheWindow)
{
    // Where the dialog lands is only known once it is on the screen: it is really shown,
    // looked at and closed.
    const wxRect area = m_frame->GetScreenRect();
    wxRect shown;
    const wxDateTime deadline = wxDateTime::UNow() + wxTimeSpan::Seconds(10);
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* dialog = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(ID_PROXY_DIALOG));
        if (!dialog || !dialog->IsModal())
            return;
        if (dialog->IsShownOnScreen())
            shown = dialog->GetScreenRect();
        if (!shown.IsEmpty() || wxDateTime::UNow() > deadline)
            dialog->EndModal(wxID_CANCEL);
    });
    watch.Start(50);
    m_dialogs.Answer(wxID_NONE);
    // The item is done once the menu has closed.
    Choose(ID_ITEM_SET_PROXY);
    testsupport::PumpUntil([&] { return !shown.IsEmpty() && !wxWindow::FindWindowById(ID_PROXY_DIALOG); }, 10000);
    watch.Stop();
    ASSERT_FALSE(shown.IsEmpty());
    const wxPoint centre(shown.x + shown.width / 2, shown.y + shown.height / 2);
    const wxPoint wanted(area.x + area.width / 2, area.y + area.height / 2);
    EXPECT_LE(std::abs(centre.x - wanted.x), 2) << centre.x << " " << wanted.x;
    EXPECT_LE(std::abs(centre.y - wanted.y), 2) << centre.y << " " << wanted.y;
}

TEST_F(MainMenuTest, PreferenceFollowsTheMode)
{
    const std::pair<int, bool> modes[] = {{MODE_MOBI, false}, {MODE_WORD, true},  {MODE_MOBI, false},
                                          {MODE_IMAGE, true}, {MODE_MOBI, false}, {MODE_TEXT, true}};
    for (const auto& [mode, enabled] : modes) {
        SCOPED_TRACE(mode);
        wxCommandEvent change(EVT_TYPE_CHANGED, mode);
        m_frame->GetEventHandler()->ProcessEvent(change);
        EXPECT_EQ(enabled, Bar()->GetEditMenu()->IsEnabled(ID_ITEM_PREFERENCE));
    }
}

TEST_F(MainMenuTest, DraggingTheBarMovesTheWindow)
{
    m_frame->Raise();
    const wxPoint before = m_frame->GetPosition();
    // A point of the bar's background, right of the Help button.
    const wxPoint grip = Bar()->ClientToScreen(wxPoint(300, Bar()->GetSize().y / 2));
    testsupport::MoveMouse(m_sim, grip);
    testsupport::PressLeft(m_sim);
    testsupport::MoveMouse(m_sim, grip + wxPoint(30, 20));
    testsupport::MoveMouse(m_sim, grip + wxPoint(60, 40));
    testsupport::ReleaseLeft(m_sim);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return m_frame->GetPosition() == before + wxPoint(60, 40); }, 3000))
        << m_frame->GetPosition().x << "," << m_frame->GetPosition().y;
    EXPECT_FALSE(Bar()->HasCapture());
}

TEST_F(MainMenuTest, StartUpCheckOnALocalServerOffersTheNewVersion)
{
    testsupport::LocalHttpServer server;
    server.Set("/folionix-update.xml",
               {200, "<products><product name=\"Brivexa Folionix\" version=\"99.0.1\"/></products>", "", false});
    // The installed option file with its update address on the local server.
    const std::string installed = testsupport::StageDir() + "/option.cfg";
    testsupport::WriteFile(m_dir / "option.cfg", testsupport::ReadFile(installed));
    testsupport::PointUpdateAt(m_dir.path(), server.Url("/folionix"));
    TheDomainOption->SetPath(m_dir / "option.cfg");
    TheDomainOption->Load();

    const wxString offer =
        "A new version of " + ProductInfo::GetProductName() + "(99.0.1) is available. Click Yes to open download page.";
    Bar()->GetHelpMenu()->Enable(ID_ITEM_CHECK_UPDATE, false);
    static wxString winmain = "winmain";
    wxTEST_DIALOG(
        {
            ASSERT_TRUE(UpdateCheck::Start(&winmain));
            testsupport::PumpUntil([&] { return Bar()->GetHelpMenu()->IsEnabled(ID_ITEM_CHECK_UPDATE); }, 10000);
        },
        ExpectMessage(offer, wxID_YES));
    TheDomainOption->SetPath(installed);
    TheDomainOption->Load();
    EXPECT_TRUE(Bar()->GetHelpMenu()->IsEnabled(ID_ITEM_CHECK_UPDATE));
    EXPECT_EQ(std::vector<std::string>{"GET /folionix-update.xml HTTP/1.1"}, server.Requests());
    EXPECT_EQ("https://www.example.com/folionix/download.html\n", Opened(1));

    // "Check for Update" opens the update dialog over the main window.
    wxTEST_DIALOG(Choose(ID_ITEM_CHECK_UPDATE), ExpectUpdateDialog());
    EXPECT_TRUE(UpdateCheck::Workers().WaitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
}

// The window manager's close of the main window while Check for Update waits for a server
// that never answers: the check ends, its dialog goes, and the window closes.
TEST_F(MainMenuTest, ClosingTheWindowDuringACheckIsNotLost)
{
    testsupport::LocalHttpServer server;
    server.Set("/folionix-update.xml", {200, "", "", true});
    const std::string installed = testsupport::StageDir() + "/option.cfg";
    testsupport::WriteFile(m_dir / "option.cfg", testsupport::ReadFile(installed));
    testsupport::PointUpdateAt(m_dir.path(), server.Url("/folionix"));
    TheDomainOption->SetPath(m_dir / "option.cfg");
    TheDomainOption->Load();
    const UpdateCheck::Limits saved = UpdateCheck::GetLimits();
    UpdateCheck::SetLimits(UpdateCheck::Limits{});  // the program's own: 30 s for the transfer

    m_dialogs.Answer(wxID_NONE);  // the update dialog shows for real
    testsupport::UiScript script;
    script
        .When(
            "the check waits for the server",
            [&] {
                wxWindow* update = wxWindow::FindWindowById(ID_UPDATE_DIALOG);
                return update && update->IsShownOnScreen() && !server.Requests().empty();
            },
            [&] { testsupport::AskToCloseAsWindowManager(m_frame); }, 10000)
        .When(
            "the dialog is gone", [] { return wxWindow::FindWindowById(ID_UPDATE_DIALOG) == nullptr; }, [] {}, 1000);
    // A dialog still open when the script has failed is closed, so the test cannot hang.
    wxTimer bound;
    bound.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        if (auto* update = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(ID_UPDATE_DIALOG)))
            update->EndModal(wxID_ABORT);
    });
    bound.StartOnce(15000);
    wxTheApp->CallAfter([this] { Choose(ID_ITEM_CHECK_UPDATE); });
    EXPECT_TRUE(script.Run(15000)) << script.Failure();
    bound.Stop();
    EXPECT_TRUE(testsupport::PumpUntil([this] { return !m_frameRef; }, 3000)) << "the close was lost";
    EXPECT_TRUE(UpdateCheck::Workers().WaitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    UpdateCheck::SetLimits(saved);
    TheDomainOption->SetPath(installed);
    TheDomainOption->Load();
}

}  // namespace

namespace {

TEST_F(MainMenuTest, PreferenceSetProxyAndAboutOpenTheirDialogs)
{
    struct Case {
        int item;
        const char* dialogClass;
        int dialogId;  // 0: any
    };
    const Case cases[] = {
        {ID_ITEM_PREFERENCE, "GaOptionDialog", 0},
        {ID_ITEM_SET_PROXY, "InfoDialog", ID_PROXY_DIALOG},
        {ID_ITEM_ABOUT, "NyRoundDialog", ID_ABOUT_DIALOG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogClass);
        m_dialogs.Clear();
        int shownId = -1;
        m_dialogs.OnShow([&](wxDialog* dialog) { shownId = dialog->GetId(); });
        Choose(c.item);
        m_dialogs.OnShow(nullptr);
        EXPECT_EQ(std::vector<std::string>{c.dialogClass}, m_dialogs.Shown());
        if (c.dialogId) {
            EXPECT_EQ(c.dialogId, shownId);
        }
    }
}

}  // namespace

// The update dialog on a virtual screen, checking against a loopback server of the test's
// own: each outcome's texts, Ok opening the download page through the desktop's opener (a
// stand-in on PATH records it), and Cancel, Escape and the close box ending a check that
// waits for a server.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "DomainOption.h"
#include "GuiTestSupport.h"
#include "LocalHttpServer.h"
#include "ProductInfo.h"
#include "ScreenCapture.h"
#include "TaskGroup.h"
#include "TestSupport.h"
#include "TevProgressDialog.h"
#include "UiScript.h"
#include "UpdateCheck.h"
#include "WindowIds.h"

using namespace testsupport;

namespace {

const char kDownload[] = "http://127.0.0.1:9/folionix/download.html";

std::string UpdateFile(const std::string& version)
{
    return "<?xml version=\"1.0\"?><products><product name=\"Brivexa Folionix\" version=\"" + version +
           "\"/></products>";
}

class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_server.Port(), 0);
        WriteFile(m_dir / "option.cfg",
                  "<option><address><help>h</help><home>o</home><support>s</support>"
                  "<buy>b</buy><update>" +
                      m_server.Url("/folionix") + "</update><download>" + kDownload + "</download></address></option>");
        m_option = std::make_unique<DomainOption>(m_dir / "option.cfg", m_dir / "page.xml", m_dir / "user.xml");
        m_option->Load();
        TheDomainOption = m_option.get();

        // An opener that only writes down what it is asked to open.
        m_opened = m_dir / "opened.txt";
        MakeDirs(m_dir / "bin");
        WriteFile(m_dir / "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_opened + "'\n");
        RunCommand("chmod +x " + ShellQuote(m_dir / "bin/xdg-open"));
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (m_dir / "bin" + ":" + m_savedPath).c_str(), 1);

        m_savedLimits = UpdateCheck::GetLimits();
        UpdateCheck::Limits fast;
        fast.connectMs = 2000;
        fast.totalMs = 1500;
        UpdateCheck::SetLimits(fast);
    }

    void TearDown() override
    {
        EXPECT_TRUE(UpdateCheck::Workers().WaitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
        UpdateCheck::SetLimits(m_savedLimits);
        setenv("PATH", m_savedPath.c_str(), 1);
        TheDomainOption = nullptr;
    }

    static wxWindow* Dialog() { return wxWindow::FindWindowById(ID_UPDATE_DIALOG); }
    static TevProgressDialog* Update() { return dynamic_cast<TevProgressDialog*>(Dialog()); }
    static wxWindow* Child(int id) { return Dialog() ? Dialog()->FindWindow(id) : nullptr; }
    // The dialog's two text lines, top to bottom.
    static std::vector<wxStaticText*> Lines()
    {
        std::vector<wxStaticText*> lines;
        for (wxWindow* panel : Dialog()->GetChildren())
            for (wxWindow* child : panel->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child))
                    lines.push_back(text);
        return lines;
    }
    static wxGauge* Gauge()
    {
        for (wxWindow* panel : Dialog()->GetChildren())
            for (wxWindow* child : panel->GetChildren())
                if (auto* gauge = dynamic_cast<wxGauge*>(child))
                    return gauge;
        return nullptr;
    }

public:
    // A person's click on a button of the dialog; only sent, the script's next step waits.
    // The dialog may just have grown for its result: the click waits until the screen
    // shows it as it now is.
    void Click(int id)
    {
        wxWindow* button = Child(id);
        ASSERT_NE(nullptr, button) << id;
        EXPECT_TRUE(WaitForPaint(Dialog()));
        m_sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        m_sim.MouseClick();
    }

protected:
    // Opens the dialog as the Help menu does, after the script's first timer; a dialog still
    // open after `boundMs` (a step that failed) is closed, so a failure never hangs the test.
    int RunDialog(UiScript& script, int boundMs)
    {
        int result = 0;
        wxTimer bound;
        bound.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            if (Update() && Update()->IsModal())
                Update()->EndModal(wxID_ABORT);
        });
        bound.StartOnce(boundMs);
        wxTheApp->CallAfter([&] { result = TevProgressDialog::ShowFor(nullptr); });
        EXPECT_TRUE(script.Run(boundMs)) << script.Failure();
        EXPECT_TRUE(PumpUntil([&] { return result != 0; }));
        return result;
    }

    std::string Opened() const { return Exists(m_opened) ? ReadFile(m_opened) : std::string(); }

    LocalHttpServer m_server;
    TempHome m_home;
    TempDir m_dir;
    std::unique_ptr<DomainOption> m_option;
    std::string m_opened;
    std::string m_savedPath;
    UpdateCheck::Limits m_savedLimits;

public:
    wxUIActionSimulator m_sim;
};

struct OutcomeCase {
    const char* name;
    LocalHttpServer::Reply reply;
    std::string first;
    const char* second;
    bool offersDownload;
    const char* screenshot;  // saved beside the test program when set
};

TEST_F(UpdateDialogTest, ShowsEachOutcomeAndOkOpensTheDownloadPage)
{
    const std::string version = ProductInfo::GetVersion().utf8_string();
    // Newer by number, although it sorts before this version as text.
    const std::string newer = NewerVersion(version);
    const std::string latest = "This version of Brivexa Folionix(" + version + ")";
    const OutcomeCase cases[] = {
        {"a newer version",
         {200, UpdateFile(newer), "", false},
         "A new version of Brivexa Folionix(" + newer + ") is available.",
         "Click Ok to open download page.",
         true,
         "update-dialog-newer.png"},
        {"the same version",
         {200, UpdateFile(version), "", false},
         latest,
         "is the latest version.",
         false,
         "update-dialog-latest.png"},
        {"an older version",
         {200, UpdateFile(OlderVersion(version)), "", false},
         latest,
         "is the latest version.",
         false,
         nullptr},
        {"no entry for the program",
         {200, "<products/>", "", false},
         "Update failed!Please check if the network is available.",
         "",
         false,
         "update-dialog-failed.png"},
        {"404", {404, "", "", false}, "Update failed!Please check if the network is available.", "", false, nullptr},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.Set("/folionix-update.xml", c.reply);
        const size_t requestsBefore = m_server.Requests().size();
        UiScript script;
        script
            .When(
                "the result", [] { return Update() && Update()->IsDone() && Dialog()->IsShownOnScreen(); },
                [&] {
                    const std::vector<wxStaticText*> lines = Lines();
                    ASSERT_EQ(2u, lines.size());
                    EXPECT_EQ(c.first, lines[0]->GetLabel().utf8_string());
                    EXPECT_EQ(std::string(c.second), lines[1]->GetLabel().utf8_string());
                    EXPECT_TRUE(lines[1]->IsShown());
                    EXPECT_FALSE(Gauge()->IsShown());
                    EXPECT_EQ(c.offersDownload, Child(ID_UPDATE_OK)->IsShown());
                    // Every text fits inside the dialog.
                    for (wxStaticText* line : lines)
                        EXPECT_LE(line->GetScreenRect().GetRight(), Dialog()->GetScreenRect().GetRight());
                    if (c.screenshot) {
                        // The result as the screen shows it: painted after the result arrived.
                        ASSERT_TRUE(WaitForPaint(Dialog()));
                        const wxImage shot = CaptureScreen(Dialog()->GetScreenRect());
                        ASSERT_TRUE(shot.IsOk());
                        EXPECT_TRUE(
                            shot.SaveFile(wxString::FromUTF8(SelfDir() + "/" + c.screenshot), wxBITMAP_TYPE_PNG));
                    }
                    Click(c.offersDownload ? ID_UPDATE_OK : ID_UPDATE_CANCEL);
                })
            .When(
                "closed", [] { return Dialog() == nullptr; }, [] {});
        // The dialog runs its own modal loop; the script's timers act inside it.
        EXPECT_EQ(wxID_OK, RunDialog(script, 10000));
        // One check per dialog, for the address the option file names.
        const std::vector<std::string> requests = m_server.Requests();
        ASSERT_EQ(requestsBefore + 1, requests.size());
        EXPECT_EQ("GET /folionix-update.xml HTTP/1.1", requests.back());
    }
    // Only the newer version's Ok opened a page: the download page.
    EXPECT_TRUE(PumpUntil([&] { return !Opened().empty(); }, 3000));
    Settle();
    EXPECT_EQ(std::string(kDownload) + "\n", Opened());
}

struct DismissCase {
    const char* name;
    std::function<void(UpdateDialogTest&)> dismiss;
};

// A server that accepts and never answers: Cancel, Escape and the close box each end the
// check at once. The transfer's own bound is the program's 30 s, so a worker that ends
// within seconds was stopped, not timed out.
TEST_F(UpdateDialogTest, CancelEscapeAndTheCloseBoxEndTheCheckAtOnce)
{
    m_server.Set("/folionix-update.xml", {200, "", "", true});
    UpdateCheck::SetLimits(UpdateCheck::Limits{});
    const DismissCase cases[] = {
        {"Cancel", [](UpdateDialogTest& test) { test.Click(ID_UPDATE_CANCEL); }},
        {"Escape", [](UpdateDialogTest& test) { test.m_sim.Char(WXK_ESCAPE); }},
        // The close box: a close request that may be refused.
        {"the close box", [](UpdateDialogTest&) { Dialog()->Close(); }},
    };
    for (const DismissCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t requestsBefore = m_server.Requests().size();
        auto dismissed = std::chrono::steady_clock::now();
        UiScript script;
        script
            .When(
                "waiting for the server",
                [&] { return Update() && Dialog()->IsShownOnScreen() && m_server.Requests().size() > requestsBefore; },
                [&] {
                    EXPECT_EQ("Connecting server", Lines()[0]->GetLabel());
                    EXPECT_FALSE(Update()->IsDone());
                    dismissed = std::chrono::steady_clock::now();
                    c.dismiss(*this);
                },
                10000)
            .When(
                "closed", [] { return Dialog() == nullptr; }, [] {}, 1000);
        EXPECT_EQ(wxID_OK, RunDialog(script, 20000));
        EXPECT_TRUE(UpdateCheck::Workers().WaitUntilIdle(dismissed + std::chrono::seconds(5)))
            << "the transfer was not stopped";
    }
    EXPECT_EQ("", Opened());
}

// The result of a check its asker stopped never arrives, not even at a later update dialog
// (the same window id) that is waiting for a result of its own.
TEST_F(UpdateDialogTest, AStoppedCheckHandsOverNothing)
{
    m_server.Set("/folionix-update.xml", {200, UpdateFile("2.1.27"), "", false});
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "not stopped");
        auto* window = new wxFrame(nullptr, ID_UPDATE_DIALOG, "update");
        {
            EventCounter results(window, EVT_UPDATE_RESULT);
            auto stopped = std::make_shared<std::atomic<bool>>(false);
            static wxString process = "process";
            ASSERT_TRUE(UpdateCheck::Start(&process, stopped));
            // The check is over and its result waits for the GUI thread; the asker stops it.
            ASSERT_TRUE(
                UpdateCheck::Workers().WaitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
            if (stop)
                stopped->store(true);
            Settle();
            EXPECT_EQ(stop ? 0 : 1, results.Count());
        }
        DestroyAndWait(window);
    }
}

}  // namespace

// The skinned dialogs on a virtual screen: the proxy settings and the About box with the
// program's theme, their buttons, link and drag bands driven with the real pointer, a
// missing theme, and a picture of each dialog for a person to look at.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "AboutDialog.h"
#include "AppGlobals.h"
#include "DomainConfig.h"
#include "DomainOption.h"
#include "DialogTestSupport.h"
#include "GaOptionDialog.h"
#include "GuiTestSupport.h"
#include "ImageUtil.h"
#include "MyStaticText.h"
#include "ProductInfo.h"
#include "ScreenCapture.h"
#include "SettingProxy.h"
#include "TestSupport.h"
#include "UiScript.h"
#include "VoButton.h"
#include "VoHyperlinkCtrl.h"
#include "VoTitleLabel.h"
#include "WindowIds.h"

namespace {

// The address the About link must carry, and the line the recording script writes once per click.
const char* const kSupportUrl = "https://www.example.com/folionix/support.html";

// The dialog open in its modal loop, if any.
wxDialog* ModalDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

wxTextCtrl* Field(wxWindow* dialog, const char* name)
{
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(name));
    EXPECT_NE(nullptr, field) << name;
    return field;
}

// Each test gets the staged default theme and config and options stored in a temporary home,
// published through the globals. The pointer starts at (5, 5), away from dialogs placed at (60,
// 60), so no control begins in a hover state. TearDown clears the globals and the theme path.
class SkinnedDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImageUtil::SetThemeArchivePath(wxString::FromUTF8(testsupport::StageDir() + "/Themes/default.zip"));
        m_config = std::make_unique<DomainConfig>(wxString::FromUTF8(m_home.path() + "/settings.cfg"));
        TheDomainConfig = m_config.get();
        m_options = std::make_unique<DomainOption>(wxString::FromUTF8(testsupport::StageDir() + "/option.cfg"),
                                                   wxString::FromUTF8(testsupport::StageDir() + "/page.xml"),
                                                   wxString::FromUTF8(m_home.path() + "/page.xml"));
        m_options->Load();
        TheDomainOption = m_options.get();
        testsupport::MoveMouse(m_sim, wxPoint(5, 5));
    }
    void TearDown() override
    {
        TheDomainConfig = nullptr;
        TheDomainOption = nullptr;
        ImageUtil::SetThemeArchivePath(wxString());
    }

    // The skin bitmap stays in m_skin for the fixture's lifetime, which is longer than the dialog
    // the test owns. The drag height is set before Create, and Move places the dialog again after
    // Create.
    std::unique_ptr<SettingProxy> MakeProxy()
    {
        m_skin.reset(ImageUtil::CreateThemeBitmap("image/base/settingdialog.png", wxBITMAP_TYPE_PNG));
        auto dialog = std::make_unique<SettingProxy>();
        dialog->SetDragHeight(30);
        EXPECT_TRUE(dialog->Create(m_skin.get(), nullptr, ID_PROXY_DIALOG, "Proxy Settings", wxPoint(60, 60)));
        dialog->Move(60, 60);
        return dialog;
    }

    // Each of the four bitmaps is read from the current theme archive. The dialog comes back as a
    // raw pointer, and callers end it with Destroy.
    static AboutDialog* MakeAbout()
    {
        auto theme = [](const char* entry) { return ImageUtil::CreateThemeBitmap(entry, wxBITMAP_TYPE_PNG); };
        return new AboutDialog(theme("image/base/background.png"), theme("image/base/close-normal.png"),
                               theme("image/base/close-current.png"), theme("image/base/close-pressed.png"), nullptr,
                               ID_ABOUT_DIALOG, "About", wxPoint(60, 60));
    }

    // Turns a client point of window into screen coordinates, because the simulator moves the real
    // pointer.
    void ClickAt(wxWindow* window, const wxPoint& point)
    {
        testsupport::MoveMouse(m_sim, window->ClientToScreen(point));
        testsupport::ClickLeft(m_sim);
    }

    // Presses at `grab` (client point of `window`), drags by (20, 15), releases; answers
    // how far `dialog` moved, once it has moved by `expected` or everything has settled.
    wxPoint Drag(wxWindow* dialog, wxWindow* window, const wxPoint& grab, const wxPoint& expected)
    {
        // When expected is (0, 0), PumpUntil is satisfied at once, so Settle is what gives a late
        // move the chance to show in the answer. The press is followed by two moves, (10, 8) and
        // then (20, 15), so the dialog receives motion in steps before the release.
        const wxPoint before = dialog->GetPosition();
        const wxPoint start = window->ClientToScreen(grab);
        testsupport::MoveMouse(m_sim, start);
        testsupport::PressLeft(m_sim);
        testsupport::MoveMouse(m_sim, start + wxPoint(10, 8));
        testsupport::MoveMouse(m_sim, start + wxPoint(20, 15));
        testsupport::ReleaseLeft(m_sim);
        testsupport::PumpUntil([&] { return dialog->GetPosition() == before + expected; }, 3000);
        testsupport::Settle();
        return dialog->GetPosition() - before;
    }

    // The dialog as the screen shows it, written where a person can look at it.
    wxImage Picture(wxWindow* dialog, const std::string& name)
    {
        // Placed again once shown: GTK may put a window elsewhere than asked before it maps.
        dialog->Move(80, 80);
        testsupport::Settle();
        EXPECT_TRUE(testsupport::WaitForPaint(dialog));
        wxImage shot = testsupport::CaptureScreen(wxRect(dialog->GetScreenPosition(), dialog->GetSize()));
        testsupport::MakeDirs(testsupport::SelfDir() + "/screenshots");
        shot.SaveFile(wxString::FromUTF8(testsupport::SelfDir() + "/screenshots/" + name + ".png"), wxBITMAP_TYPE_PNG);
        return shot;
    }

    testsupport::TempHome m_home;
    std::unique_ptr<DomainConfig> m_config;
    std::unique_ptr<DomainOption> m_options;
    std::unique_ptr<wxBitmap> m_skin;
    wxUIActionSimulator m_sim;
};

}  // namespace

// OK stores all four fields, with the type left at HTTP. Each later opening shows only address and
// port, with user and password blank.
TEST_F(SkinnedDialogTest, ProxyOkStoresTheFieldsAndReopensWithoutUserAndPassword)
{
    wxTEST_DIALOG(OpenProxySettings(nullptr), WithDialog<SettingProxy>(
                                                  [](SettingProxy* dialog) {
                                                      EXPECT_EQ(ID_PROXY_DIALOG, dialog->GetId());
                                                      EXPECT_EQ("Proxy Settings", dialog->GetTitle());
                                                      EXPECT_EQ(30, dialog->GetDragHeight());
                                                      auto* type = dynamic_cast<wxChoice*>(dialog->FindWindow("type"));
                                                      ASSERT_NE(nullptr, type);
                                                      EXPECT_EQ("HTTP", type->GetStringSelection());
                                                      EXPECT_TRUE(Field(dialog, "password")->HasFlag(wxTE_PASSWORD));
                                                      Field(dialog, "address")->SetValue("proxy.example");
                                                      Field(dialog, "port")->SetValue("3128");
                                                      Field(dialog, "user")->SetValue("ann");
                                                      Field(dialog, "password")->SetValue("secret");
                                                      Press(dialog, ID_PROXY_OK);
                                                  },
                                                  ID_PROXY_DIALOG));
    ProxyRecord stored = TheDomainConfig->GetProxy();
    EXPECT_EQ("proxy.example", stored.address);
    EXPECT_EQ("3128", stored.port);
    EXPECT_EQ("ann", stored.user);
    EXPECT_EQ("secret", stored.password);

    // Cancel leaves the stored user "ann". OK stores the blank fields, so the user becomes empty.
    // The address survives both.
    struct Case {
        const char* name;
        int button;
        const char* user;  // what the user name holds after the step
    };
    // Reopened, only address and port come back; Cancel keeps the record, OK stores the
    // empty user name and password.
    const Case cases[] = {{"cancel", ID_PROXY_CANCEL, "ann"}, {"ok", ID_PROXY_OK, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxTEST_DIALOG(OpenProxySettings(nullptr), WithDialog<SettingProxy>(
                                                      [&](SettingProxy* dialog) {
                                                          EXPECT_EQ("proxy.example",
                                                                    Field(dialog, "address")->GetValue());
                                                          EXPECT_EQ("3128", Field(dialog, "port")->GetValue());
                                                          EXPECT_EQ("", Field(dialog, "user")->GetValue());
                                                          EXPECT_EQ("", Field(dialog, "password")->GetValue());
                                                          Press(dialog, c.button);
                                                      },
                                                      0));
        stored = TheDomainConfig->GetProxy();
        EXPECT_EQ("proxy.example", stored.address);
        EXPECT_EQ(c.user, stored.user);
    }
}

// Positions are checked against the 360 by 280 skin, with buttons measured from the right edge: OK
// at 360 - 40 - 128 = 192 and Cancel at 276, both at y 235. The title is at least 100 wide, or
// wider to fit its bold text.
TEST_F(SkinnedDialogTest, ProxyPartsStandWhereTheSkinHasRoomForThem)
{
    std::unique_ptr<SettingProxy> dialog = MakeProxy();
    EXPECT_EQ(wxSize(360, 280), dialog->GetSize());
    MyStaticText* title = dialog->GetTitleText();
    EXPECT_EQ(wxPoint(10, 3), title->GetPosition());
    EXPECT_EQ(23, title->GetSize().y);
    int textWidth = 0;
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    title->GetTextExtent("Proxy Settings", &textWidth, nullptr, nullptr, nullptr, &bold);
    EXPECT_EQ(std::max(100, textWidth), title->GetSize().x);
    EXPECT_EQ(wxPoint(360 - 8 - 44, 2), dialog->FindWindow(ID_DIALOG_CLOSE)->GetPosition());
    EXPECT_EQ(wxPoint(360 - 40 - 2 * 64, 200 + 35), dialog->FindWindow(ID_PROXY_OK)->GetPosition());
    EXPECT_EQ(wxPoint(360 - 20 - 64, 235), dialog->FindWindow(ID_PROXY_CANCEL)->GetPosition());
    const char* const fields[] = {"type", "address", "port", "user", "password"};
    // Every label sits at x 60 and fits its text. labelRight is the right edge of the last label
    // seen, plus one.
    int labelRight = 0;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* label = dynamic_cast<MyStaticText*>(child); label && label != dialog->GetTitleText()) {
            EXPECT_EQ(60, label->GetPosition().x);
            EXPECT_GE(label->GetSize().x, 80);
            // The label shows its whole text.
            EXPECT_GE(label->GetSize().x, label->GetTextExtent(label->GetText()).x) << label->GetText();
            labelRight = label->GetRect().GetRight() + 1;
        }
    // Rows are 40 apart, starting at y 40. Each field starts 5 past labelRight, is 150 wide, and
    // must end inside its row: the password row starts at 200 and may reach 239 at most.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(fields[row]);
        wxWindow* field = dialog->FindWindow(fields[row]);
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(wxPoint(labelRight + 5, 40 + 40 * row), field->GetPosition());
        EXPECT_EQ(150, field->GetSize().x);
        EXPECT_GE(field->GetSize().y, field->GetBestSize().y);
        EXPECT_LE(field->GetRect().GetBottom(), 40 + 40 * row + 39) << "runs into the next row";
    }
}

// Each static text is centred with x = (420 - w) / 2, so a text 300 wide sits at 60. The panel
// holds exactly two static texts: the product name followed by the version, then a line containing
// the product name. The link is centred at y 160.
TEST_F(SkinnedDialogTest, AboutShowsNameOwnerAndCentredLink)
{
    wxWeakRef<AboutDialog> about(MakeAbout());
    ASSERT_TRUE(about);
    const int width = about->GetSize().x;
    EXPECT_EQ(wxSize(420, 280), about->GetSize());
    EXPECT_EQ(ID_ABOUT_DIALOG, about->GetId());
    std::vector<std::string> texts;
    for (wxWindow* child : about->GetPanel()->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            texts.push_back(text->GetLabel().utf8_string());
            EXPECT_EQ((width - text->GetSize().x) / 2, text->GetPosition().x) << texts.back();
            EXPECT_GE(text->GetSize().x, text->GetTextExtent(text->GetLabel()).x) << texts.back();
        }
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("Brivexa Folionix " + ProductInfo::GetVersion().utf8_string(), texts[0]);
    EXPECT_NE(std::string::npos, texts[1].find("Brivexa")) << texts[1];
    VoHyperlinkCtrl* link = about->GetLink();
    EXPECT_EQ("Product Support Page", link->GetLabel());
    EXPECT_EQ(kSupportUrl, link->GetAddress());
    EXPECT_EQ(wxPoint((width - link->GetSize().x) / 2, 160), link->GetPosition());
    EXPECT_GE(link->GetSize().x, link->GetTextExtent("Product Support Page").x);
    EXPECT_EQ(wxPoint(340, 240), about->FindWindow(ID_ABOUT_OK)->GetPosition());
    EXPECT_EQ(wxPoint(420 - 12 - 44, 5), about->GetCloseButton()->GetPosition());
    EXPECT_EQ(wxPoint(10, 5), about->GetTitleLabel()->GetPosition());
    about->Destroy();
}

// Both the OK button and the round close button make ShowModal return ID_ROUND_CLOSE. CallAfter
// delays the click until the modal loop is running; clicked any earlier, it would have no dialog
// to reach.
TEST_F(SkinnedDialogTest, AboutOkAndCloseEndTheModalLoopWith101)
{
    for (int id : {ID_ABOUT_OK, ID_ROUND_CLOSE}) {
        SCOPED_TRACE(id);
        AboutDialog* about = MakeAbout();
        about->CallAfter([&, about] {
            testsupport::WaitForPaint(about);
            wxWindow* button = about->FindWindow(id);
            ClickAt(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
        });
        EXPECT_EQ(ID_ROUND_CLOSE, about->ShowModal());
        about->Destroy();
        testsupport::Settle();
    }
}

// Escape, pressed while a field holds what was typed into it, ends each dialog the Help and
// Settings menus open as its Cancel or close box does: nothing is stored.
TEST_F(SkinnedDialogTest, EscapeEndsEachDialogAndStoresNothing)
{
    TheDomainConfig->SetProxy({"proxy.example", "3128", "", ""});
    const std::string page = testsupport::ReadFile(m_home.path() + "/page.xml");
    const struct {
        const char* name;
        std::function<void()> open;  // as the menu opens it: returns once the dialog has ended
        const char* field;           // typed into before Escape; null for none
    } cases[] = {
        {"Preference", [] { ShowOptionDialog(nullptr); }, "author"},
        {"Proxy Settings", [] { OpenProxySettings(nullptr); }, "address"},
        {"About", [] { OpenAboutBox(nullptr); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ended = false;
        bool endedByTest = false;
        // Each open call blocks in its modal loop, so it runs from CallAfter and sets ended only
        // once the dialog has finished.
        wxTheApp->CallAfter([&] {
            c.open();
            ended = true;
        });
        // A dialog Escape did not end is ended here, so that a failure cannot hang the test.
        wxTimer bound;
        // After 15 seconds, any dialog still modal is ended with wxID_ABORT and endedByTest is
        // set, so a dialog that ignored Escape fails the test instead of hanging it. The timer
        // belongs to one pass of the loop and is gone before the next case.
        bound.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (wxDialog* dialog = ModalDialog()) {
                endedByTest = true;
                dialog->EndModal(wxID_ABORT);
            }
        });
        bound.StartOnce(15000);
        wxTextCtrl* field = nullptr;
        testsupport::UiScript script;
        // The steps are waited for in order. Once the dialog is painted, the field, or the dialog
        // when there is no field, takes the focus. With the focus in place, the field's text is
        // replaced by "typed". With that text showing, Escape is pressed. Last comes the wait for
        // open to return. For About, "typed" holds at once.
        script
            .When(
                "shown",
                [] {
                    wxDialog* dialog = ModalDialog();
                    return dialog && dialog->IsShownOnScreen();
                },
                [&] {
                    wxDialog* dialog = ModalDialog();
                    EXPECT_TRUE(testsupport::WaitForPaint(dialog));
                    field = c.field ? Field(dialog, c.field) : nullptr;
                    if (field)
                        field->SetFocus();
                    else
                        dialog->SetFocus();
                })
            .When(
                "the focus inside",
                [&] {
                    wxWindow* focus = wxWindow::FindFocus();
                    return focus && (field ? focus == field : wxGetTopLevelParent(focus) == ModalDialog());
                },
                [&] {
                    if (field) {
                        field->SelectAll();
                        m_sim.Text("typed");
                    }
                })
            .When(
                "typed", [&] { return !field || field->GetValue() == "typed"; }, [&] { m_sim.Char(WXK_ESCAPE); })
            .When(
                "ended", [&] { return ended; }, [] {});
        // When the script fails, Failure names the step that never came true.
        EXPECT_TRUE(script.Run(20000)) << script.Failure();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return ended; }, 20000));
        EXPECT_FALSE(endedByTest);
    }
    // Escape stored nothing: the page file is byte-for-byte the same, the author is still empty,
    // and the proxy keeps its address.
    EXPECT_EQ(page, testsupport::ReadFile(m_home.path() + "/page.xml"));
    EXPECT_EQ("", TheDomainOption->GetPageOption().author);
    EXPECT_EQ("proxy.example", TheDomainConfig->GetProxy().address);
}

// A script named xdg-open appends its first argument to opened.txt. Its folder goes first in PATH,
// so a lookup of xdg-open through PATH finds it before any other.
TEST_F(SkinnedDialogTest, TheLinkOpensTheSupportPageWithAHandCursor)
{
    // xdg-open stand-in: records the address it is asked to open.
    testsupport::TempDir bin;
    const std::string record = bin / "opened.txt";
    testsupport::WriteFile(bin / "xdg-open",
                           "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + testsupport::ShellQuote(record) + "\n");
    testsupport::RunCommand("chmod +x " + testsupport::ShellQuote(bin / "xdg-open"));
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path() + ":" + path).c_str(), 1);

    AboutDialog* about = MakeAbout();
    about->Show();
    ASSERT_TRUE(testsupport::WaitForPaint(about));
    VoHyperlinkCtrl* link = about->GetLink();
    testsupport::MoveMouse(m_sim, link->ClientToScreen(wxPoint(5, link->GetSize().y / 2)));
    // A valid cursor on the link counts as the hand cursor. It must appear while the pointer is
    // over the link, and go once the pointer leaves.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return link->GetCursor().IsOk(); }, 2000));
    // After click n, the record holds n copies of the address, one line each, so each click opens
    // the page exactly once.
    for (int click = 1; click <= 2; ++click) {
        testsupport::ClickLeft(m_sim);
        std::string expected;
        for (int i = 0; i < click; ++i)
            expected += std::string(kSupportUrl) + "\n";
        EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::ReadFile(record) == expected; }, 3000))
            << testsupport::ReadFile(record);
    }
    testsupport::MoveMouse(m_sim, wxPoint(5, 5));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !link->GetCursor().IsOk(); }, 2000));
    setenv("PATH", path.c_str(), 1);
    about->Destroy();
}

// The proxy's drag band is 30 high, so grabs at rows 0 and 30 drag and row 31 does not. The About
// panel band ends at row 25. Both title controls drag their dialog as well.
TEST_F(SkinnedDialogTest, DragBandsEndWhereTheyShould)
{
    std::unique_ptr<SettingProxy> proxy = MakeProxy();
    AboutDialog* about = MakeAbout();
    struct Case {
        const char* name;
        wxWindow* dialog;
        wxWindow* pressed;  // what the pointer presses on
        wxPoint grab;
        bool drags;
    };
    const Case cases[] = {
        {"proxy, last band row", proxy.get(), proxy.get(), wxPoint(150, 30), true},
        {"proxy, one row below", proxy.get(), proxy.get(), wxPoint(150, 31), false},
        {"proxy, top row", proxy.get(), proxy.get(), wxPoint(150, 0), true},
        {"about panel, last band row", about, about->GetPanel(), wxPoint(200, 25), true},
        {"about panel, one row below", about, about->GetPanel(), wxPoint(200, 26), false},
        {"about title", about, about->GetTitleLabel(), wxPoint(3, 3), true},
        {"proxy title", proxy.get(), proxy->GetTitleText(), wxPoint(80, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed again each time, because an earlier case may have moved the dialog by (20, 15).
        // Raise keeps the other shown dialog from taking the press.
        c.dialog->Move(60, 60);
        c.dialog->Show();
        ASSERT_TRUE(testsupport::WaitForPaint(c.dialog));
        c.dialog->Raise();
        testsupport::Settle();
        const wxPoint expected = c.drags ? wxPoint(20, 15) : wxPoint(0, 0);
        EXPECT_EQ(expected, Drag(c.dialog, c.pressed, c.grab, expected));
        // A drag, or a press that did not drag, must release the mouse capture.
        EXPECT_FALSE(c.dialog->HasCapture());
        c.dialog->Hide();
    }
    about->Destroy();
}

// With the theme archive missing, both dialogs still build their buttons. About is answered with
// ID_ROUND_CLOSE and the proxy dialog with 0.
TEST_F(SkinnedDialogTest, AMissingThemeStillOpensEveryDialog)
{
    ImageUtil::SetThemeArchivePath(wxString::FromUTF8(m_home.path() + "/no-such-theme.zip"));
    wxTEST_DIALOG(
        {
            OpenAboutBox(nullptr);
            OpenProxySettings(nullptr);
        },
        WithDialog<AboutDialog>([](AboutDialog* dialog) { EXPECT_NE(nullptr, dialog->GetCloseButton()); },
                                ID_ROUND_CLOSE),
        WithDialog<SettingProxy>([](SettingProxy* dialog) { EXPECT_NE(nullptr, dialog->FindWindow(ID_PROXY_OK)); }, 0));
}

TEST_F(SkinnedDialogTest, PicturesOfTheDialogs)
{
    std::unique_ptr<SettingProxy> proxy = MakeProxy();
    proxy->Show();
    const wxImage proxyShot = Picture(proxy.get(), "proxy");
    proxy->Hide();

    AboutDialog* about = MakeAbout();
    about->Show();
    const wxImage aboutShot = Picture(about, "about");
    // The title stays above the panel that covers the dialog: white text on the header.
    const wxRect title = about->GetTitleLabel()->GetRect();
    // Counts pixels inside the title's rectangle whose three channels are all above 230. More than
    // 10 such pixels means the title text is drawn above the panel.
    int white = 0;
    for (int y = title.y; y < title.GetBottom(); ++y)
        for (int x = title.x; x < title.GetRight(); ++x)
            if (aboutShot.GetRed(x, y) > 230 && aboutShot.GetGreen(x, y) > 230 && aboutShot.GetBlue(x, y) > 230)
                ++white;
    EXPECT_GT(white, 10) << "no title text on the header";
    about->Destroy();

    // The options dialog is created modeless on the stack and only shown, so it can be captured
    // without a modal loop.
    GaOptionDialog options;
    ASSERT_TRUE(options.Create(nullptr, wxID_ANY, "Preference", wxPoint(60, 60)));
    options.Show();
    Picture(&options, "preference");
    options.Hide();
}

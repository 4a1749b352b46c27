// The skinned menu bar driven with the real pointer and keyboard: where its buttons sit,
// which menu is open and which button looks pressed while the pointer slides along the bar,
// and what a click does after a menu was closed.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#include "MenuPopup.h"
#include "ScreenCapture.h"
#include "UiScript.h"
#include "VoMenuBar.h"
#include "VoMenuButton.h"

namespace {

// These colours are far apart, so Shows, with its tolerance of 7 per channel, cannot confuse them.
const wxColour kBarGrey(60, 60, 60);
const wxColour kNormalBlue(0, 0, 200);
const wxColour kPressedGreen(0, 170, 0);
const int kFile = 200, kEdit = 201, kHelp = 202;

wxBitmap* Solid(const wxSize& size, const wxColour& colour)
{
    auto* bitmap = new wxBitmap(size, 24);
    wxMemoryDC dc(*bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // The bitmap is deselected from the DC before it is returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxMenu* MakeMenu(int firstId)
{
    auto* menu = new wxMenu;
    menu->Append(firstId, "First");
    menu->Append(firstId + 1, "Second");
    return menu;
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "menus", wxPoint(50, 50), wxSize(400, 200), wxBORDER_NONE);
        auto* panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
        m_bar = new VoMenuBar;
        m_bar->Init();
        m_bar->SetBitmap(Solid(wxSize(300, 24), kBarGrey));
        ASSERT_TRUE(m_bar->Create(panel, 2002, wxPoint(0, 0)));
        // Button widths grow 40, 42, 45 for File, Edit and Help, so each button has its own size.
        int width = 40;
        for (int id : {kFile, kEdit, kHelp}) {
            m_bar->AddMenu(id, MakeMenu(id * 10), Solid(wxSize(width, 20), kNormalBlue),
                           Solid(wxSize(width, 20), kPressedGreen));
            width += id == kFile ? 2 : 3;
        }
        // Records every menu command that reaches the bar.
        m_bar->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { m_chosen.push_back(event.GetId()); });
        ASSERT_TRUE(testsupport::ShowAndWait(m_frame));
        // The pointer is parked far from the bar so no button starts out hovered.
        testsupport::MoveMouse(m_sim, wxPoint(700, 700));
    }

    void TearDown() override { testsupport::DestroyAndWait(m_frame); }

    // Buttons are found by their menu id as window id; dynamic_cast gives null for any other kind
    // of window.
    VoMenuButton* Button(int id) const { return dynamic_cast<VoMenuButton*>(m_bar->FindWindow(id)); }
    wxPoint Centre(int id) const
    {
        // The point 10 px down the 20 px button, halfway across, in screen coordinates.
        return Button(id)->GetScreenRect().GetPosition() + wxPoint(Button(id)->GetSize().x / 2, 10);
    }
    // Only this button's menu is on the screen, and the bar says so.
    bool OnlyOpen(int id) const
    {
        // Both the bar's reported open id and each menu's real visibility must agree. NoneOpen
        // passes -1, which matches no button, so every menu must be hidden.
        if (m_bar->GetOpenMenuId() != id)
            return false;
        for (int each : {kFile, kEdit, kHelp})
            if (platform::IsMenuShown(Button(each)->GetMenu()) != (each == id))
                return false;
        return true;
    }
    bool NoneOpen() const { return OnlyOpen(-1); }

    // The colour the screen shows in the middle of a button.
    bool Shows(int id, const wxColour& colour) const
    {
        // One screen pixel at the button's centre, each channel within 7 of the expected colour.
        const wxImage shot = testsupport::CaptureScreen(wxRect(Centre(id), wxSize(1, 1)));
        return shot.IsOk() && std::abs(shot.GetRed(0, 0) - colour.Red()) < 8 &&
               std::abs(shot.GetGreen(0, 0) - colour.Green()) < 8 && std::abs(shot.GetBlue(0, 0) - colour.Blue()) < 8;
    }

    void ClickOn(int id)
    {
        m_sim.MouseMove(Centre(id));
        m_sim.MouseClick();
    }

    wxFrame* m_frame = nullptr;
    VoMenuBar* m_bar = nullptr;
    std::vector<int> m_chosen;
    wxUIActionSimulator m_sim;
};

TEST_F(MenuBarTest, ButtonsSitFromX8FivePixelsApart)
{
    // Buttons start at x 8 with a 5 px gap: 8+40+5 = 53 for Edit, then 53+42+5 = 100 for Help.
    const int expected[] = {8, 53, 100};
    int i = 0;
    for (int id : {kFile, kEdit, kHelp}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(wxPoint(expected[i++], 2), Button(id)->GetPosition());
        EXPECT_EQ(20, Button(id)->GetSize().y);
    }
    // The bar takes the size of its 300x24 bitmap.
    EXPECT_EQ(wxSize(300, 24), m_bar->GetSize());
}

TEST_F(MenuBarTest, SlidingAlongTheBarSwitchesMenusAndEscapeCloses)
{
    testsupport::UiScript script;
    script.Do("click File", [&] { ClickOn(kFile); })
        .When(
            "File open, pressed", [&] { return OnlyOpen(kFile) && Shows(kFile, kPressedGreen); },
            [&] {
                // Away from the button and back: the open menu's button keeps its look.
                m_sim.MouseMove(Centre(kFile) + wxPoint(0, 60));
            })
        .When(
            "File still pressed", [&] { return OnlyOpen(kFile) && Shows(kFile, kPressedGreen); },
            [&] { m_sim.MouseMove(Centre(kEdit)); })
        .When(
            "Edit open instead",
            [&] { return OnlyOpen(kEdit) && Shows(kEdit, kPressedGreen) && Shows(kFile, kNormalBlue); },
            [&] { m_sim.Char(WXK_ESCAPE); })
        .When(
            "closed", [&] { return NoneOpen(); }, [&] { ClickOn(kFile); })
        .When(
            "File open", [&] { return OnlyOpen(kFile); }, [&] { m_sim.MouseMove(Centre(kEdit)); })
        .When(
            "Edit open", [&] { return OnlyOpen(kEdit); }, [&] { m_sim.MouseMove(Centre(kHelp)); })
        .When(
            "Help open", [&] { return OnlyOpen(kHelp) && Shows(kEdit, kNormalBlue); },
            [&] { m_sim.MouseMove(Centre(kEdit)); })
        .When(
            "Edit open again", [&] { return OnlyOpen(kEdit) && Shows(kHelp, kNormalBlue); },
            [&] { m_sim.Char(WXK_ESCAPE); })
        .When(
            "all closed", [&] { return NoneOpen(); }, [&] { m_sim.MouseMove(700, 700); })
        .When(
            "no button pressed", [&] { return Shows(kEdit, kNormalBlue); }, [] {});
    // Nothing was chosen, and every button is back to state 0 with hover tracking on.
    EXPECT_TRUE(script.Run()) << script.Failure();
    EXPECT_TRUE(m_chosen.empty());
    for (int id : {kFile, kEdit, kHelp}) {
        EXPECT_EQ(0, Button(id)->GetState()) << id;
        EXPECT_TRUE(Button(id)->IsHoverTracking()) << id;
    }
}

TEST_F(MenuBarTest, MenuClosedOnItsOwnButtonOpensAgainWithOneClick)
{
    int opened = 0;
    // Skip lets the bar still handle the open while the test counts it.
    m_bar->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        ++opened;
    });
    testsupport::UiScript script;
    script.Do("click File", [&] { ClickOn(kFile); })
        .When(
            "File open", [&] { return OnlyOpen(kFile); }, [&] { m_sim.MouseClick(); })
        .When(
            "closed by its button", [&] { return NoneOpen(); }, [&] { ClickOn(kFile); })
        .When(
            "one click opens it again", [&] { return OnlyOpen(kFile); }, [&] { m_sim.Char(WXK_ESCAPE); })
        .When(
            "closed", [&] { return NoneOpen(); }, [] {});
    EXPECT_TRUE(script.Run()) << script.Failure();
    // Closing File by clicking its own button is no open, so the one later click makes the second
    // open.
    EXPECT_EQ(2, opened);
}

TEST_F(MenuBarTest, ChosenItemReachesTheBarAndTheNextClickOpensAMenu)
{
    testsupport::UiScript script;
    script.Do("click Edit", [&] { ClickOn(kEdit); })
        .When(
            "Edit open", [&] { return OnlyOpen(kEdit); },
            [&] {
                // Down, Down, Return lands on Edit's second item, id 201*10+1 = 2011.
                m_sim.Char(WXK_DOWN);
                m_sim.Char(WXK_DOWN);
                m_sim.Char(WXK_RETURN);
            })
        .When(
            "item chosen", [&] { return NoneOpen() && !m_chosen.empty(); }, [&] { ClickOn(kHelp); })
        .When(
            "Help open", [&] { return OnlyOpen(kHelp); }, [&] { m_sim.Char(WXK_ESCAPE); })
        .When(
            "closed", [&] { return NoneOpen(); }, [] {});
    EXPECT_TRUE(script.Run()) << script.Failure();
    EXPECT_EQ(std::vector<int>{kEdit * 10 + 1}, m_chosen);
}

TEST_F(MenuBarTest, DisabledButtonOpensNothingAndShowsItsPictures)
{
    // Edit gets a red disabled picture. Help has none and is expected to keep showing its normal
    // blue.
    Button(kEdit)->SetBitmap(VoMenuButton::DisabledSlot, Solid(wxSize(42, 20), *wxRED));
    Button(kEdit)->Disable();
    Button(kHelp)->Disable();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Shows(kEdit, *wxRED) && Shows(kHelp, kNormalBlue); }, 3000));
    // A click on a disabled button, then one on File: only File's menu opens.
    testsupport::UiScript script;
    // The click on the disabled Help must open nothing, so only the later click on File opens a
    // menu.
    script.Do("click Help", [&] { ClickOn(kHelp); })
        .Do("click File", [&] { ClickOn(kFile); })
        .When(
            "File open", [&] { return OnlyOpen(kFile); }, [&] { m_sim.MouseMove(Centre(kHelp)); })
        .Do("pointer on the disabled Help", [&] { m_sim.MouseMove(Centre(kHelp) + wxPoint(0, 1)); })
        .When(
            "File stays open", [&] { return OnlyOpen(kFile); }, [&] { m_sim.Char(WXK_ESCAPE); })
        .When(
            "closed", [&] { return NoneOpen(); }, [] {});
    EXPECT_TRUE(script.Run()) << script.Failure();
}

}  // namespace

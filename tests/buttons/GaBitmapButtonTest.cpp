// The image push button driven with the real pointer: how many clicks each gesture gives,
// and which picture the button shows afterwards.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "GaBitmapButton.h"
#include "GuiTestSupport.h"

using namespace buttontest;

namespace {

const wxSize ButtonSize(60, 40);
const wxPoint ButtonPos(30, 30);
const wxColour NormalBlue(0, 0, 200);
const wxColour PressedGreen(0, 160, 0);
const wxColour CurrentYellow(230, 230, 0);
const wxColour DisabledBrown(120, 60, 0);
const wxColour SkinOrange(250, 150, 50);
const wxColour PlainCyan(0, 200, 200);
// The pictures leave a margin this wide masked out, so the background shows there.
const int Margin = 4;
const wxPoint Inside(ButtonSize.x / 2, ButtonSize.y / 2);
const wxPoint InMargin(2, ButtonSize.y / 2);

class GaBitmapButtonTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_button = MakeButton(true);
        m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (event.GetId() == 101)
                ++m_clicks;
            m_clickSource = event.GetEventObject();
        });
    }

    GaBitmapButton* MakeButton(bool withCurrent)
    {
        auto* button = new GaBitmapButton(m_panel, 101, ButtonPos, ButtonSize, wxBORDER_NONE);
        button->SetNormalBitmap(NewSolidBitmap(ButtonSize, NormalBlue, Margin))
            ->SetPressedBitmap(NewSolidBitmap(ButtonSize, PressedGreen, Margin));
        if (withCurrent)
            button->SetCurrentBitmap(NewSolidBitmap(ButtonSize, CurrentYellow, Margin));
        button->SetBackground(SolidBitmap(ButtonSize, SkinOrange));
        return button;
    }

    wxColour Shown(const wxPoint& at = Inside) { return PixelAt(m_button, at); }

    void ExpectShown(const wxColour& expected, const char* what, const wxPoint& at = Inside)
    {
        wxColour shown = Shown(at);
        EXPECT_TRUE(SameColour(shown, expected))
            << what << ": shows " << Describe(shown) << ", expected " << Describe(expected);
    }

    wxPoint Outside() const { return wxPoint(ButtonSize.x + 40, ButtonSize.y / 2); }

    GaBitmapButton* m_button = nullptr;
    int m_clicks = 0;
    wxObject* m_clickSource = nullptr;
};

}  // namespace

struct Gesture {
    const char* name;
    std::function<void(class GaBitmapButtonGestures&)> run;
    int clicks;
    // What the button shows at the end, the pointer where the gesture left it; no colour:
    // not looked at.
    wxColour look;
};

// Each gesture is one row: what the person does, how many clicks it must give, and what
// the button shows afterwards.
class GaBitmapButtonGestures : public GaBitmapButtonTest {
public:
    void Run(const Gesture& gesture)
    {
        SCOPED_TRACE(gesture.name);
        m_clicks = 0;
        gesture.run(*this);
        EXPECT_EQ(m_clicks, gesture.clicks);
        if (gesture.look.IsOk())
            ExpectShown(gesture.look, "end look");
    }

    void In() { MoveTo(m_button, Inside); }
    void Out() { MoveTo(m_button, Outside()); }
    void Down() { Press(); }
    void Up() { Release(); }
    void Double() { DoubleClick(); }
};

TEST_F(GaBitmapButtonGestures, ClickCountsAndLookAfterwards)
{
    const std::vector<Gesture> gestures = {
        // clang-format off
        // After a click the normal picture shows although the pointer is still over it.
        {"press and release", [](auto& t) { t.In(); t.Down(); t.Up(); }, 1, NormalBlue},
        {"double click", [](auto& t) { t.In(); t.Double(); }, 2, NormalBlue},
        {"release without a press on the button",
         [](auto& t) {
             t.Out(); t.Down(); t.In(); t.Up();
         },
         0, wxNullColour},
        {"release alone over the button", [](auto& t) { t.In(); t.Up(); }, 0, wxNullColour},
        {"press then leave and release outside",
         [](auto& t) {
             t.In(); t.Down(); t.Out(); t.Up();
         },
         0, NormalBlue},
        {"press, leave, come back and release",
         [](auto& t) {
             t.In(); t.Down(); t.Out(); t.In(); t.Up();
         },
         0, CurrentYellow},
        // The hover look comes back only when the pointer leaves and enters again.
        {"click, leave and come back",
         [](auto& t) {
             t.In(); t.Down(); t.Up(); t.Out(); t.In();
         },
         1, CurrentYellow},
        // clang-format on
    };
    for (const Gesture& gesture : gestures) {
        Run(gesture);
        Out();
    }
}

// GTK gives the release to the window that saw the press, wherever the pointer is, and
// the leave is not always reported before it (an overlapping window, a grab elsewhere).
// Such a release must neither click nor leave the pressed look behind.
TEST_F(GaBitmapButtonTest, ReleaseReportedOutsideWithoutALeaveIsNoClick)
{
    MoveTo(m_button, Inside);
    Press();
    ExpectShown(PressedGreen, "pressed");
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetPosition(Outside());
    release.SetEventObject(m_button);
    m_button->GetEventHandler()->ProcessEvent(release);
    EXPECT_EQ(m_clicks, 0);
    ExpectShown(NormalBlue, "after the release outside");
    Release();
    EXPECT_EQ(m_clicks, 0);
}

TEST_F(GaBitmapButtonTest, ShowsHoverAndPressedPictures)
{
    ExpectShown(NormalBlue, "at rest");
    ExpectShown(SkinOrange, "skin under the masked margin", InMargin);
    MoveTo(m_button, Inside);
    ExpectShown(CurrentYellow, "hover");
    Press();
    ExpectShown(PressedGreen, "pressed");
    Release();
    ExpectShown(NormalBlue, "released");
    MoveTo(m_button, Outside());
    ExpectShown(NormalBlue, "left");
}

TEST_F(GaBitmapButtonTest, ClickArrivesAfterTheReleasedLookIsShown)
{
    wxColour shownInHandler;
    m_panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        shownInHandler = PixelAt(m_button, Inside);
        event.Skip();
    });
    MoveTo(m_button, Inside);
    Press();
    Release();
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_clickSource, m_button);
    EXPECT_TRUE(SameColour(shownInHandler, NormalBlue)) << Describe(shownInHandler);
}

TEST_F(GaBitmapButtonTest, WithoutHoverPictureShowsARedFrameOverTheSkin)
{
    m_button->Destroy();
    m_button = MakeButton(false);
    MoveTo(m_button, Inside);
    ExpectShown(*wxRED, "frame, left edge", wxPoint(0, ButtonSize.y / 2));
    ExpectShown(*wxRED, "frame, top edge", wxPoint(ButtonSize.x / 2, 0));
    // No picture at all while hovering: the skin shows inside the frame.
    ExpectShown(SkinOrange, "inside the frame");
    MoveTo(m_button, Outside());
    ExpectShown(NormalBlue, "after leaving");
    ExpectShown(SkinOrange, "margin after leaving", InMargin);
}

TEST_F(GaBitmapButtonTest, PlainColourReplacesTheSkinUntilTheSkinIsSetAgain)
{
    m_button->SetBackgroundColour(PlainCyan);
    m_button->Refresh();
    ExpectShown(PlainCyan, "plain colour", InMargin);
    m_button->SetBackground(SolidBitmap(ButtonSize, SkinOrange));
    m_button->Refresh();
    ExpectShown(SkinOrange, "skin again", InMargin);
}

TEST_F(GaBitmapButtonTest, DisabledButtonShowsItsPictureAndSendsNothing)
{
    wxBitmap disabled = SolidBitmap(ButtonSize, DisabledBrown, Margin);
    m_button->SetDisabledBitmap(&disabled);
    m_button->Disable();
    ExpectShown(DisabledBrown, "disabled");
    MoveTo(m_button, Inside);
    Press();
    Release();
    EXPECT_EQ(m_clicks, 0);
    ExpectShown(DisabledBrown, "disabled after a click");

    m_button->Enable(true);
    ExpectShown(NormalBlue, "enabled again");
    Press();
    Release();
    EXPECT_EQ(m_clicks, 1);
    m_button->Destroy();  // the disabled picture is the test's own; nothing must free it
    m_button = nullptr;
    EXPECT_TRUE(disabled.IsOk());
}

TEST_F(GaBitmapButtonTest, PictureSharedBetweenStatesIsFreedOnce)
{
    // The callers hand the normal picture as the disabled one; some hand one picture for
    // two owned states. Destroying must free each exactly once (a double free aborts).
    auto* shared = NewSolidBitmap(ButtonSize, NormalBlue);
    auto* button = new GaBitmapButton(m_panel, 102, wxPoint(200, 30), ButtonSize);
    button->SetNormalBitmap(shared)->SetPressedBitmap(shared)->SetDisabledBitmap(shared);
    button->SetNormalBitmap(NewSolidBitmap(ButtonSize, PressedGreen));  // replaces, old stays in use
    button->Disable();
    testsupport::Settle();
    button->Destroy();
    testsupport::Settle();
    SUCCEED();
}

// The four-state picture buttons driven with the real pointer: clicks, the look after a
// click and after a release outside, and the outline cut by the mask colour; the round
// dialogs' outline and close button; the text link's fitting.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "NyRoundDialog.h"
#include "VODecorationButton.h"
#include "VoButton.h"
#include "VoHyperlinkCtrl.h"
#include "WindowIds.h"
#include "WindowShape.h"

using namespace buttontest;

namespace {

// Three distinct colours, one per picture, so a single pixel tells which picture is drawn.
const wxColour NormalBlue(40, 80, 200);
const wxColour CurrentYellow(230, 200, 40);
const wxColour PressedGreen(40, 170, 70);
const wxSize ButtonSize(60, 30);
const wxPoint Inside(30, 15);

// Selects which button class Make builds.
enum class Kind { Vo, Decoration };

class PictureButtonTest : public FrameTest {
protected:
    // Builds one button of the given kind at (50, 50) with the three pictures; margin is the width
    // of the masked rim, 0 meaning none.
    wxControl* Make(Kind kind, int margin = 0)
    {
        wxBitmap* normal = NewSolidBitmap(ButtonSize, NormalBlue, margin);
        wxBitmap* current = NewSolidBitmap(ButtonSize, CurrentYellow, margin);
        wxBitmap* pressed = NewSolidBitmap(ButtonSize, PressedGreen, margin);
        wxControl* button = nullptr;
        if (kind == Kind::Vo) {
            button = new VoButton(nullptr, normal, current, pressed, m_panel, ID_ABOUT_OK, wxPoint(50, 50));
        } else {
            // The decoration button is built in two steps: the pictures are set before Create.
            auto* decoration = new VODecorationButton;
            // The normal picture again as the fourth: it must be freed once.
            decoration->SetBitmaps(normal, current, pressed, normal);
            decoration->Create(m_panel, ID_PROXY_OK, wxPoint(50, 50));
            button = decoration;
        }
        // Reset here because each case in a table builds a new button.
        m_clicks = 0;
        m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_clicks; });
        // Lets the new button show and paint before any pixel is read.
        testsupport::Settle();
        return button;
    }

    // Any control that is not a VoButton is taken to be a VODecorationButton; only these two kinds
    // come from Make.
    static int StateOf(wxControl* button)
    {
        if (auto* vo = dynamic_cast<VoButton*>(button))
            return vo->GetState();
        return static_cast<VODecorationButton*>(button)->GetState();
    }

    int m_clicks = 0;
};

// One table row: the kind, whether the release happens outside, and the expected click count,
// final state and colour.
struct GestureCase {
    const char* name;
    Kind kind;
    bool releaseOutside;
    int clicks;
    int state;
    wxColour shown;
};

}  // namespace

// After a click the VoButton returns to its hover state with the pointer still over it, while the
// decoration button ends Released and shows the normal picture; a release outside gives no click
// and the Normal state for both.
TEST_F(PictureButtonTest, ClicksAndTheLookAfterwards)
{
    const GestureCase cases[] = {
        {"picture button, click", Kind::Vo, false, 1, VoButton::Current, CurrentYellow},
        {"picture button, released outside", Kind::Vo, true, 0, VoButton::Normal, NormalBlue},
        {"decoration button, click", Kind::Decoration, false, 1, VODecorationButton::Released, NormalBlue},
        {"decoration button, released outside", Kind::Decoration, true, 0, VODecorationButton::Normal, NormalBlue},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxControl* button = Make(c.kind);
        MoveTo(button, Inside);
        EXPECT_TRUE(SameColour(CurrentYellow, PixelAt(button, Inside))) << Describe(PixelAt(button, Inside));
        Press();
        EXPECT_TRUE(SameColour(PressedGreen, PixelAt(button, Inside))) << Describe(PixelAt(button, Inside));
        // 40 pixels past the right edge, clearly off the button.
        if (c.releaseOutside)
            MoveTo(button, wxPoint(ButtonSize.x + 40, Inside.y));
        Release();
        EXPECT_EQ(c.clicks, m_clicks);
        EXPECT_EQ(c.state, StateOf(button));
        // After a release outside, the pointer is brought back but the colour is not checked.
        if (c.releaseOutside)
            MoveTo(button, Inside);
        else
            EXPECT_TRUE(SameColour(c.shown, PixelAt(button, Inside))) << Describe(PixelAt(button, Inside));
        // Moves the pointer far away so the next button does not start under it, then removes this
        // one.
        MoveToScreen(wxPoint(700, 700));
        button->Destroy();
    }
}

TEST_F(PictureButtonTest, TheDecorationButtonIsCutToItsPicture)
{
    // A 5-pixel masked rim: the window must be cut so the panel shows through there.
    wxControl* button = Make(Kind::Decoration, 5);
    const wxPoint margin(2, 2);
    EXPECT_TRUE(SameColour(PanelGrey, PixelAt(button, margin))) << Describe(PixelAt(button, margin));
    EXPECT_TRUE(SameColour(NormalBlue, PixelAt(button, Inside))) << Describe(PixelAt(button, Inside));
    // A press on the cut-away margin reaches the panel, not the button.
    MoveTo(button, margin);
    Press();
    Release();
    EXPECT_EQ(0, m_clicks);
    EXPECT_EQ(VODecorationButton::Normal, StateOf(button));
}

// The right and bottom bounds are exclusive: x 398 and y 278 are inside, 399 and 279 outside; the
// corners (1, 1) and (398, 278) are cut away by the rounding, but (3, 3) and (6, 1) are not.
TEST_F(PictureButtonTest, RoundRectangleRegion)
{
    // A 400 x 280 dialog with inset 1 and corner ellipses of 10.
    const wxRegion region = platform::CreateRoundRectRgn(1, 1, 399, 279, 10, 10);
    struct Case {
        wxPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 100}, false}, {{1, 100}, true},   {{398, 100}, true},  {{399, 100}, false}, {{200, 0}, false},
        {{200, 1}, true},  {{200, 278}, true}, {{200, 279}, false}, {{1, 1}, false},     {{398, 278}, false},
        {{3, 3}, true},    {{6, 1}, true},     {{200, 140}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, region.Contains(c.point) == wxInRegion) << c.point.x << "," << c.point.y;
    // A zero-width rectangle (left equals right) gives an empty region.
    EXPECT_TRUE(platform::CreateRoundRectRgn(5, 5, 5, 20, 4, 4).IsEmpty());
}

TEST_F(PictureButtonTest, AModelessRoundDialogClosesByDestroyingItself)
{
    wxBitmap* background = NewSolidBitmap(wxSize(200, 120), NormalBlue);
    // The weak reference becomes null once the dialog destroys itself, which is how the end of the
    // test sees it close.
    wxWeakRef<VoRoundDialog> dialog(new VoRoundDialog(
        background, NewSolidBitmap(wxSize(20, 16), PressedGreen), NewSolidBitmap(wxSize(20, 16), CurrentYellow),
        NewSolidBitmap(wxSize(20, 16), PressedGreen), nullptr, wxID_ANY, "Round", wxPoint(100, 100)));
    ASSERT_TRUE(dialog);
    // The defaults: close button 10 from the right edge, 2 from the top.
    EXPECT_EQ(wxPoint(200 - 10 - 20, 2), dialog->GetCloseButton()->GetPosition());
    dialog->Show();
    // The dialog must have painted before the pointer can click its close button.
    ASSERT_TRUE(testsupport::WaitForPaint(dialog));
    MoveTo(dialog->GetCloseButton(), wxPoint(10, 8));
    Press();
    Release();
    // Polls for up to 3000 ms until the dialog is gone.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !dialog; }, 3000));
}

TEST_F(PictureButtonTest, TheLinkFitsItsLabelInEveryFont)
{
    // A new link must be underlined and blue.
    auto* link =
        new VoHyperlinkCtrl(m_panel, wxID_ANY, "Product Support Page", "https://example.com/", wxPoint(20, 30));
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    EXPECT_EQ(*wxBLUE, link->GetForegroundColour());
    for (int points : {8, 12, 20}) {
        SCOPED_TRACE(points);
        wxFont font = link->GetFont();
        font.SetPointSize(points);
        link->SetFont(font);
        // After each font change the size must equal the text extent exactly, and the position
        // must not move.
        EXPECT_EQ(link->GetTextExtent("Product Support Page"), link->GetSize());
        EXPECT_EQ(wxPoint(20, 30), link->GetPosition());
    }
}

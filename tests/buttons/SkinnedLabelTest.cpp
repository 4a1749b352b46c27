// The skinned labels: text fitted to its size, painted over exactly the piece of the skin
// under it (also at and past the skin's edge), and the title label dragging its window.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "VoStaticLabel.h"
#include "VoTitleLabel.h"

using namespace buttontest;

namespace {

// Two skin colours and the text colour, all far enough apart that SameColour cannot confuse them.
const wxColour SkinOrange(250, 150, 50);
const wxColour SkinBlue(40, 90, 200);
const wxColour TextWhite(255, 255, 255);
// The skin's stripe edge: orange left of it, blue from it on.
const int StripeX = 60;

// Turns every wx assertion into a test failure with its place and condition, so an assertion while
// painting fails the test instead of stopping the run.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at " << file << ":" << line;
}

class SkinnedLabelTest : public FrameTest {
protected:
    void SetUp() override
    {
        // Installed before the frame is made, so assertions during set-up count too; TearDown
        // restores the old handler after the frame is gone.
        m_oldHandler = wxSetAssertHandler(&FailOnAssert);
        FrameTest::SetUp();
        // A 120 x 60 skin in two stripes, so a piece cut from the wrong place shows.
        m_skin = wxBitmap(wxSize(120, 60), 24);
        wxMemoryDC dc(m_skin);
        dc.SetBackground(wxBrush(SkinOrange));
        dc.Clear();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(SkinBlue));
        dc.DrawRectangle(StripeX, 0, 120 - StripeX, 60);
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        wxSetAssertHandler(m_oldHandler);
    }

    // Bold, 11 points unless told otherwise; the labels are built with this font.
    wxFont Font(int points = 11) const { return wxFont(wxFontInfo(points).Bold()); }

    // Measures with the given font, not the window's current font, so the expected size can be
    // worked out before the label changes.
    wxSize Extent(wxWindow* window, const wxString& text, const wxFont& font) const
    {
        int width = 0, height = 0;
        window->GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
        return wxSize(width, height);
    }

    wxBitmap m_skin;
    wxAssertHandler_t m_oldHandler = nullptr;
};

TEST_F(SkinnedLabelTest, LabelFitsItsTextAndKeepsItsPlace)
{
    auto* label = new VoStaticLabel(&m_skin, "Title", m_panel, wxID_ANY, wxPoint(30, 12), Font(), TextWhite);
    // The class info must name VoStaticLabel.
    EXPECT_EQ("VoStaticLabel", wxString(label->GetClassInfo()->GetClassName()));
    EXPECT_EQ(wxPoint(30, 12), label->GetPosition());
    EXPECT_EQ(Extent(label, "Title", Font()), label->GetSize());
    EXPECT_EQ(label->GetSize(), label->GetBestSize());

    struct Change {
        const char* name;
        wxString text;
        int points;
    };
    const Change changes[] = {
        {"longer text", "A much longer window title", 11},
        {"shorter text", "Ok", 11},
        {"larger font", "Ok", 20},
    };
    // The order matters: the larger-font row keeps the text "Ok" left by the row before it.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Only the font row has a size other than 11, so it alone changes the font and leaves the
        // text as it is.
        if (c.points != 11)
            label->SetLabelFont(Font(c.points));
        else
            label->SetLabel(c.text);
        EXPECT_EQ(c.text, label->GetLabel());
        EXPECT_EQ(wxPoint(30, 12), label->GetPosition());
        EXPECT_EQ(Extent(label, c.text, Font(c.points)), label->GetSize());
        EXPECT_EQ(label->GetSize(), label->GetBestSize());
    }
}

struct PlaceCase {
    const char* name;
    wxPoint at;
};

// Checks that every column of the label's bottom row (below capital letters) shows the
// skin pixel under it where the skin reaches, and that nothing asserted on the way.
void CheckPaintedOverSkin(wxWindow* panel, const wxBitmap& skin, const PlaceCase& c)
{
    SCOPED_TRACE(c.name);
    // const_cast because the constructor takes a non-const pointer.
    auto* label = new VoStaticLabel(const_cast<wxBitmap*>(&skin), "HHHHHHHH", panel, wxID_ANY, c.at,
                                    wxFont(wxFontInfo(11).Bold()), TextWhite);
    const wxSize size = label->GetSize();
    // At least 21 columns, so the row check covers enough of the skin.
    ASSERT_GT(size.x, 20);
    // The bottom row lies below the capital H glyphs, so it should show only the skin.
    const int y = size.y - 1;
    wxImage row = Grab(label, wxRect(0, y, size.x, 1));
    ASSERT_TRUE(row.IsOk());
    for (int x = 0; x < size.x; ++x) {
        // The label's position plus the column gives the skin pixel under it; columns past the
        // skin's width or height are skipped, so the wholly-past cases check no pixel but must
        // still paint without asserting.
        const wxPoint onSkin = c.at + wxPoint(x, y);
        if (onSkin.x >= skin.GetWidth() || onSkin.y >= skin.GetHeight())
            continue;
        // For a label at x = 45, column 14 falls on x 59 (orange) and column 15 on x 60 (blue).
        const wxColour expected = onSkin.x < StripeX ? SkinOrange : SkinBlue;
        const wxColour seen(row.GetRed(x, 0), row.GetGreen(x, 0), row.GetBlue(x, 0));
        ASSERT_TRUE(SameColour(expected, seen)) << "column " << x << " shows " << Describe(seen);
    }
    // Some white text is drawn in the label's upper part.
    wxImage text = Grab(label, wxRect(0, 0, size.x, size.y - 1));
    // Counts pixels above 240 in all three channels; more than 10 means the text really was drawn.
    int white = 0;
    for (int yy = 0; yy < text.GetHeight(); ++yy)
        for (int x = 0; x < text.GetWidth(); ++x)
            white += text.GetRed(x, yy) > 240 && text.GetGreen(x, yy) > 240 && text.GetBlue(x, yy) > 240;
    EXPECT_GT(white, 10);
    // Removed so each case builds its own label at its own place.
    label->Destroy();
}

TEST_F(SkinnedLabelTest, TextIsPaintedOverThePieceOfSkinUnderIt)
{
    const PlaceCase cases[] = {
        {"across the stripe edge", wxPoint(StripeX - 15, 10)}, {"partly past the right edge", wxPoint(100, 10)},
        {"partly past the bottom edge", wxPoint(10, 50)},      {"wholly past the right edge", wxPoint(120, 10)},
        {"wholly past the bottom edge", wxPoint(10, 60)},      {"far past the right edge", wxPoint(150, 10)},
        {"far past the bottom edge", wxPoint(10, 90)},
    };
    for (const PlaceCase& c : cases)
        CheckPaintedOverSkin(m_panel, m_skin, c);
}

// Without a skin the label must still draw its white text; more than 5 near-white pixels suffice.
TEST_F(SkinnedLabelTest, LabelWithoutSkinStillDrawsItsText)
{
    auto* label = new VoStaticLabel(nullptr, "HHHH", m_panel, wxID_ANY, wxPoint(10, 10), Font(), TextWhite);
    wxImage shot = Grab(label, wxRect(wxPoint(0, 0), label->GetSize()));
    ASSERT_TRUE(shot.IsOk());
    int white = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            white += shot.GetRed(x, y) > 240 && shot.GetGreen(x, y) > 240;
    EXPECT_GT(white, 5);
}

class TitleLabelTest : public SkinnedLabelTest {
protected:
    VoTitleLabel* MakeTitle()
    {
        auto* label = new VoTitleLabel(&m_skin, "Window title", m_panel, wxID_ANY, wxPoint(20, 20), Font(), TextWhite);
        // The frame is the window the title drags.
        label->SetMoveWindow(m_frame);
        return label;
    }

    // Presses at grab and moves in four steps of a quarter of by each; for (10, 5) the steps land
    // at (2, 1), (5, 2), (7, 3) and (10, 5) from the start.
    void DragBy(wxWindow* on, const wxPoint& grab, const wxPoint& by)
    {
        MoveTo(on, grab);
        Press();
        const wxPoint start = on->ClientToScreen(grab);
        for (int i = 1; i <= 4; ++i)
            MoveToScreen(start + wxPoint(by.x * i / 4, by.y * i / 4));
        Release();
    }
};

TEST_F(TitleLabelTest, DraggingTheTitleMovesItsWindow)
{
    VoTitleLabel* title = MakeTitle();
    // The title label reports VoStaticLabel as its class name.
    EXPECT_EQ("VoStaticLabel", wxString(title->GetClassInfo()->GetClassName()));
    const wxPoint before = m_frame->GetPosition();
    DragBy(title, wxPoint(5, 5), wxPoint(10, 5));
    // The window moves some time after the pointer does, so this polls for up to 2000 ms.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return m_frame->GetPosition() == before + wxPoint(10, 5); }, 2000))
        << "at " << m_frame->GetPosition().x << ", " << m_frame->GetPosition().y;
    // The drag must release the mouse capture when the button goes up.
    EXPECT_FALSE(title->HasCapture()) << "the release ends the drag";

    // Moving on after the release moves nothing.
    MoveToScreen(wxGetMousePosition() + wxPoint(30, 30));
    testsupport::Settle();
    EXPECT_EQ(before + wxPoint(10, 5), m_frame->GetPosition());
}

TEST_F(TitleLabelTest, MotionWithoutAPressOnTheTitleMovesNothing)
{
    VoTitleLabel* title = MakeTitle();
    const wxPoint before = m_frame->GetPosition();
    // The button goes down elsewhere and is held while the pointer crosses the title.
    MoveTo(m_panel, wxPoint(300, 250));
    Press();
    MoveTo(title, wxPoint(5, 5));
    MoveTo(title, wxPoint(40, 10));
    Release();
    EXPECT_EQ(before, m_frame->GetPosition());

    // The next press drags again.
    DragBy(title, wxPoint(5, 5), wxPoint(10, 5));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return m_frame->GetPosition() == before + wxPoint(10, 5); }, 2000));
}

TEST_F(TitleLabelTest, TitleWithoutAWindowToMoveIgnoresTheMouse)
{
    VoTitleLabel* title = MakeTitle();
    // With no window to move, a drag on the title neither captures the mouse nor moves the frame.
    title->SetMoveWindow(nullptr);
    const wxPoint before = m_frame->GetPosition();
    DragBy(title, wxPoint(5, 5), wxPoint(10, 5));
    EXPECT_FALSE(title->HasCapture());
    EXPECT_EQ(before, m_frame->GetPosition());
}

}  // namespace

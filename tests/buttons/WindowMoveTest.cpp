// Dragging a borderless window by its title text with the real pointer, the text's
// painting over its skin piece, and resizing to a new text.
#include <gtest/gtest.h>
#include <wx/settings.h>

#include "ButtonTestSupport.h"
#include "GaWindowMove.h"
#include "GuiTestSupport.h"
#include "MyStaticText.h"
#include "WindowIds.h"

using namespace buttontest;

namespace {

const wxColour SkinOrange(250, 150, 50);

class WindowMoveTest : public FrameTest {
protected:
    MyStaticText* MakeText(wxWindow* moveWindow, const wxString& label = "Proxy Settings")
    {
        auto* text = new MyStaticText;
        text->Create(m_panel, ID_OUTPUT_LABEL, label, wxFont(wxFontInfo(12).Bold()), moveWindow, wxPoint(20, 20),
                     wxSize(160, 24));
        m_skin = SolidBitmap(wxSize(160, 24), SkinOrange);
        text->SetBitmap(&m_skin);
        text->SetForegroundColour(*wxBLACK);
        return text;
    }

    // Presses at `from` on the text, moves the pointer by `by` in small steps, releases.
    void Drag(MyStaticText* text, const wxPoint& from, const wxPoint& by)
    {
        MoveTo(text, from);
        Press();
        wxPoint start = text->ClientToScreen(from);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i)
            MoveToScreen(start + wxPoint(by.x * i / steps, by.y * i / steps));
        Release();
    }

    wxBitmap m_skin;
};

}  // namespace

TEST_F(WindowMoveTest, DraggingTheTitleMovesTheWindowWithThePointer)
{
    MyStaticText* text = MakeText(m_frame);
    struct Case {
        const char* name;
        wxPoint grab;
        wxPoint by;
    };
    // The second drag leaves the text far behind at once: the capture keeps it going.
    const Case cases[] = {
        {"small drag", wxPoint(10, 10), wxPoint(30, 20)},
        {"long drag past the text", wxPoint(150, 5), wxPoint(300, 200)},
        {"back up and left", wxPoint(80, 12), wxPoint(-120, -90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxPoint before = m_frame->GetPosition();
        Drag(text, c.grab, c.by);
        testsupport::PumpUntil([&] { return m_frame->GetPosition() == before + c.by; }, 2000);
        EXPECT_EQ(m_frame->GetPosition(), before + c.by);
        EXPECT_FALSE(text->HasCapture());
        // The grabbed point of the text is still under the pointer.
        EXPECT_EQ(text->ClientToScreen(c.grab), wxGetMousePosition());
    }
}

TEST_F(WindowMoveTest, TextWithoutWindowToMoveIgnoresTheMouse)
{
    MyStaticText* text = MakeText(nullptr);
    wxPoint before = m_frame->GetPosition();
    MoveTo(text, wxPoint(10, 10));
    Press();
    EXPECT_FALSE(text->HasCapture());
    MoveTo(text, wxPoint(60, 40));
    Release();
    EXPECT_EQ(m_frame->GetPosition(), before);
}

TEST_F(WindowMoveTest, MotionWithoutCaptureOrButtonMovesNothing)
{
    MyStaticText* text = MakeText(m_frame);
    wxPoint before = m_frame->GetPosition();
    MoveTo(text, wxPoint(10, 10));
    MoveTo(text, wxPoint(90, 20));
    EXPECT_EQ(m_frame->GetPosition(), before);

    // A release with no drag going on is harmless, and a later drag still works.
    Release();
    Drag(text, wxPoint(10, 10), wxPoint(15, 15));
    testsupport::PumpUntil([&] { return m_frame->GetPosition() == before + wxPoint(15, 15); }, 2000);
    EXPECT_EQ(m_frame->GetPosition(), before + wxPoint(15, 15));
}

TEST_F(WindowMoveTest, OutlineVariantMovesTheWindowOnlyOnRelease)
{
    auto* handle = new wxPanel(m_panel, wxID_ANY, wxPoint(200, 200), wxSize(60, 30));
    wxPoint offset, last;
    std::vector<wxPoint> seenWhileDragging;
    handle->Bind(wxEVT_LEFT_DOWN,
                 [&](wxMouseEvent& event) { GaWindowMove::BeginOutlineMove(m_frame, handle, event, offset, last); });
    handle->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        GaWindowMove::OutlineMove(m_frame, handle, event, offset, last);
        seenWhileDragging.push_back(m_frame->GetPosition());
    });
    handle->Bind(wxEVT_LEFT_UP,
                 [&](wxMouseEvent& event) { GaWindowMove::EndOutlineMove(m_frame, handle, event, offset, last); });
    handle->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});

    wxPoint before = m_frame->GetPosition();
    MoveTo(handle, wxPoint(5, 5));
    Press();
    wxPoint start = handle->ClientToScreen(wxPoint(5, 5));
    for (int i = 1; i <= 4; ++i)
        MoveToScreen(start + wxPoint(10 * i, 5 * i));
    EXPECT_EQ(last, before + wxPoint(40, 20));
    for (const wxPoint& seen : seenWhileDragging)
        EXPECT_EQ(seen, before);
    Release();
    testsupport::PumpUntil([&] { return m_frame->GetPosition() == before + wxPoint(40, 20); }, 2000);
    EXPECT_EQ(m_frame->GetPosition(), before + wxPoint(40, 20));
    EXPECT_FALSE(handle->HasCapture());
}

TEST_F(WindowMoveTest, LabelIsPrintedOverTheSkinAndCutAtTheEdge)
{
    MyStaticText* text = MakeText(nullptr, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_EQ(text->GetSize(), wxSize(160, 24));
    EXPECT_EQ(text->GetBestSize(), wxSize(160, 24));
    // Below the text's line the skin piece shows unchanged.
    wxColour underText = PixelAt(text, wxPoint(3, 22));
    EXPECT_TRUE(SameColour(underText, SkinOrange)) << Describe(underText);
    // Somewhere in the first letters some pixel is dark: the label is drawn, with no box.
    wxImage start = Grab(text, wxRect(0, 0, 20, 18));
    ASSERT_TRUE(start.IsOk());
    bool dark = false;
    for (int x = 0; x < 20 && !dark; ++x)
        for (int y = 0; y < 18 && !dark; ++y)
            dark = start.GetRed(x, y) < 100;
    EXPECT_TRUE(dark);
    // The panel right of the text is not painted on.
    wxColour beyond = PixelAt(m_panel, wxPoint(20 + 160 + 3, 30));
    EXPECT_TRUE(SameColour(beyond, PanelGrey)) << Describe(beyond);
}

TEST_F(WindowMoveTest, SetTextResizesToTheTextInItsFont)
{
    MyStaticText* text = MakeText(nullptr);
    const wxString label = "Output Folder";
    text->SetText(label);
    int width = 0, height = 0;
    wxFont font(wxFontInfo(12).Bold());
    text->GetTextExtent(label, &width, &height, nullptr, nullptr, &font);
    EXPECT_EQ(text->GetSize(), wxSize(width, height));
    EXPECT_EQ(text->GetPosition(), wxPoint(20, 20));
    EXPECT_EQ(text->GetText(), label);
}

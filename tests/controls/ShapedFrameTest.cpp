// The shaped frame and the skin panels on a real (virtual) screen: what lies outside the
// outline shows through.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#include "NyPieceWindow.h"
#include "ScreenCapture.h"
#include "VODazzleFrame.h"
#include "VOPieceWindow.h"

namespace {

// Backdrop colour, which must show through wherever the skin cuts the window away.
const wxColour kBelow(220, 40, 40);
// Skin colour, which must show wherever the outline keeps the window.
const wxColour kSkin(40, 160, 60);

// Each channel may differ by at most 11: (220, 40, 40) matches (231, 40, 40) but not (232, 40,
// 40).
bool Near(const wxColour& a, const wxColour& b)
{
    return std::abs(a.Red() - b.Red()) < 12 && std::abs(a.Green() - b.Green()) < 12 &&
           std::abs(a.Blue() - b.Blue()) < 12;
}

// Reads the RGB of one captured pixel; alpha is ignored.
wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A 200 x 120 skin whose top-left 60 x 40 corner lies outside the outline, marked either by
// alpha 0 (as theme images are) or by a mask of black.
wxBitmap MakeSkin(bool useMask)
{
    wxImage image(200, 120);
    image.SetRGB(wxRect(0, 0, 200, 120), kSkin.Red(), kSkin.Green(), kSkin.Blue());
    // The corner is painted black in both variants; only the mask variant uses that colour, while
    // the alpha variant hides the corner through alpha.
    image.SetRGB(wxRect(0, 0, 60, 40), 0, 0, 0);
    if (useMask) {
        wxBitmap bitmap(image);
        // Every black pixel becomes transparent, and only the 60 x 40 corner is black because
        // kSkin is not.
        bitmap.SetMask(new wxMask(bitmap, *wxBLACK));
        return bitmap;
    }
    // InitAlpha makes every pixel opaque, then only the corner pixels, x 0..59 and y 0..39, are
    // cleared to 0.
    image.InitAlpha();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            image.SetAlpha(x, y, 0);
    return wxBitmap(image);
}

// A plain coloured window under the one being tested.
wxFrame* ShowBackdrop(const wxColour& colour)
{
    // Covers screen x 20..419 and y 20..319, so the test frame at (80, 80), spanning x 80..279 and
    // y 80..199, lies wholly over it.
    auto* backdrop = new wxFrame(nullptr, wxID_ANY, "backdrop", wxPoint(20, 20), wxSize(400, 300), wxBORDER_NONE);
    backdrop->SetBackgroundColour(colour);
    backdrop->Show();
    return backdrop;
}

// One way of marking the outline, for CheckShapedFrame.
struct FrameCase {
    const char* name;
    bool useMask;
};

void CheckShapedFrame(const FrameCase& c)
{
    SCOPED_TRACE(c.name);
    wxFrame* backdrop = ShowBackdrop(kBelow);
    auto* frame = new VODazzleFrame;
    // Set before Create, which takes the frame's size from it (200 x 120, checked next) and gives
    // the frame no caption.
    frame->SetBackgroundBitmap(new wxBitmap(MakeSkin(c.useMask)));
    ASSERT_TRUE(frame->Create(nullptr, wxID_ANY, "shaped", wxPoint(80, 80)));
    EXPECT_EQ(wxSize(200, 120), frame->GetSize());
    EXPECT_FALSE(frame->HasFlag(wxCAPTION));
    // A panel over the whole frame with its own copy of the skin, so the inside shows the skin
    // colour the capture looks for.
    auto* root = new NyPieceWindow(frame, new wxBitmap(MakeSkin(c.useMask)), wxID_ANY, wxPoint(0, 0), wxSize(200, 120),
                                   wxBORDER_NONE);
    root->SetBackgroundColour(kSkin);
    frame->Show();
    frame->Raise();
    testsupport::WaitForPaint(frame);

    // Captured from the frame's top-left at the skin's size, so each image pixel lines up with the
    // same skin pixel.
    const wxPoint origin = frame->GetScreenPosition();
    // The predicate describes the finished picture: backdrop in the cut corner and skin in the
    // body.
    wxImage shot = testsupport::CaptureWhen(wxRect(origin, wxSize(200, 120)), [](const wxImage& image) {
        return Near(kBelow, PixelAt(image, 10, 10)) && Near(kSkin, PixelAt(image, 100, 80));
    });
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(Near(kBelow, PixelAt(shot, 10, 10))) << "outside the outline: " << PixelAt(shot, 10, 10).GetAsString();
    // (59, 39) is the last pixel inside the corner and (60, 10) is in the first column past it, so
    // both sides of the outline's edge are checked.
    EXPECT_TRUE(Near(kBelow, PixelAt(shot, 59, 39)));
    EXPECT_TRUE(Near(kSkin, PixelAt(shot, 60, 10))) << PixelAt(shot, 60, 10).GetAsString();
    EXPECT_TRUE(Near(kSkin, PixelAt(shot, 100, 80)));

    testsupport::DestroyAndWait(frame);
    testsupport::DestroyAndWait(backdrop);
}

TEST(VODazzleFrameTest, OutlineComesFromTheSkin)
{
    // Both ways of marking the outline must give the same result.
    for (const FrameCase& c : {FrameCase{"alpha outline", false}, FrameCase{"mask of black", true}})
        CheckShapedFrame(c);
}

TEST(VODazzleFrameTest, LaterBitmapChangesNothing)
{
    auto* frame = new VODazzleFrame;
    frame->SetBackgroundBitmap(new wxBitmap(MakeSkin(false)));
    ASSERT_TRUE(frame->Create(nullptr, wxID_ANY, "shaped", wxDefaultPosition));
    // The test deletes the first bitmap itself before setting another; the 30 x 30 replacement
    // must leave the size Create fixed at 200 x 120.
    delete frame->GetBackgroundBitmap();
    frame->SetBackgroundBitmap(new wxBitmap(30, 30));
    EXPECT_EQ(wxSize(200, 120), frame->GetSize());
    testsupport::DestroyAndWait(frame);
}

// A child panel shaped through the platform: the parent shows outside its outline, whether
// the shape was given before the window existed on screen or after.
void CheckShapedChild(bool shapeBeforeShow)
{
    SCOPED_TRACE(shapeBeforeShow ? "shaped before show" : "shaped after show");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(60, 60), wxSize(300, 200), wxBORDER_NONE);
    auto* parent = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    parent->SetBackgroundColour(kBelow);
    wxBitmap skin = MakeSkin(false);
    auto* piece = new VOPieceWindow(new wxBitmap(skin));
    // Create sizes the piece from the bitmap given to its constructor, 200 x 120, and places it at
    // (20, 20) in the red parent.
    ASSERT_TRUE(piece->Create(parent, wxID_ANY, wxPoint(20, 20), wxBORDER_NONE));
    EXPECT_EQ(wxSize(200, 120), piece->GetSize());
    piece->SetBackgroundColour(kSkin);
    // Shaping before the frame is shown and shaping after it has painted must cut the same
    // outline.
    if (shapeBeforeShow)
        piece->ShapeFromBitmap(skin);
    frame->Show();
    frame->Raise();
    testsupport::WaitForPaint(frame);
    if (!shapeBeforeShow)
        piece->ShapeFromBitmap(skin);

    // Captured from the piece's top-left, so pixel (10, 10) falls in the cut corner and (100, 80)
    // in the skin body.
    const wxPoint origin = piece->GetScreenPosition();
    wxImage shot = testsupport::CaptureWhen(wxRect(origin, wxSize(200, 120)), [](const wxImage& image) {
        return Near(kBelow, PixelAt(image, 10, 10)) && Near(kSkin, PixelAt(image, 100, 80));
    });
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(Near(kBelow, PixelAt(shot, 10, 10))) << PixelAt(shot, 10, 10).GetAsString();
    EXPECT_TRUE(Near(kSkin, PixelAt(shot, 100, 80))) << PixelAt(shot, 100, 80).GetAsString();

    // The outline also takes the mouse: a press outside it reaches the window below.
    std::vector<std::string> pressed;
    // Each handler records which window got the press, so the order of the list tells where each
    // click landed.
    parent->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { pressed.push_back("parent"); });
    piece->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { pressed.push_back("piece"); });
    wxUIActionSimulator sim;
    // Points in piece client coordinates: (10, 10) lies in the cut corner and must reach the
    // parent, and (100, 80) lies on the skin and must reach the piece.
    for (const wxPoint& at : {wxPoint(10, 10), wxPoint(100, 80)}) {
        const size_t before = pressed.size();
        testsupport::MoveMouse(sim, piece->ClientToScreen(at));
        testsupport::ClickLeft(sim);
        // Each click's record is awaited before the next click, so the list follows the click
        // order.
        testsupport::PumpUntil([&] { return pressed.size() > before; }, 2000);
    }
    EXPECT_EQ((std::vector<std::string>{"parent", "piece"}), pressed);
    testsupport::DestroyAndWait(frame);
}

TEST(VOPieceWindowTest, ShapeCutsChildWindow)
{
    CheckShapedChild(true);
    CheckShapedChild(false);
}

// A skin piece smaller than its panel, with a masked corner: the panel's own background
// shows beside the piece and through the masked pixels.
TEST(NyPieceWindowTest, PaintsPieceAtTopLeftWithItsMask)
{
    const wxColour panelColour(230, 230, 90);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "piece", wxPoint(60, 60), wxSize(300, 200), wxBORDER_NONE);
    // The panel is 300 x 200 but its masked skin is only 200 x 120 and is drawn at the top-left.
    auto* piece = new NyPieceWindow(frame, new wxBitmap(MakeSkin(true)), wxID_ANY, wxPoint(0, 0), wxSize(300, 200),
                                    wxBORDER_NONE);
    piece->SetBackgroundColour(panelColour);
    frame->Show();
    frame->Raise();

    struct Spot {
        const char* name;
        int x, y;
        wxColour expected;
    };
    // (250, 50) lies right of the skin's 200 columns and (100, 170) below its 120 rows.
    const Spot spots[] = {{"skin", 100, 80, kSkin},
                          {"masked corner", 10, 10, panelColour},
                          {"right of the piece", 250, 50, panelColour},
                          {"under the piece", 100, 170, panelColour}};
    wxImage shot =
        testsupport::CaptureWhen(wxRect(piece->GetScreenPosition(), wxSize(300, 200)), [&](const wxImage& image) {
            // A capture is accepted only when all four spots show their expected colours.
            for (const Spot& spot : spots)
                if (!Near(spot.expected, PixelAt(image, spot.x, spot.y)))
                    return false;
            return true;
        });
    ASSERT_TRUE(shot.IsOk());
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        EXPECT_TRUE(Near(spot.expected, PixelAt(shot, spot.x, spot.y))) << PixelAt(shot, spot.x, spot.y).GetAsString();
    }
    testsupport::DestroyAndWait(frame);
}

TEST(VOPieceWindowTest, WithoutBitmapItIsEmpty)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "parent");
    auto* piece = new VOPieceWindow;
    ASSERT_TRUE(piece->Create(frame, wxID_ANY, wxPoint(0, 0), wxBORDER_NONE));
    // Without a bitmap there is nothing to take a size from, and the piece stays 0 x 0.
    EXPECT_EQ(wxSize(0, 0), piece->GetSize());
    testsupport::DestroyAndWait(frame);
}

}  // namespace

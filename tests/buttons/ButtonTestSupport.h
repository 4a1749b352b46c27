// Shared pieces of the skinned-button tests: a frame on the virtual screen, pictures drawn
// at test time, reading back what the screen shows, and moving the real pointer.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

namespace buttontest {

// A solid picture; with `margin` > 0 a frame of that width around it is masked out.
wxBitmap SolidBitmap(const wxSize& size, const wxColour& colour, int margin = 0);
wxBitmap* NewSolidBitmap(const wxSize& size, const wxColour& colour, int margin = 0);

// What the screen shows of a rectangle of `window` (client coordinates), read back after
// the pending paints have run.
wxImage Grab(wxWindow* window, const wxRect& rect);
// The colour the screen shows at a point of `window` (client coordinates), read back
// after the pending paints have run.
wxColour PixelAt(wxWindow* window, const wxPoint& point);
// Whether two colours are the same up to a little rounding.
bool SameColour(const wxColour& a, const wxColour& b);
std::string Describe(const wxColour& colour);

// A shown frame at a fixed place with a grey panel filling it; torn down after each test.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the real pointer onto a point of `window` (client coordinates) and lets the
    // events arrive.
    void MoveTo(wxWindow* window, const wxPoint& point);
    void MoveToScreen(const wxPoint& point);
    void Press();
    void Release();
    void DoubleClick();

    static const wxColour PanelGrey;
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    wxUIActionSimulator m_sim;
};

}  // namespace buttontest

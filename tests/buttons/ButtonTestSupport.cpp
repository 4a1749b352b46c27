// Shared pieces of the skinned-button tests.
#include "ButtonTestSupport.h"

#include <cmath>
#include <cstdio>

#include <gdk/gdk.h>
#include <wx/dcmemory.h>
#include <wx/bitmap.h>

#include "GuiTestSupport.h"

namespace buttontest {

// Mid grey, distinct from the colours the tests draw, so the panel can be told apart from a
// button.
const wxColour FrameTest::PanelGrey(128, 128, 128);

wxBitmap SolidBitmap(const wxSize& size, const wxColour& colour, int margin)
{
    // Magenta is the mask colour, so with a margin the background is filled with it and only the
    // inner rectangle gets the real colour. For example, a 20x10 bitmap with margin 2 gets a 16x6
    // rectangle at (2,2).
    wxBitmap bitmap(size, 24);
    const wxColour maskColour(255, 0, 255);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(margin > 0 ? maskColour : colour));
        dc.Clear();
        if (margin > 0) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour));
            dc.DrawRectangle(margin, margin, size.x - 2 * margin, size.y - 2 * margin);
        }
    }
    if (margin > 0)
        bitmap.SetMask(new wxMask(bitmap, maskColour));
    return bitmap;
}

wxBitmap* NewSolidBitmap(const wxSize& size, const wxColour& colour, int margin)
{
    // The caller owns the returned bitmap.
    return new wxBitmap(SolidBitmap(size, colour, margin));
}

wxImage Grab(wxWindow* window, const wxRect& rect)
{
    // Settling and waiting for paint make the screen show the latest drawing. Reading from the
    // root window captures whatever is on top at that place.
    testsupport::Settle();
    testsupport::WaitForPaint(window);
    wxPoint onScreen = window->ClientToScreen(rect.GetTopLeft());
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), onScreen.x, onScreen.y, rect.width, rect.height);
    if (!pixbuf)
        return wxImage();
    wxImage image(rect.width, rect.height);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    // Rows may be padded past width times channels, so each pixel is found through the row stride.
    // A fourth alpha channel is skipped.
    int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}

// A 1x1 grab. If the grab fails, the result is wxNullColour, which SameColour never matches.
wxColour PixelAt(wxWindow* window, const wxPoint& point)
{
    wxImage image = Grab(window, wxRect(point, wxSize(1, 1)));
    if (!image.IsOk())
        return wxNullColour;
    return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

bool SameColour(const wxColour& a, const wxColour& b)
{
    if (!a.IsOk() || !b.IsOk())
        return false;
    // Each channel may differ by up to 8, which absorbs small rounding in how the screen shows a
    // colour.
    return std::abs(a.Red() - b.Red()) <= 8 && std::abs(a.Green() - b.Green()) <= 8 &&
           std::abs(a.Blue() - b.Blue()) <= 8;
}

std::string Describe(const wxColour& colour)
{
    // This is used in failure messages, so an invalid colour still prints.
    if (!colour.IsOk())
        return "(no colour)";
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", colour.Red(), colour.Green(), colour.Blue());
    return text;
}

void FrameTest::SetUp()
{
    // The borderless frame at a fixed place keeps client coordinates and screen coordinates in a
    // fixed relation from test to test.
    m_frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(40, 40), wxSize(400, 300), wxBORDER_NONE);
    m_panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    m_panel->SetBackgroundColour(PanelGrey);
    m_frame->Show();
    // This waits up to 3 s for the frame to be shown; the result is not checked here.
    testsupport::PumpUntil([this] { return m_frame->IsShownOnScreen(); }, 3000);
    // Start every test with the pointer away from the frame.
    MoveToScreen(wxPoint(700, 700));
}

void FrameTest::TearDown()
{
    // A test that pressed without releasing can leave the mouse captured, so the capture is
    // released before the frame goes.
    if (m_frame->HasCapture())
        m_frame->ReleaseMouse();
    m_frame->Destroy();
    // Settling lets the destruction be processed before the next test builds its frame.
    testsupport::Settle();
}

void FrameTest::MoveTo(wxWindow* window, const wxPoint& point)
{
    // Client coordinates are turned into screen coordinates, because the simulator moves the real
    // pointer on the screen.
    MoveToScreen(window->ClientToScreen(point));
}

void FrameTest::MoveToScreen(const wxPoint& point)
{
    testsupport::MoveMouse(m_sim, point);
}

void FrameTest::Press()
{
    // The press happens wherever the pointer is, so a MoveTo call comes first.
    testsupport::PressLeft(m_sim);
}

void FrameTest::Release()
{
    testsupport::ReleaseLeft(m_sim);
}

void FrameTest::DoubleClick()
{
    testsupport::DoubleClickLeft(m_sim);
}

}  // namespace buttontest

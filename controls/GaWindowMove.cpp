// Dragging a borderless window by one of its controls.
#include "GaWindowMove.h"

#include <wx/dcscreen.h>

namespace {

// A second CaptureMouse on the same window is an error in wx; a press can come twice
// without a release between them when the capture was taken away meanwhile.
void Capture(wxWindow* source)
{
    if (!source->HasCapture())
        source->CaptureMouse();
}

wxPoint PointerOnScreen(wxWindow* source, const wxMouseEvent& event)
{
    // The event position is in the source's client coordinates; the screen position stays
    // meaningful while the window moves under the pointer, which client coordinates would not.
    return source->ClientToScreen(event.GetPosition());
}

void DrawOutline(wxWindow* window, const wxPoint& at)
{
    wxScreenDC dc;
    // With XOR, drawing the same rectangle twice at the same place restores the screen, so
    // OutlineMove erases the old outline by drawing it once more.
    dc.SetLogicalFunction(wxXOR);
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(at, window->GetSize()));
}

}  // namespace

void GaWindowMove::BeginMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, wxPoint& offset)
{
    Capture(source);
    // Example: pointer at screen (300, 220) with the window at (250, 200) gives offset (50, 20); a
    // later motion to (400, 300) then puts the window at (350, 280).
    offset = PointerOnScreen(source, event) - window->GetPosition();
}

void GaWindowMove::BeginBandMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, int bandHeight,
                                 wxPoint& offset)
{
    // The test uses the source's y, so the band is measured from the window's top only when the
    // source starts there. With bandHeight 25, y 25 still starts a drag and y 26 returns without
    // capture, so DoMove and EndMove then do nothing.
    if (event.GetY() > bandHeight)
        return;
    // The band's owner receives the motion and the release, wherever the press was.
    Capture(window);
    offset = PointerOnScreen(source, event) - window->GetPosition();
}

void GaWindowMove::DoMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, const wxPoint& offset)
{
    if (event.GetEventType() != wxEVT_MOTION || !event.LeftIsDown() || !source->HasCapture())
        return;
    // Subtracting the offset kept from the press keeps the grabbed point under the pointer.
    wxPoint to = PointerOnScreen(source, event) - offset;
    // With size flags 0, -1 keeps the current width and height, so only the position changes.
    window->SetSize(to.x, to.y, -1, -1, 0);
}

void GaWindowMove::EndMove(wxWindow*, wxWindow* source, wxMouseEvent&, const wxPoint&)
{
    // A release with no capture, such as after a press outside the band, is not an error.
    if (source->HasCapture())
        source->ReleaseMouse();
}

void GaWindowMove::BeginOutlineMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, wxPoint& offset,
                                    wxPoint& last)
{
    BeginMove(window, source, event, offset);
    // The first outline is drawn at the window's current place, so the first OutlineMove erases
    // exactly this one.
    last = window->GetPosition();
    DrawOutline(window, last);
}

void GaWindowMove::OutlineMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, const wxPoint& offset,
                               wxPoint& last)
{
    if (event.GetEventType() != wxEVT_MOTION || !event.LeftIsDown() || !source->HasCapture())
        return;
    // The outline at `last` is erased before `last` is replaced; the order matters, or the old
    // rectangle would stay on screen.
    DrawOutline(window, last);
    last = PointerOnScreen(source, event) - offset;
    DrawOutline(window, last);
}

void GaWindowMove::EndOutlineMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, const wxPoint& offset,
                                  wxPoint& last)
{
    if (!source->HasCapture())
        return;
    source->ReleaseMouse();
    // The outline is erased before the window moves, so it cannot stay behind on the screen.
    DrawOutline(window, last);
    wxPoint to = PointerOnScreen(source, event) - offset;
    // Freeze holds back repainting of the window until Thaw, so it is painted once, already in its
    // new place.
    window->Freeze();
    window->SetSize(to.x, to.y, -1, -1, 0);
    window->Thaw();
}

void GaWindowMove::DrawDottedRect(wxDC& dc, const wxRect& rect)
{
    // right and bottom lie one past the rectangle's width and height, and the loops include them.
    // Example: rect (0, 0, 4, 2) gives points at x 0, 2 and 4 on rows 0 and 2, and at y 0 and 2 on
    // columns 0 and 4.
    int left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    for (int x = left; x <= right; x += 2) {
        dc.DrawPoint(x, top);
        dc.DrawPoint(x, bottom);
    }
    for (int y = top; y <= bottom; y += 2) {
        dc.DrawPoint(left, y);
        dc.DrawPoint(right, y);
    }
}

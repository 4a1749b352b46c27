// Dragging a borderless window with the left mouse button from any control on it: the
// control captures the mouse on press, moves the window on motion and lets go on release.
#pragma once

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

class GaWindowMove {
public:
    virtual ~GaWindowMove() = default;

    // `source` is the control that receives the mouse events; `offset` (kept by the caller
    // between events) is the pointer's screen position minus the window's position.
    static void BeginMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, wxPoint& offset);
    static void DoMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, const wxPoint& offset);
    static void EndMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, const wxPoint& offset);
    // BeginMove for a dialog dragged by a band along its top: only a press whose y lies
    // within `bandHeight` (inclusive) starts the drag. `source` covers the window from its
    // top left corner (the window itself or a panel filling it).
    static void BeginBandMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, int bandHeight, wxPoint& offset);

    // A variant that drags an inverted outline over the screen and moves the window only on
    // release; `last` is where the outline was drawn last.
    static void BeginOutlineMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, wxPoint& offset,
                                 wxPoint& last);
    static void OutlineMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, const wxPoint& offset,
                            wxPoint& last);
    static void EndOutlineMove(wxWindow* window, wxWindow* source, wxMouseEvent& event, const wxPoint& offset,
                               wxPoint& last);
    // Single points every 2 pixels along the four edges of `rect`.
    static void DrawDottedRect(wxDC& dc, const wxRect& rect);
};

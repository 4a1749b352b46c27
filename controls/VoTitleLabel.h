// A skinned label used as a window title: dragging it with the left mouse button moves the
// window it was given.
#pragma once

#include "VoStaticLabel.h"

class VoTitleLabel : public VoStaticLabel {
public:
    VoTitleLabel(wxBitmap* background, const wxString& text, wxWindow* parent, wxWindowID id, const wxPoint& position,
                 const wxFont& font, const wxColour& colour);

    // The top-level window that a drag moves (not owned); null: the label drags nothing.
    void SetMoveWindow(wxWindow* window) { m_moveWindow = window; }
    wxWindow* GetMoveWindow() const { return m_moveWindow; }

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxWindow* m_moveWindow = nullptr;
    // Pointer minus window position on screen, from the press to the release.
    wxPoint m_grabOffset{0, 0};

    wxDECLARE_EVENT_TABLE();
};

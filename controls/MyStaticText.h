// A one-line label printed over a piece of the parent's skin; given a window to move, it
// drags that window with the left mouse button (the title of a borderless dialog).
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/font.h>

class MyStaticText : public wxControl {
public:
    MyStaticText() = default;

    // `moveWindow` may be null: the text then ignores the mouse. The size is used as given.
    virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxFont& font,
                        wxWindow* moveWindow, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                        const wxValidator& validator = wxDefaultValidator);

    // The background stays the caller's and must outlive the text; set it before the first paint.
    void SetBitmap(wxBitmap* bitmap) { m_background = bitmap; }
    // Replaces the label and resizes the control to the label's extent in its font.
    void SetText(const wxString& text);
    wxString GetText() const { return m_label; }

protected:
    virtual void OnPaint(wxPaintEvent& event);
    wxSize DoGetBestSize() const override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaintEvent(wxPaintEvent& event) { OnPaint(event); }

    wxFont m_font;
    wxString m_label;
    wxPoint m_dragOffset{0, 0};
    wxWindow* m_moveWindow = nullptr;
    wxBitmap* m_background = nullptr;

    wxDECLARE_DYNAMIC_CLASS(MyStaticText);
    wxDECLARE_EVENT_TABLE();
};

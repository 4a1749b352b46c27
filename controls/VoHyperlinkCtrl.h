// A text link: its label underlined in blue, a hand cursor over it, and its address opened
// in the desktop's browser on a left click.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/control.h>

class VoHyperlinkCtrl : public wxControl {
public:
    VoHyperlinkCtrl() = default;
    VoHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& address,
                    const wxPoint& position = wxDefaultPosition);

    // Creates the link at `position`, exactly as large as its label.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& address,
                const wxPoint& position = wxDefaultPosition);

    // Takes the font and fits the link to its label in it.
    bool SetFont(const wxFont& font) override;
    // The picture drawn under the label (usually the piece of the parent's skin the link
    // covers); the link owns it. Null: the default background.
    void SetBackgroundBitmap(wxBitmap* bitmap);

    wxString GetAddress() const { return m_address; }
    wxString GetLabel() const override { return m_label; }

protected:
    wxSize DoGetBestSize() const override;

private:
    wxSize MeasureLabel() const;
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);

    wxString m_label;
    wxString m_address;
    std::unique_ptr<wxBitmap> m_background;

    wxDECLARE_DYNAMIC_CLASS(VoHyperlinkCtrl);
    wxDECLARE_EVENT_TABLE();
};

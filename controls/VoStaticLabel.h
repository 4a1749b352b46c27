// A text label painted straight onto a skinned window: it erases to the piece of its
// parent's skin that lies under it and draws its text without a background, sized to fit.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/font.h>

class VoStaticLabel : public wxControl {
public:
    VoStaticLabel() = default;
    // `background` is the parent's skin bitmap: not owned, it must outlive the label.
    VoStaticLabel(wxBitmap* background, const wxString& text, wxWindow* parent, wxWindowID id, const wxPoint& position,
                  const wxFont& font, const wxColour& colour);

    // Creates the control at `position`, exactly as large as the text in the label's font.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position);

    // Replace the text or the font; the label keeps its position, takes the new text's size
    // and shows the change at once.
    void SetLabel(const wxString& text) override;
    void SetLabelFont(const wxFont& font);
    wxString GetLabel() const override { return m_label; }

protected:
    wxSize DoGetBestSize() const override;

private:
    wxSize MeasureText() const;
    void FitToText();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxBitmap* m_background = nullptr;
    wxString m_label;
    wxFont m_font;
    wxColour m_colour;

    wxDECLARE_DYNAMIC_CLASS(VoStaticLabel);
    wxDECLARE_EVENT_TABLE();
};

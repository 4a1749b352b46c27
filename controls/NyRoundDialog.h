// Borderless dialogs drawn from one background picture: the picture's size, its title in
// bold white over the picture, a close button (101) near the top right corner, which
// Escape also presses, dragged by a band along the top. NyRoundDialog takes its outline
// from the picture's mask colour; VoRoundDialog cuts a rounded rectangle instead.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/dialog.h>

class VoButton;
class VoTitleLabel;

// Where a round dialog puts its parts; the defaults are the plain round dialog's.
struct RoundDialogLayout {
    int dragHeight = 25;    // presses at y 0 to dragHeight drag the dialog
    int cornerRadius = 10;  // VoRoundDialog's outline only
    int inset = 0;          // VoRoundDialog's outline only
    wxPoint titlePosition{10, 5};
    int closeRight = 10;  // gap between the close button and the right edge
    int closeTop = 2;
};

class NyRoundDialog : public wxDialog {
public:
    NyRoundDialog() = default;
    // The dialog owns `background`; the close button owns the three close pictures.
    NyRoundDialog(wxBitmap* background, wxBitmap* closeNormal, wxBitmap* closeCurrent, wxBitmap* closePressed,
                  wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                  const RoundDialogLayout& layout = RoundDialogLayout());

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition);

    // Ends the modal loop with 101, or destroys a modeless dialog.
    void OnClose(wxCommandEvent& event);
    // Starts a drag when the press lies in the band; a derived dialog binds it to the left
    // presses of a panel that covers it from (0, 0).
    void OnLeftDown(wxMouseEvent& event);

    // GTK stacks a later sibling over earlier ones: a dialog that covers itself with a
    // panel moves its title and close button onto that panel so they stay visible.
    void KeepChromeAbove(wxWindow* cover);

    wxBitmap* GetBackground() const { return m_background.get(); }
    VoTitleLabel* GetTitleLabel() const { return m_titleLabel; }
    VoButton* GetCloseButton() const { return m_closeButton; }
    int GetDragHeight() const { return m_layout.dragHeight; }

protected:
    // Keeps the pictures and layout without creating the window, for a derived dialog
    // that creates itself once its own outline is in place.
    NyRoundDialog(wxBitmap* background, wxBitmap* closeNormal, wxBitmap* closeCurrent, wxBitmap* closePressed,
                  const RoundDialogLayout& layout, bool);
    virtual void ApplyShape();
    wxSize BackgroundSize() const;
    const RoundDialogLayout& Layout() const { return m_layout; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    VoTitleLabel* m_titleLabel = nullptr;
    VoButton* m_closeButton = nullptr;
    wxPoint m_dragOffset{0, 0};
    std::unique_ptr<wxBitmap> m_background;
    // Handed to the close button when it is made; freed here if it never is.
    std::unique_ptr<wxBitmap> m_closeNormal;
    std::unique_ptr<wxBitmap> m_closeCurrent;
    std::unique_ptr<wxBitmap> m_closePressed;
    RoundDialogLayout m_layout;

    wxDECLARE_DYNAMIC_CLASS(NyRoundDialog);
    wxDECLARE_EVENT_TABLE();
};

class VoRoundDialog : public NyRoundDialog {
public:
    VoRoundDialog() = default;
    VoRoundDialog(wxBitmap* background, wxBitmap* closeNormal, wxBitmap* closeCurrent, wxBitmap* closePressed,
                  wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                  const RoundDialogLayout& layout = RoundDialogLayout());

protected:
    void ApplyShape() override;

private:
    wxDECLARE_DYNAMIC_CLASS(VoRoundDialog);
};

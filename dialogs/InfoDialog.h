// The base of the skinned dialogs drawn on one skin picture: borderless, the picture's size
// with corners rounded, a close button (2) in the top right corner, the title in bold
// white at the top left, dragged by a band along its top or by the title. Escape is the
// close button.
#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>

class MyStaticText;

class InfoDialog : public wxDialog {
public:
    InfoDialog() = default;

    // `skin` stays the caller's and must outlive the dialog. False only when the window
    // itself cannot be made; nothing is built then.
    virtual bool Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition);
    virtual void CreateCloseButton();

    // Presses at y 0 to `height` drag the dialog; set before it is shown.
    void SetDragHeight(int height) { m_dragHeight = height; }
    int GetDragHeight() const { return m_dragHeight; }
    // Outline: the rectangle of width x height with corners of radius 8.
    void SetRoundShape(int width, int height);

    MyStaticText* GetTitleText() const { return m_titleText; }

protected:
    wxBitmap* GetSkin() const { return m_skin; }
    // The piece of the skin at the rectangle, kept by the dialog for a child to paint.
    wxBitmap* SkinPiece(const wxRect& rect);

private:
    void OnPaint(wxPaintEvent& event);
    void OnEnd(wxCommandEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxBitmap* m_skin = nullptr;
    int m_dragHeight = 0;
    wxPoint m_dragOffset{0, 0};
    MyStaticText* m_titleText = nullptr;
    std::vector<std::unique_ptr<wxBitmap>> m_pieces;

    wxDECLARE_DYNAMIC_CLASS(InfoDialog);
    wxDECLARE_EVENT_TABLE();
};

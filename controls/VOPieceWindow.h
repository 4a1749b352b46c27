// Skinned panel as large as its bitmap that can take its outline from the bitmap.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class VOPieceWindow : public wxPanel {
public:
    // Takes ownership of `bitmap` (may be null).
    explicit VOPieceWindow(wxBitmap* bitmap = nullptr) : m_bitmap(bitmap) {}
    ~VOPieceWindow() override;

    // Any wished size is ignored: the panel is as large as its bitmap (0 x 0 without one).
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, long style);
    // Cuts the panel's native window to the pixels of `bitmap` outside its mask colour.
    void ShapeFromBitmap(const wxBitmap& bitmap);

    wxBitmap* GetBitmap() const { return m_bitmap; }

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap* m_bitmap = nullptr;

    wxDECLARE_EVENT_TABLE();
};

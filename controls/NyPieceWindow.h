// Plain skinned panel: paints its piece of the skin at its top-left corner.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class NyPieceWindow : public wxPanel {
public:
    NyPieceWindow() = default;
    NyPieceWindow(wxWindow* parent, wxBitmap* bitmap, wxWindowID id, const wxPoint& position, const wxSize& size,
                  long style, const wxString& name = wxPanelNameStr);
    ~NyPieceWindow() override;

    // Takes ownership of `bitmap` only when the panel could be created.
    bool Create(wxWindow* parent, wxBitmap* bitmap, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style, const wxString& name = wxPanelNameStr);

    wxBitmap* GetBitmap() const { return m_bitmap; }
    // Takes ownership; a bitmap held before is not deleted (called once, before Create).
    void SetBitmap(wxBitmap* bitmap) { m_bitmap = bitmap; }

protected:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxBitmap* m_bitmap = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(NyPieceWindow);
    wxDECLARE_EVENT_TABLE();
};

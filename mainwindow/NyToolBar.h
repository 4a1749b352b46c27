// The tool bar over the file list: Add Files, Add Folder, Delete and Clear All, each handing
// its command to the file list; its buttons are locked while a run lives.
#pragma once

#include <array>

#include <wx/bitmap.h>
#include <wx/panel.h>

class GaBitmapButton;

class NyToolBar : public wxPanel {
public:
    NyToolBar() = default;
    NyToolBar(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style);
    ~NyToolBar() override;

    // The background the bar paints; the bar owns it and deletes it when it goes. Replacing
    // it neither repaints nor deletes the one held before.
    void SetBitmap(wxBitmap* bitmap) { m_bitmap = bitmap; }
    wxBitmap* GetBitmap() const { return m_bitmap; }
    // Where the first button goes and the space between buttons; only before Create.
    void SetMargins(int left, int top)
    {
        m_leftMargin = left;
        m_topMargin = top;
    }
    void SetGap(int gap) { m_gap = gap; }

    // Creates the bar and its four buttons; their backgrounds are cut from `skin`, which
    // stays the caller's.
    bool Create(const wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    // Run start and run end.
    void DisableButtons();
    void EnableButtons();

private:
    void OnPaint(wxPaintEvent& event);
    // Add Files, Delete and Clear All: the list's own command, queued.
    void OnListCommand(wxCommandEvent& event);
    void OnAddFolder(wxCommandEvent& event);

    wxBitmap* m_bitmap = nullptr;
    std::array<GaBitmapButton*, 4> m_buttons{};
    int m_leftMargin = 13;
    int m_topMargin = 10;
    int m_gap = 4;

    wxDECLARE_EVENT_TABLE();
};

// A skinned menu bar: a background picture with a row of menu buttons. A press on a button
// pops its menu up under it; while a menu is open, sliding the pointer onto another button
// closes it and opens that button's menu, as a native menu bar does.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

class VoMenuButton;
class wxMenu;

class VoMenuBar : public wxPanel {
public:
    VoMenuBar();
    // Takes ownership of the background and creates the bar.
    VoMenuBar(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
              long style = wxTAB_TRAVERSAL | wxBORDER_NONE);
    ~VoMenuBar() override;

    // Back to an empty bar's values (no background, first button at x 8); the buttons
    // already added stay.
    void Init();
    // Takes ownership of the background picture; set it before Create.
    void SetBitmap(wxBitmap* background);
    // Creates the panel as large as the background picture.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

    // Adds a button right of the last one (5 pixels apart, the first at x 8), centred in
    // height, that opens `menu`. The button owns the menu and both pictures.
    VoMenuButton* AddMenu(wxWindowID id, wxMenu* menu, wxBitmap* normal, wxBitmap* pressed);

    const std::vector<VoMenuButton*>& GetButtons() const { return m_buttons; }
    // The id of the button whose menu is open, -1 when none is.
    int GetOpenMenuId() const { return m_openId; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMenuButton(wxCommandEvent& event);
    // Opens the menu of `id`, then of each button the pointer slides onto, until a menu
    // closes with the pointer elsewhere.
    void RunMenuLoop(int id);
    void OnTrackTimer(wxTimerEvent& event);
    // The id of the enabled button under a screen point, -1 for none.
    int ButtonAt(const wxPoint& screenPoint) const;

    wxBitmap* m_background = nullptr;
    int m_nextX = 8;
    std::vector<VoMenuButton*> m_buttons;
    int m_openId = -1;
    int m_nextId = -1;
    // Runs while a menu is open: the open menu's modal loop hides the pointer's moves from
    // the buttons, so the bar looks where the pointer is.
    wxTimer m_trackTimer;

    wxDECLARE_EVENT_TABLE();
};

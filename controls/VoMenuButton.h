// A picture button of the skinned menu bar: it owns the menu it opens, shows its pressed
// picture while the mouse is over it or its menu is open, and tells the bar when it is
// pressed.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

class wxMenu;

class VoMenuButton : public wxControl {
public:
    // The picture slots of GetBitmap and SetBitmap.
    enum Slot { NormalSlot = 0, PressedSlot = 1, DisabledSlot = 2, BackgroundSlot = 3 };

    VoMenuButton();
    // Takes ownership of the menu and both bitmaps.
    VoMenuButton(wxMenu* menu, wxBitmap* normal, wxBitmap* pressed, wxWindow* parent, wxWindowID id,
                 const wxPoint& position = wxDefaultPosition, long style = wxBORDER_NONE,
                 const wxValidator& validator = wxDefaultValidator);
    ~VoMenuButton() override;

    // Creates the control as large as the normal picture.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator);

    // The pressed look (state 1) and the normal look (state 0), shown at once.
    void Press();
    void Unpress();
    // While off, the mouse entering and leaving leaves the look alone (a menu is open).
    void SetHoverTracking(bool on) { m_hoverTracking = on; }
    bool IsHoverTracking() const { return m_hoverTracking; }

    wxMenu* GetMenu() const { return m_menu; }
    // Takes ownership; a menu held before is deleted.
    void SetMenu(wxMenu* menu);
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    wxBitmap* GetBitmap(int slot) const;
    // Takes ownership; a bitmap held before in that slot is deleted.
    void SetBitmap(int slot, wxBitmap* bitmap);

    // The bar's whole background (not owned), from which the button cuts what lies under it.
    VoMenuButton* SetBarBitmap(wxBitmap* bar)
    {
        m_barBitmap = bar;
        return this;
    }
    VoMenuButton* CutBackground();

    bool Enable(bool enable = true) override;
    void Disable() { Enable(false); }

protected:
    wxSize DoGetBestSize() const override;

private:
    void Init();
    void ShowState(int state);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    int m_state = 0;
    bool m_hoverTracking = true;
    wxBitmap* m_normal = nullptr;
    wxBitmap* m_pressed = nullptr;
    wxBitmap* m_disabled = nullptr;
    wxBitmap* m_background = nullptr;
    wxBitmap* m_barBitmap = nullptr;
    wxMenu* m_menu = nullptr;

    wxDECLARE_DYNAMIC_CLASS(VoMenuButton);
    wxDECLARE_EVENT_TABLE();
};

// The image push button of the skinned windows: a piece of the parent's skin under one of
// four pictures chosen by the mouse, and a button-click event per press and release.
#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>

class GaBitmapButton : public wxControl {
public:
    // Looks of the button; any other value paints like Normal.
    enum State {
        Normal = 0,
        MouseOver = 1,
        Pressed = 2,
        Released = 3,
        MouseLeft = 4,
        PressedAlt = 5,
        Disabled = 6,
    };

    GaBitmapButton();
    GaBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                   const wxValidator& validator = wxDefaultValidator);
    ~GaBitmapButton() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                const wxValidator& validator = wxDefaultValidator);

    // The button owns the normal, pressed and current pictures; the disabled one stays the
    // caller's (it is often the normal picture again). Each returns the button for chaining.
    GaBitmapButton* SetNormalBitmap(wxBitmap* bitmap);
    GaBitmapButton* SetPressedBitmap(wxBitmap* bitmap);
    GaBitmapButton* SetCurrentBitmap(wxBitmap* bitmap);
    GaBitmapButton* SetDisabledBitmap(wxBitmap* bitmap);

    // The piece of the parent's skin that lies under the button.
    void SetBackground(const wxBitmap& bitmap);
    // Drops the skin piece: from now on the background is this plain colour.
    bool SetBackgroundColour(const wxColour& colour) override;

    bool Enable(bool enable = true) override;

protected:
    // The mouse handlers are virtual so that a derived button can replace any of them.
    virtual void OnEnter(wxMouseEvent& event);
    virtual void OnLeave(wxMouseEvent& event);
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnLeftDClick(wxMouseEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);

public:
    // Declared after the mouse handlers to keep the order of the button's own virtual slots.
    virtual bool Disable();

protected:
    wxSize DoGetBestSize() const override;

private:
    void Init();
    void TakeOwnership(wxBitmap* bitmap);
    void ShowState(int state, bool eraseBackground);
    void OnPaint(wxPaintEvent& event);
    void OnEnterEvent(wxMouseEvent& event) { OnEnter(event); }
    void OnLeaveEvent(wxMouseEvent& event) { OnLeave(event); }
    void OnLeftDownEvent(wxMouseEvent& event) { OnLeftDown(event); }
    void OnLeftDClickEvent(wxMouseEvent& event) { OnLeftDClick(event); }
    void OnLeftUpEvent(wxMouseEvent& event) { OnLeftUp(event); }

    wxBitmap m_background;
    bool m_hasBackground = false;
    wxBitmap* m_normal = nullptr;
    wxBitmap* m_pressed = nullptr;
    wxBitmap* m_current = nullptr;
    wxBitmap* m_disabled = nullptr;
    int m_state = Normal;
    // Every picture handed over for the three owned slots, each once, so that a picture
    // given twice or replaced later is freed exactly once, when the button goes.
    std::vector<std::unique_ptr<wxBitmap>> m_owned;

    wxDECLARE_DYNAMIC_CLASS(GaBitmapButton);
    wxDECLARE_EVENT_TABLE();
};

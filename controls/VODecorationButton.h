// A push button drawn wholly from pictures, shaped by its normal picture's mask colour: the
// proxy dialog's OK and Cancel. After a click it shows only its normal picture until the
// pointer leaves or comes back.
#pragma once

#include "BitmapSlots.h"
#include "PictureButton.h"

class VODecorationButton : public PictureButton {
public:
    enum State { Normal = 0, Pressed = 2, Released = 3, Current = 5 };
    // Picture slots; the fourth picture is kept but never drawn.
    enum Slot { NormalSlot = 0, DisabledSlot = 1, PressedSlot = 2, FourthSlot = 3, FocusSlot = 4, CurrentSlot = 5 };

    VODecorationButton() = default;
    VODecorationButton(wxBitmap* normal, wxWindow* parent, wxWindowID id, const wxPoint& position,
                       long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator);

    // The normal picture must be set before Create: it gives the size and the outline.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, long style = wxBORDER_NONE,
                const wxValidator& validator = wxDefaultValidator);

    // The pictures become the button's; one picture may stand in several slots.
    void SetBitmaps(wxBitmap* normal, wxBitmap* current, wxBitmap* pressed, wxBitmap* fourth);
    wxBitmap* GetBitmap(int index) const { return m_bitmaps.Get(index); }
    void SetBitmap(int index, wxBitmap* bitmap) { m_bitmaps.Set(index, bitmap); }
    void SetState(int state) { m_state = state; }

    bool Enable(bool enable = true) override
    {
        EnableAndRepaint(enable);
        return true;
    }
    virtual bool Disable() { return Enable(false); }

protected:
    wxSize DoGetBestSize() const override { return m_bitmaps.SizeOf(NormalSlot); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnFocus(wxFocusEvent&) { Repaint(); }
    void OnEnter(wxMouseEvent&) { ShowState(Current); }
    void OnLeave(wxMouseEvent&) { ShowState(Normal); }
    void OnLeftDown(wxMouseEvent&) { ShowState(Pressed); }
    void OnLeftUp(wxMouseEvent& event);

    BitmapSlots<6> m_bitmaps;

    wxDECLARE_DYNAMIC_CLASS(VODecorationButton);
    wxDECLARE_EVENT_TABLE();
};

// A push button drawn wholly from pictures: its normal picture with one state picture over
// it (under the pointer, pressed, focused, disabled). The round dialogs' close button and
// the About box's OK button.
#pragma once

#include "BitmapSlots.h"
#include "PictureButton.h"

class VoButton : public PictureButton {
public:
    enum State { Normal = 0, Current = 1, Pressed = 2 };

    VoButton() = default;
    // `background` is the parent's skin, not owned (may be null); the button paints the
    // part under it. The five pictures become the button's; `normal` sets its size and,
    // when it has alpha, its outline.
    VoButton(wxBitmap* background, wxBitmap* normal, wxBitmap* current, wxBitmap* pressed, wxWindow* parent,
             wxWindowID id, const wxPoint& position, wxBitmap* focus = nullptr, wxBitmap* disabled = nullptr);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position);
    bool Enable(bool enable = true) override { return EnableAndRepaint(enable); }

protected:
    wxSize DoGetBestSize() const override { return m_bitmaps.SizeOf(NormalSlot); }

private:
    enum Slot { NormalSlot, CurrentSlot, PressedSlot, FocusSlot, DisabledSlot, SlotCount };

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnFocus(wxFocusEvent&) { Repaint(); }
    void OnEnter(wxMouseEvent&) { ShowState(Current); }
    void OnLeave(wxMouseEvent&) { ShowState(Normal); }
    void OnLeftDown(wxMouseEvent&) { ShowState(Pressed); }
    void OnLeftUp(wxMouseEvent& event);

    wxBitmap* m_background = nullptr;
    BitmapSlots<SlotCount> m_bitmaps;

    wxDECLARE_DYNAMIC_CLASS(VoButton);
    wxDECLARE_EVENT_TABLE();
};

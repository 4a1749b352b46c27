// Menu bar button: pictures, hover look and the press that opens its menu.
#include "VoMenuButton.h"

#include <wx/dcclient.h>
#include <wx/menu.h>

#include "ImageUtil.h"

// Draws a menu bar button from the bitmaps it owns and turns a left press into a button command.
// The erase step paints the background piece cut from the bar's picture. Paint then lays down the
// normal picture and, over it, the pressed picture when enabled with state 1, or the disabled
// picture when disabled. Hovering sets state 1 on enter and 0 on leave unless hover tracking is
// off, and Press and Unpress set the same states on demand. CutBackground needs SetBarBitmap
// called first and the button already at its final place, since it cuts at the button's current
// rectangle.
wxIMPLEMENT_DYNAMIC_CLASS(VoMenuButton, wxControl);

wxBEGIN_EVENT_TABLE(VoMenuButton, wxControl)
    EVT_PAINT(VoMenuButton::OnPaint)
    EVT_ERASE_BACKGROUND(VoMenuButton::OnEraseBackground)
    EVT_ENTER_WINDOW(VoMenuButton::OnEnter)
    EVT_LEAVE_WINDOW(VoMenuButton::OnLeave)
    EVT_LEFT_DOWN(VoMenuButton::OnLeftDown)
    // A second click soon after the first comes as a double-click alone; it is a press too.
    EVT_LEFT_DCLICK(VoMenuButton::OnLeftDown)
wxEND_EVENT_TABLE()

namespace {

bool HasImage(const wxBitmap* bitmap)
{
    return bitmap && bitmap->IsOk();
}

}  // namespace

VoMenuButton::VoMenuButton()
{
    Init();
}

VoMenuButton::VoMenuButton(wxMenu* menu, wxBitmap* normal, wxBitmap* pressed, wxWindow* parent, wxWindowID id,
                           const wxPoint& position, long style, const wxValidator& validator)
{
    Init();
    m_menu = menu;
    m_normal = normal;
    m_pressed = pressed;
    Create(parent, id, position, style, validator);
}

VoMenuButton::~VoMenuButton()
{
    delete m_normal;
    delete m_pressed;
    delete m_disabled;
    delete m_background;
    delete m_menu;
}

void VoMenuButton::Init()
{
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    m_state = 0;
    m_hoverTracking = true;
}

bool VoMenuButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, long style,
                          const wxValidator& validator)
{
    // With no usable normal picture the control is created 0x0, so the pictures must be given
    // before Create.
    const wxSize size = HasImage(m_normal) ? m_normal->GetSize() : wxSize(0, 0);
    return wxControl::Create(parent, id, position, size, style, validator, wxControlNameStr);
}

void VoMenuButton::ShowState(int state)
{
    m_state = state;
    Refresh(true);
    // Update paints at once instead of waiting for a later paint event, so the new look shows
    // immediately.
    Update();
}

void VoMenuButton::Press()
{
    ShowState(1);
}

void VoMenuButton::Unpress()
{
    ShowState(0);
}

void VoMenuButton::SetMenu(wxMenu* menu)
{
    // Passing the menu already held keeps it alive; only a different, earlier menu is deleted.
    if (menu != m_menu)
        delete m_menu;
    m_menu = menu;
}

wxBitmap* VoMenuButton::GetBitmap(int slot) const
{
    switch (slot) {
    case NormalSlot: return m_normal;
    case PressedSlot: return m_pressed;
    case DisabledSlot: return m_disabled;
    case BackgroundSlot: return m_background;
    default: return nullptr;
    }
}

void VoMenuButton::SetBitmap(int slot, wxBitmap* bitmap)
{
    wxBitmap** target = nullptr;
    switch (slot) {
    case NormalSlot: target = &m_normal; break;
    case PressedSlot: target = &m_pressed; break;
    case DisabledSlot: target = &m_disabled; break;
    case BackgroundSlot: target = &m_background; break;
    default: return;
    }
    // Same rule as SetMenu: giving a slot its own bitmap again must not delete it.
    if (*target != bitmap)
        delete *target;
    *target = bitmap;
}

VoMenuButton* VoMenuButton::CutBackground()
{
    // With no bar picture nothing is cut and the background slot keeps what it had; this is
    // returned either way so calls can chain.
    if (!m_barBitmap)
        return this;
    // GetRect is in the parent's client coordinates, so a button at (8,3) sized 40x20 cuts the bar
    // picture's rectangle 8,3,40,20.
    const wxRect rect = GetRect();
    SetBitmap(BackgroundSlot, ImageUtil::CreateSubBitmap(*m_barBitmap, rect.x, rect.y, rect.width, rect.height));
    return this;
}

bool VoMenuButton::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    Update();
    Refresh(true);
    return changed;
}

wxSize VoMenuButton::DoGetBestSize() const
{
    return HasImage(m_normal) ? m_normal->GetSize() : wxSize(0, 0);
}

void VoMenuButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (HasImage(m_normal))
        dc.DrawBitmap(*m_normal, 0, 0, true);
    // A disabled button never shows its pressed picture, even with state 1.
    if (IsThisEnabled()) {
        if (m_state == 1 && HasImage(m_pressed))
            dc.DrawBitmap(*m_pressed, 0, 0, true);
    } else if (HasImage(m_disabled)) {
        dc.DrawBitmap(*m_disabled, 0, 0, true);
    }
}

void VoMenuButton::OnEraseBackground(wxEraseEvent& event)
{
    if (!HasImage(m_background))
        return;
    // The erase event may carry no DC, and then a client DC is drawn on instead.
    if (wxDC* dc = event.GetDC())
        dc->DrawBitmap(*m_background, 0, 0, true);
    else {
        wxClientDC client(this);
        client.DrawBitmap(*m_background, 0, 0, true);
    }
}

void VoMenuButton::OnEnter(wxMouseEvent&)
{
    if (m_hoverTracking)
        ShowState(1);
}

void VoMenuButton::OnLeave(wxMouseEvent&)
{
    if (m_hoverTracking)
        ShowState(0);
}

void VoMenuButton::OnLeftDown(wxMouseEvent&)
{
    // The bar opens the menu; the event reaches it by propagation.
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // Sent as a command event, it climbs to the parent bar when the button itself does not handle
    // it.
    ProcessWindowEvent(click);
}

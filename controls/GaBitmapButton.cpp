// The image push button of the skinned windows.
#include "GaBitmapButton.h"

#include <algorithm>

#include <wx/dcclient.h>

// Dynamic class info lets wxWidgets create the button by class name through the default
// constructor.
wxIMPLEMENT_DYNAMIC_CLASS(GaBitmapButton, wxControl);

// The table sends mouse events to private forwarders, which call the virtual handlers so a derived
// button can replace them.
wxBEGIN_EVENT_TABLE(GaBitmapButton, wxControl)
    EVT_PAINT(GaBitmapButton::OnPaint)
    EVT_ENTER_WINDOW(GaBitmapButton::OnEnterEvent)
    EVT_LEAVE_WINDOW(GaBitmapButton::OnLeaveEvent)
    EVT_LEFT_DOWN(GaBitmapButton::OnLeftDownEvent)
    EVT_LEFT_DCLICK(GaBitmapButton::OnLeftDClickEvent)
    EVT_LEFT_UP(GaBitmapButton::OnLeftUpEvent)
wxEND_EVENT_TABLE()

GaBitmapButton::GaBitmapButton()
{
    Init();
}

GaBitmapButton::GaBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxValidator& validator)
{
    Init();
    // Create's result is not checked. A failed Create leaves an uncreated window.
    Create(parent, id, pos, size, style, validator);
}

GaBitmapButton::~GaBitmapButton() = default;

void GaBitmapButton::Init()
{
    m_normal = m_pressed = m_current = m_disabled = nullptr;
    m_hasBackground = false;
    m_state = Normal;
}

bool GaBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                            const wxValidator& validator)
{
    // Only the slot pointers are cleared. m_owned is kept, so pictures handed over before Create
    // are still freed with the button.
    m_normal = m_pressed = m_current = m_disabled = nullptr;
    if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr))
        return false;
    m_hasBackground = false;
    return true;
}

// A picture already in m_owned is not added again, so handing the same picture to two slots still
// frees it only once. Null is ignored. The search is linear over every picture handed over so far.
void GaBitmapButton::TakeOwnership(wxBitmap* bitmap)
{
    if (!bitmap)
        return;
    bool known =
        std::any_of(m_owned.begin(), m_owned.end(), [bitmap](const auto& held) { return held.get() == bitmap; });
    if (!known)
        m_owned.emplace_back(bitmap);
}

GaBitmapButton* GaBitmapButton::SetNormalBitmap(wxBitmap* bitmap)
{
    TakeOwnership(bitmap);
    m_normal = bitmap;
    return this;
}

GaBitmapButton* GaBitmapButton::SetPressedBitmap(wxBitmap* bitmap)
{
    TakeOwnership(bitmap);
    m_pressed = bitmap;
    return this;
}

GaBitmapButton* GaBitmapButton::SetCurrentBitmap(wxBitmap* bitmap)
{
    TakeOwnership(bitmap);
    m_current = bitmap;
    return this;
}

GaBitmapButton* GaBitmapButton::SetDisabledBitmap(wxBitmap* bitmap)
{
    // The disabled picture is not taken into m_owned; the caller frees it.
    m_disabled = bitmap;
    return this;
}

void GaBitmapButton::SetBackground(const wxBitmap& bitmap)
{
    m_hasBackground = true;
    // Guards against assigning the stored bitmap to itself.
    if (&bitmap != &m_background)
        m_background = bitmap;
}

bool GaBitmapButton::SetBackgroundColour(const wxColour& colour)
{
    // From here OnPaint fills with the colour instead of drawing m_background.
    m_hasBackground = false;
    return wxControl::SetBackgroundColour(colour);
}

bool GaBitmapButton::Enable(bool enable)
{
    // The state is set and painted before the base Enable. Enabling returns the look to Normal
    // even when the pointer is over the button.
    m_state = enable ? Normal : Disabled;
    Refresh(false);
    Update();
    return wxControl::Enable(enable);
}

bool GaBitmapButton::Disable()
{
    return Enable(false);
}

wxSize GaBitmapButton::DoGetBestSize() const
{
    // The best size is the current size, so the button reports whatever size it was given.
    return GetSize();
}

void GaBitmapButton::ShowState(int state, bool eraseBackground)
{
    m_state = state;
    // Refresh then Update repaints at once instead of at the next idle time.
    Refresh(eraseBackground);
    Update();
}

void GaBitmapButton::OnEnter(wxMouseEvent&)
{
    ShowState(MouseOver, true);
}

void GaBitmapButton::OnLeave(wxMouseEvent&)
{
    // While disabled, leaving the button keeps the Disabled look.
    if (!IsEnabled())
        return;
    ShowState(MouseLeft, true);
}

void GaBitmapButton::OnLeftDown(wxMouseEvent&)
{
    ShowState(Pressed, true);
}

void GaBitmapButton::OnLeftDClick(wxMouseEvent&)
{
    // The second press of a double click comes as this event rather than as a left-down. Setting
    // Pressed here lets the following release count as a click too.
    ShowState(Pressed, false);
}

void GaBitmapButton::OnLeftUp(wxMouseEvent& event)
{
    // GTK hands the release to the window that saw the press even when the pointer has
    // left it since, and does not always report the leave before that: a release outside
    // is no click, and the button must not keep a pressed or hover look there.
    if (!wxRect(GetClientSize()).Contains(event.GetPosition())) {
        if (m_state == Pressed || m_state == MouseOver)
            ShowState(MouseLeft, true);
        return;
    }
    // A release with no press before it, such as one after entering with the button held, sends no
    // click.
    if (m_state != Pressed)
        return;
    // Released has no case in OnPaint, so it paints like Normal.
    ShowState(Released, true);
    wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
    click.SetEventObject(this);
    // The click is handled right away and travels up to the parent like a wxButton click.
    HandleWindowEvent(click);
}

void GaBitmapButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxSize size = GetSize();
    // Without a valid skin piece, nothing is drawn under the picture and the background stays as
    // the window left it.
    if (m_hasBackground) {
        if (m_background.IsOk())
            dc.DrawBitmap(m_background, 0, 0, true);
    } else {
        wxColour colour = GetBackgroundColour();
        dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }

    const wxBitmap* picture = m_normal;
    switch (m_state) {
    case Pressed:
    // Pressed and Disabled fall back to the normal picture. MouseOver has no fallback: without a
    // hover picture only the background and the red frame appear.
    case PressedAlt: picture = m_pressed ? m_pressed : m_normal; break;
    case Disabled: picture = m_disabled ? m_disabled : m_normal; break;
    case MouseOver: picture = m_current; break;
    default: break;
    }
    if (picture && picture->IsOk())
        dc.DrawBitmap(*picture, 0, 0, true);

    if (m_state == MouseOver && !m_current) {
        // Without a hover picture the button marks the hover with a thin red frame. It is
        // drawn on the paint DC: GTK would paint the buffered window over a client DC.
        dc.SetPen(*wxRED_PEN);
        // A transparent brush draws only the frame's outline over the picture.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
}

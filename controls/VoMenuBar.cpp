// Skinned menu bar and its menu loop.
#include "VoMenuBar.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "MenuPopup.h"
#include "VoMenuButton.h"

wxBEGIN_EVENT_TABLE(VoMenuBar, wxPanel)
    EVT_PAINT(VoMenuBar::OnPaint)
wxEND_EVENT_TABLE()

namespace {

const int kFirstButtonX = 8;
const int kButtonGap = 5;
// How often the open menu's bar looks at the pointer.
const int kTrackMs = 20;

bool HasImage(const wxBitmap* bitmap)
{
    return bitmap && bitmap->IsOk();
}

}  // namespace

VoMenuBar::VoMenuBar()
{
    m_trackTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &VoMenuBar::OnTrackTimer, this, m_trackTimer.GetId());
}

VoMenuBar::VoMenuBar(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& position, long style)
    : VoMenuBar()
{
    m_background = background;
    Create(parent, id, position, style);
}

VoMenuBar::~VoMenuBar()
{
    m_trackTimer.Stop();
    delete m_background;
}

void VoMenuBar::Init()
{
    m_background = nullptr;
    m_nextX = kFirstButtonX;
}

void VoMenuBar::SetBitmap(wxBitmap* background)
{
    if (background != m_background)
        delete m_background;
    m_background = background;
}

bool VoMenuBar::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, long style)
{
    const wxSize size = HasImage(m_background) ? m_background->GetSize() : wxSize(0, 0);
    return wxPanel::Create(parent, id, position, size, style, wxPanelNameStr);
}

VoMenuButton* VoMenuBar::AddMenu(wxWindowID id, wxMenu* menu, wxBitmap* normal, wxBitmap* pressed)
{
    auto* button = new VoMenuButton(menu, normal, pressed, this, id, wxDefaultPosition, wxBORDER_NONE);
    const wxSize size = button->GetSize();
    button->Move(m_nextX, (GetSize().y - size.y) / 2);
    m_nextX += size.x + kButtonGap;
    button->SetBarBitmap(m_background)->CutBackground();
    m_buttons.push_back(button);
    Bind(wxEVT_BUTTON, &VoMenuBar::OnMenuButton, this, id);
    return button;
}

wxSize VoMenuBar::DoGetBestSize() const
{
    return HasImage(m_background) ? m_background->GetSize() : wxSize(0, 0);
}

void VoMenuBar::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (HasImage(m_background))
        dc.DrawBitmap(*m_background, 0, 0, true);
}

void VoMenuBar::OnMenuButton(wxCommandEvent& event)
{
    // A press can only come while no menu of the bar is open: the open menu takes the
    // pointer, and a press outside it just closes it (the toolkit keeps that press).
    if (m_openId >= 0)
        return;
    RunMenuLoop(event.GetId());
}

void VoMenuBar::RunMenuLoop(int id)
{
    while (id >= 0) {
        auto* button = wxDynamicCast(FindWindow(id), VoMenuButton);
        if (!button || !button->GetMenu())
            break;
        m_openId = id;
        // Reset for every menu: a menu closed from the keyboard must not reopen the menu
        // the pointer last slid onto.
        m_nextId = -1;
        button->SetHoverTracking(false);
        button->Press();
        const wxPoint at = button->GetPosition();
        m_trackTimer.Start(kTrackMs);
        PopupMenu(button->GetMenu(), at.x, at.y + button->GetSize().y + 1);
        m_trackTimer.Stop();
        button->SetHoverTracking(true);
        button->Unpress();
        id = m_nextId;
    }
    m_openId = -1;
    m_nextId = -1;
}

void VoMenuBar::OnTrackTimer(wxTimerEvent&)
{
    if (m_openId < 0 || m_nextId >= 0)
        return;
    // A chosen item's command may still be running (a dialog of its own) after its menu
    // has gone: the pointer passing over the bar then must not open another menu.
    auto* open = wxDynamicCast(FindWindow(m_openId), VoMenuButton);
    if (!open || !platform::IsMenuShown(open->GetMenu()))
        return;
    const int under = ButtonAt(wxGetMousePosition());
    if (under < 0 || under == m_openId)
        return;
    m_nextId = under;
    platform::CloseMenu(open->GetMenu());
}

int VoMenuBar::ButtonAt(const wxPoint& screenPoint) const
{
    for (VoMenuButton* button : m_buttons) {
        if (!button->IsShown() || !button->IsEnabled())
            continue;
        if (button->HitTest(button->ScreenToClient(screenPoint)) != wxHT_WINDOW_OUTSIDE)
            return button->GetId();
    }
    return -1;
}

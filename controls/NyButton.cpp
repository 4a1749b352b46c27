// The two-picture choice button and its group.
#include "NyButton.h"

#include <wx/dcclient.h>

wxDEFINE_EVENT(NYBUTTON_EVENT, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(NyButton, wxControl);

wxBEGIN_EVENT_TABLE(NyButton, wxControl)
    EVT_ERASE_BACKGROUND(NyButton::OnEraseBackground)
    EVT_PAINT(NyButton::OnPaint)
    EVT_LEFT_DOWN(NyButton::OnLeftDown)
wxEND_EVENT_TABLE()

NyButton::NyButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxBitmap& selected,
                   const wxPoint& pos, const wxSize& size, long style, const wxValidator& validator)
{
    // The result of Create is not checked here.
    Create(parent, id, normal, selected, pos, size, style, validator);
}

bool NyButton::Create(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxBitmap& selected,
                      const wxPoint& pos, const wxSize& size, long style, const wxValidator& validator)
{
    // The erase style is set before the window is created, so OnEraseBackground draws the skin
    // first and OnPaint draws the masked picture over it.
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr))
        return false;
    m_normal = normal;
    m_selectedBitmap = selected;
    m_selected = false;
    m_index = -1;
    return true;
}

void NyButton::SetBitmap(const wxBitmap& bitmap)
{
    m_background = bitmap;
}

void NyButton::SetSelected(bool selected)
{
    m_selected = selected;
    // Outside a group only the flag changes; nothing is repainted here.
    if (!m_group || m_index < 0)
        return;
    // A deselected member leaves the group with no choice rather than being chosen again.
    if (selected)
        m_group->Select(m_index);
    else
        m_group->Forget(m_index);
}

void NyButton::OnEraseBackground(wxEraseEvent& event)
{
    if (m_background.IsOk() && event.GetDC())
        event.GetDC()->DrawBitmap(m_background, 0, 0, true);
}

void NyButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The flag alone picks which picture shows.
    const wxBitmap& picture = m_selected ? m_selectedBitmap : m_normal;
    if (picture.IsOk())
        dc.DrawBitmap(picture, 0, 0, true);
}

void NyButton::OnLeftDown(wxMouseEvent&)
{
    // Clicking the selected button does nothing: no event is sent and a click cannot deselect it.
    if (m_selected)
        return;
    // HandleWindowEvent processes the event at once, so the integer is read back right after;
    // unhandled, it stays 1 and the button is selected. A button outside a group never changes on
    // a click.
    wxCommandEvent ask(NYBUTTON_EVENT, GetId());
    ask.SetEventObject(this);
    ask.SetInt(1);
    HandleWindowEvent(ask);
    if (ask.GetInt() != 0 && m_group && m_index >= 0)
        m_group->Select(m_index);
}

NyButtonGroup* NyButtonGroup::Add(NyButton* button)
{
    m_members.push_back(button);
    // The index is the member's place in m_members, since m_count grows with each push.
    button->SetIndex(m_count);
    ++m_count;
    button->SetGroup(this);
    // Returning the group lets additions chain, as in group->Add(a)->Add(b).
    return this;
}

void NyButtonGroup::FindSelected()
{
    // The first flagged member wins; with none flagged, m_selectedIndex stays as it was.
    for (int i = 0; i < m_count; ++i) {
        if (m_members[i]->IsSelected()) {
            m_selectedIndex = i;
            return;
        }
    }
}

void NyButtonGroup::Forget(int index)
{
    // An index out of range, such as -1, does nothing; otherwise the member is repainted so it
    // shows its normal picture.
    if (NyButton* member = GetAt(index)) {
        if (m_selectedIndex == index)
            m_selectedIndex = -1;
        member->Refresh(true);
        member->Update();
    }
}

NyButton* NyButtonGroup::GetAt(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_members[index];
}

void NyButtonGroup::Select(int index)
{
    NyButton* chosen = GetAt(index);
    if (!chosen)
        return;
    // The old selection is cleared and repainted first; when index is already the selection, old
    // and chosen are the same button and its flag ends set.
    if (NyButton* old = GetAt(m_selectedIndex)) {
        old->SetSelectedFlag(false);
        m_selectedIndex = index;
        old->Refresh(true);
        old->Update();
    }
    chosen->SetSelectedFlag(true);
    m_selectedIndex = index;
    chosen->Refresh(true);
    // Update paints at once rather than at the next idle time.
    chosen->Update();
}

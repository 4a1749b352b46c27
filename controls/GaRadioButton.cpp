// The skinned radio button and its group.
#include "GaRadioButton.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

wxDEFINE_EVENT(GARADIOBUTTON_EVENT, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(GaRadioButton, wxControl);

wxBEGIN_EVENT_TABLE(GaRadioButton, wxControl)
    EVT_ERASE_BACKGROUND(GaRadioButton::OnEraseBackground)
    EVT_PAINT(GaRadioButton::OnPaint)
    EVT_LEFT_DOWN(GaRadioButton::OnLeftDown)
wxEND_EVENT_TABLE()

namespace {

wxSize SizeOf(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
}

}  // namespace

GaRadioButton::GaRadioButton(wxWindow* parent, wxWindowID id, const wxBitmap& unchecked, const wxBitmap& checked,
                             const wxString& label, const wxPoint& pos, const wxSize& size, long style,
                             const wxValidator& validator)
{
    Create(parent, id, unchecked, checked, label, pos, size, style, validator);
}

bool GaRadioButton::Create(wxWindow* parent, wxWindowID id, const wxBitmap& unchecked, const wxBitmap& checked,
                           const wxString& label, const wxPoint& pos, const wxSize& size, long style,
                           const wxValidator& validator)
{
    // Set before wxControl::Create so the window is made with it. With the erase style,
    // OnEraseBackground draws the skin piece under the paint.
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr))
        return false;
    // The bitmaps are wx objects sharing their data, so the button keeps its own handles to the
    // caller's pictures.
    m_unchecked = unchecked;
    m_checkedBitmap = checked;
    m_label = label;
    m_checked = false;
    m_index = -1;
    m_gap = 6;
    m_labelColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // The size passed in is overridden here by the picture and label size.
    FitToContent();
    return true;
}

void GaRadioButton::SetBitmap(const wxBitmap& bitmap)
{
    m_background = bitmap;
}

void GaRadioButton::SetChecked(bool checked)
{
    m_checked = checked;
    // Outside a group, only the flag changes and no repaint is asked for.
    if (!m_group || m_index < 0)
        return;
    if (checked)
        m_group->Check(m_index);
    else
        m_group->Forget(m_index);
}

void GaRadioButton::SetLabelFont(const wxFont& font)
{
    SetFont(font);
    FitToContent();
}

void GaRadioButton::FitToContent()
{
    int textWidth = 0, textHeight = 0;
    GetTextExtent(m_label, &textWidth, &textHeight);
    wxSize picture = SizeOf(m_checkedBitmap);
    // Width is label width plus gap plus the checked picture's width; height is the larger of the
    // two. A 60 x 14 label, a gap of 6 and a 16 x 16 picture give 82 x 16.
    SetSize(-1, -1, textWidth + m_gap + picture.x, std::max(textHeight, picture.y), 0);
}

void GaRadioButton::OnEraseBackground(wxEraseEvent& event)
{
    // The erase is not skipped, so with no skin piece nothing at all is drawn under the picture.
    if (m_background.IsOk() && event.GetDC())
        event.GetDC()->DrawBitmap(m_background, 0, 0, true);
}

void GaRadioButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxBitmap& picture = m_checked ? m_checkedBitmap : m_unchecked;
    wxSize pictureSize = SizeOf(picture);
    int height = GetClientSize().y;
    if (picture.IsOk())
        dc.DrawBitmap(picture, 0, (height - pictureSize.y) / 2, true);

    int textWidth = 0, textHeight = 0;
    GetTextExtent(m_label, &textWidth, &textHeight);
    dc.SetFont(GetFont());
    dc.SetTextForeground(m_labelColour);
    // The label starts after the picture plus the gap, or at the gap alone when there is no
    // picture.
    dc.DrawText(m_label, pictureSize.x + m_gap, (height - textHeight) / 2);
}

void GaRadioButton::OnLeftDown(wxMouseEvent&)
{
    // Clicking the button that is already checked changes nothing and queues no event.
    if (m_checked)
        return;
    if (m_group && m_index >= 0) {
        m_group->Check(m_index);
    } else {
        m_checked = true;
        Refresh(true);
        Update();
    }
    // Queued instead of processed, so handlers run after the click has returned and the new check
    // is already painted.
    auto* checkedEvent = new wxCommandEvent(GARADIOBUTTON_EVENT, GetId());
    checkedEvent->SetEventObject(this);
    GetEventHandler()->QueueEvent(checkedEvent);
}

GaRadioGroup* GaRadioGroup::Add(GaRadioButton* button)
{
    m_members.push_back(button);
    // Indices count from 0 in the order of adding. A button added twice takes the later index.
    button->SetIndex(m_count);
    ++m_count;
    button->SetGroup(this);
    return this;
}

void GaRadioGroup::FindChecked()
{
    // Members are scanned in order of adding. With no flag set, both indices stay as they were.
    for (int i = 0; i < m_count; ++i) {
        if (m_members[i]->IsChecked()) {
            m_checkedIndex = m_currentIndex = i;
            return;
        }
    }
}

GaRadioButton* GaRadioGroup::GetAt(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_members[index];
}

void GaRadioGroup::Check(int index)
{
    GaRadioButton* chosen = GetAt(index);
    if (!chosen)
        return;
    // The previous member is unchecked and repainted before the new one. When it is the same
    // member, its flag is cleared and then set again. With no previous member, nothing is
    // unchecked.
    if (GaRadioButton* old = GetAt(m_currentIndex)) {
        old->SetCheckedFlag(false);
        m_currentIndex = index;
        old->Refresh(true);
        old->Update();
    }
    chosen->SetCheckedFlag(true);
    m_checkedIndex = m_currentIndex = index;
    chosen->Refresh(true);
    chosen->Update();
}

void GaRadioGroup::Forget(int index)
{
    if (GaRadioButton* member = GetAt(index)) {
        // Only the indices change here; the flag was cleared by SetChecked before this is called.
        if (m_checkedIndex == index)
            m_checkedIndex = -1;
        if (m_currentIndex == index)
            m_currentIndex = -1;
        member->Refresh(true);
        member->Update();
    }
}

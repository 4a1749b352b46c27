// The skinned radio button (a picture followed by a text label) and the group that keeps
// one of them checked; a click checks at once and then queues an event.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/event.h>

class GaRadioGroup;

// Queued on a radio button's handler after the button has checked itself; it carries the
// button's window id and cannot undo the check.
wxDECLARE_EVENT(GARADIOBUTTON_EVENT, wxCommandEvent);
#define EVT_GARADIOBUTTON(id, fn) wx__DECLARE_EVT1(GARADIOBUTTON_EVENT, id, wxCommandEventHandler(fn))

class GaRadioButton : public wxControl {
public:
    GaRadioButton() = default;
    GaRadioButton(wxWindow* parent, wxWindowID id, const wxBitmap& unchecked, const wxBitmap& checked,
                  const wxString& label, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator);

    // Whatever size is passed, the control fits itself to its picture and label.
    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& unchecked, const wxBitmap& checked,
                const wxString& label, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator);

    // The piece of the parent's skin drawn under the button.
    void SetBitmap(const wxBitmap& bitmap);
    // Sets the flag; a button in a group then has the group check it (or, for false, no
    // longer count it as the checked one).
    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    int GetIndex() const { return m_index; }

    // Pixels between the picture and the label; the size follows only at the next fit.
    void SetGap(int gap) { m_gap = gap; }
    int GetGap() const { return m_gap; }
    void SetLabelColour(const wxColour& colour) { m_labelColour = colour; }
    // Sets the window font and fits the size to the label in it.
    void SetLabelFont(const wxFont& font);

    // For the group only.
    void SetIndex(int index) { m_index = index; }
    void SetGroup(GaRadioGroup* group) { m_group = group; }
    void SetCheckedFlag(bool checked) { m_checked = checked; }

private:
    void FitToContent();
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    GaRadioGroup* m_group = nullptr;
    int m_index = -1;
    wxBitmap m_unchecked;
    wxBitmap m_checkedBitmap;
    wxBitmap m_background;
    wxString m_label;
    bool m_checked = false;
    int m_gap = 6;
    wxColour m_labelColour;

    wxDECLARE_DYNAMIC_CLASS(GaRadioButton);
    wxDECLARE_EVENT_TABLE();
};

// Keeps one of its radio buttons checked. The buttons stay the windows' own.
class GaRadioGroup {
public:
    GaRadioGroup() = default;

    GaRadioGroup* Add(GaRadioButton* button);
    // Takes the first member whose flag is set as the checked one; none set keeps it.
    void FindChecked();
    void Check(int index);
    // Drops the member at `index` from being the checked one (its flag is already cleared).
    void Forget(int index);

    GaRadioButton* GetFirst() const { return m_members.empty() ? nullptr : m_members.front(); }
    GaRadioButton* GetLast() const { return m_members.empty() ? nullptr : m_members.back(); }
    GaRadioButton* GetAt(int index) const;
    // Null while nothing is checked.
    GaRadioButton* GetChecked() const { return GetAt(m_checkedIndex); }
    int GetCheckedIndex() const { return m_checkedIndex; }
    int GetCount() const { return m_count; }

private:
    int m_checkedIndex = -1;
    // The member that the next check unchecks.
    int m_currentIndex = -1;
    std::vector<GaRadioButton*> m_members;
    int m_count = 0;
};

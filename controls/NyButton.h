// The two-picture choice button of the conversion-mode bar and the group that keeps one of
// them selected; a button asks its handlers before it selects itself.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/event.h>

class NyButtonGroup;

// Processed on a button's handler (and so on its parent) before the button selects itself.
// It carries the button's window id and the integer 1; a handler refuses the change by
// setting the integer to 0.
wxDECLARE_EVENT(NYBUTTON_EVENT, wxCommandEvent);
#define EVT_NYBUTTON(id, fn) wx__DECLARE_EVT1(NYBUTTON_EVENT, id, wxCommandEventHandler(fn))

class NyButton : public wxControl {
public:
    NyButton() = default;
    NyButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxBitmap& selected,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
             const wxValidator& validator = wxDefaultValidator);

    bool Create(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxBitmap& selected,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                const wxValidator& validator = wxDefaultValidator);

    // The piece of the parent's skin drawn under the button.
    void SetBitmap(const wxBitmap& bitmap);
    // Sets the flag; a button in a group then has the group select it (or, for false, no
    // longer count it as the selection).
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    int GetIndex() const { return m_index; }

    // For the group only.
    void SetIndex(int index) { m_index = index; }
    void SetGroup(NyButtonGroup* group) { m_group = group; }
    void SetSelectedFlag(bool selected) { m_selected = selected; }

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    NyButtonGroup* m_group = nullptr;
    int m_index = -1;
    wxBitmap m_normal;
    wxBitmap m_selectedBitmap;
    wxBitmap m_background;
    bool m_selected = false;

    wxDECLARE_DYNAMIC_CLASS(NyButton);
    wxDECLARE_EVENT_TABLE();
};

// Keeps one of its buttons selected. The buttons stay the windows' own.
class NyButtonGroup {
public:
    NyButtonGroup() = default;

    NyButtonGroup* Add(NyButton* button);
    // Takes the first member whose flag is set as the selection; none set keeps it.
    void FindSelected();
    void Select(int index);
    // Drops the member at `index` from being the selection (its flag is already cleared).
    void Forget(int index);

    NyButton* GetFirst() const { return m_members.empty() ? nullptr : m_members.front(); }
    NyButton* GetLast() const { return m_members.empty() ? nullptr : m_members.back(); }
    NyButton* GetAt(int index) const;
    // Null while nothing is selected.
    NyButton* GetSelected() const { return GetAt(m_selectedIndex); }
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetCount() const { return m_count; }

private:
    int m_selectedIndex = -1;
    std::vector<NyButton*> m_members;
    int m_count = 0;
};

// The tool bar over the file list.
#include "NyToolBar.h"

#include <wx/dcclient.h>

#include "GaBitmapButton.h"
#include "SelectWindowEPUB.h"
#include "ThemeButton.h"
#include "WindowIds.h"

// Add Files, Delete and Clear All share OnListCommand, which maps the button id to a list command
// through kToolButtons; Add Folder has its own handler.
wxBEGIN_EVENT_TABLE(NyToolBar, wxPanel)
    EVT_PAINT(NyToolBar::OnPaint)
    EVT_BUTTON(ID_TOOL_ADD_FILE, NyToolBar::OnListCommand)
    EVT_BUTTON(ID_TOOL_ADD_FOLDER, NyToolBar::OnAddFolder)
    EVT_BUTTON(ID_TOOL_DELETE, NyToolBar::OnListCommand)
    EVT_BUTTON(ID_TOOL_CLEAR_ALL, NyToolBar::OnListCommand)
wxEND_EVENT_TABLE()

namespace {

// Ties a button id to the stem of its theme images and to its list command.
struct ToolButton {
    int id;
    const char* stem;
    int listCommand;  // what the list is asked to do; none for Add Folder
};

// Left to right.
const ToolButton kToolButtons[] = {
    {ID_TOOL_ADD_FILE, "image/toolbar/add-file", ID_ADD_FILE},
    {ID_TOOL_ADD_FOLDER, "image/toolbar/add-folder", 0},
    {ID_TOOL_DELETE, "image/toolbar/delete", ID_DELETE_ROWS},
    {ID_TOOL_CLEAR_ALL, "image/toolbar/clear-all", ID_CLEAR_ALL},
};

}  // namespace

// The same skin is kept as the painted background and passed to Create to cut the buttons'
// backgrounds; the destructor deletes it.
NyToolBar::NyToolBar(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     long style)
    : m_bitmap(skin)
{
    Create(skin, parent, id, position, size, style);
}

NyToolBar::~NyToolBar()
{
    delete m_bitmap;
    m_bitmap = nullptr;
}

bool NyToolBar::Create(const wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position,
                       const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, position, size, style, wxPanelNameStr))
        return false;
    const wxBitmap piece = skin && skin->IsOk() ? *skin : wxBitmap();
    wxPoint at(m_leftMargin, m_topMargin);
    // Buttons go left to right from the margins; with the defaults the second starts at x 13 plus
    // the first's width plus 4. The four slots of m_buttons index kToolButtons one to one.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] = CreateThemeButton(this, kToolButtons[i].id, kToolButtons[i].stem, at, piece);
        at.x += m_buttons[i]->GetSize().x + m_gap;
    }
    return true;
}

void NyToolBar::DisableButtons()
{
    // Null slots, as before Create, are skipped.
    for (GaBitmapButton* button : m_buttons)
        if (button)
            button->Disable();
}

void NyToolBar::EnableButtons()
{
    for (GaBitmapButton* button : m_buttons)
        if (button)
            button->Enable(true);
}

void NyToolBar::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Drawn at the bar's top-left, using the bitmap's mask.
    if (m_bitmap && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, true);
}

void NyToolBar::OnListCommand(wxCommandEvent& event)
{
    int command = 0;
    for (const ToolButton& button : kToolButtons)
        if (button.id == event.GetId())
            command = button.listCommand;
    wxWindow* top = wxGetTopLevelParent(this);
    // The list is searched only inside this bar's own frame; an id with no list command, or a
    // missing list, sends nothing.
    wxWindow* list = top ? top->FindWindow(ID_FILE_LIST) : nullptr;
    if (!list || command == 0)
        return;
    // Queued: the list's dialogs open after the button has finished its click.
    list->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, command));
}

void NyToolBar::OnAddFolder(wxCommandEvent&)
{
    SelectWindowEPUB::ChooseFolderToScan(this);
}

// The conversion-mode bar.
#include "FolionixRadioBar.h"

#include <wx/dcclient.h>
#include <wx/msgdlg.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ImageUtil.h"
#include "NyButton.h"
#include "ProductInfo.h"
#include "SelectWindowEPUB.h"
#include "WindowIds.h"

wxBEGIN_EVENT_TABLE(FolionixRadioBar, wxPanel)
    EVT_PAINT(FolionixRadioBar::OnPaint)
    EVT_NYBUTTON(MODE_TEXT, FolionixRadioBar::OnModeButton)
    EVT_NYBUTTON(MODE_IMAGE, FolionixRadioBar::OnModeButton)
    EVT_NYBUTTON(MODE_WORD, FolionixRadioBar::OnModeButton)
    EVT_NYBUTTON(MODE_MOBI, FolionixRadioBar::OnModeButton)
wxEND_EVENT_TABLE()

namespace {

struct ModeButton {
    int id;
    const char* image;
};

// Left to right, which is also their order in the group.
const ModeButton kButtons[] = {
    {MODE_TEXT, "text-to-pdf"},
    {MODE_IMAGE, "image-to-pdf"},
    {MODE_WORD, "word-to-pdf"},
    {MODE_MOBI, "mobi-to-pdf"},
};

wxBitmap Picture(const char* name, const char* state)
{
    // The file is named after the button's picture and its state, e.g. "word-to-pdf" in state
    // "pressed" gives "image/radiobar/word-to-pdf-pressed.png".
    return ImageUtil::LoadThemeBitmap(wxString("image/radiobar/") + name + "-" + state + ".png", wxBITMAP_TYPE_PNG);
}

}  // namespace

FolionixRadioBar::FolionixRadioBar() = default;

FolionixRadioBar::~FolionixRadioBar()
{
    // The bar owns the background bitmap handed to SetBitmap, so it is freed here along with the
    // bar.
    delete m_bitmap;
}

bool FolionixRadioBar::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, long style)
{
    // The bar takes the size of its background bitmap, so SetBitmap must come before Create;
    // without a usable bitmap the panel starts at 0 by 0.
    const wxSize size = m_bitmap && m_bitmap->IsOk() ? m_bitmap->GetSize() : wxSize(0, 0);
    if (!wxPanel::Create(parent, id, position, size, style, wxPanelNameStr))
        return false;
    m_group = std::make_unique<NyButtonGroup>();

    // Listed in the order of kButtons, so index i fills the member that GetButton later returns
    // for kButtons[i].id.
    NyButton** slots[] = {&m_textButton, &m_imageButton, &m_wordButton, &m_mobiButton};
    int x = 0;
    for (size_t i = 0; i < 4; ++i) {
        const wxBitmap normal = Picture(kButtons[i].image, "normal");
        const wxBitmap selected = Picture(kButtons[i].image, "pressed");
        // Each button is placed right after the previous one, at its picture's width: with
        // 80-pixel pictures the buttons sit at x 0, 80, 160 and 240.
        auto* button =
            new NyButton(this, kButtons[i].id, normal, selected, wxPoint(x, 0), normal.GetSize(), wxBORDER_NONE);
        // The button also gets the part of the background lying under it, cut at the same x.
        if (m_bitmap && m_bitmap->IsOk())
            button->SetBitmap(ImageUtil::GetSubBitmap(*m_bitmap, x, 0, normal.GetWidth(), normal.GetHeight()));
        // The text mode is selected at start, matching the text mode that the main frame installs
        // first.
        if (i == 0)
            button->SetSelected(true);
        *slots[i] = button;
        x += normal.GetWidth();
    }
    m_group->Add(m_textButton)->Add(m_imageButton)->Add(m_wordButton)->Add(m_mobiButton);
    m_group->FindSelected();
    return true;
}

NyButton* FolionixRadioBar::GetButton(int modeId) const
{
    switch (modeId) {
    case MODE_TEXT: return m_textButton;
    case MODE_IMAGE: return m_imageButton;
    case MODE_WORD: return m_wordButton;
    case MODE_MOBI: return m_mobiButton;
    default: return nullptr;
    }
}

void FolionixRadioBar::EnableButtons()
{
    // A slot is null before Create has made its button, so it is skipped.
    for (NyButton* button : {m_textButton, m_imageButton, m_wordButton, m_mobiButton})
        if (button)
            button->Enable(true);
}

void FolionixRadioBar::DisableButtons()
{
    for (NyButton* button : {m_textButton, m_imageButton, m_wordButton, m_mobiButton})
        if (button)
            button->Enable(false);
}

bool FolionixRadioBar::ConfirmModeChange()
{
    wxWindow* top = wxGetTopLevelParent(this);
    // The list is looked up in this bar's own frame by its window id; a window that is not a
    // SelectWindowEPUB counts as no list.
    auto* list = top ? wxDynamicCast(top->FindWindow(ID_FILE_LIST), SelectWindowEPUB) : nullptr;
    if (!list || list->GetRowCount() == 0)
        return true;
    wxMessageDialog question(this,
                             "To change the conversion type, you need to clear all files in the list first. "
                             "Are you sure you want to change it? ",
                             ProductInfo::GetAppName(), wxOK | wxCANCEL | wxICON_INFORMATION);
    if (question.ShowModal() != wxID_OK)
        return false;
    // The rows go only after the user pressed OK.
    list->RemoveAllRows();
    return true;
}

void FolionixRadioBar::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_bitmap && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, true);
}

void FolionixRadioBar::OnModeButton(wxCommandEvent& event)
{
    if (!ConfirmModeChange()) {
        // A refused change leaves the mode as it was and sets the event's int to 0 before
        // returning.
        event.SetInt(0);
        return;
    }
    // The same id is sent on to the frame at once, where the event table of the main frame maps
    // each mode id to its switch.
    wxCommandEvent changed(EVT_TYPE_CHANGED, event.GetId());
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->GetEventHandler()->ProcessEvent(changed);
}

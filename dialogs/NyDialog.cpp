// The PDF-to-ePub mode dialog, placed by hand from the measured texts.
#include "NyDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "WindowIds.h"

// Asks for a PDF-to-ePub mode with a question and a read-only mode box, two bold blocks describing
// the modes, a do-not-show checkbox and OK. The constructor makes every control, then Arrange sets
// fonts and computes each position from measured text sizes; SetFontSize arranges again. OK ends
// the modal loop, after which GetMode and IsDontShowAgain read the controls.
wxIMPLEMENT_CLASS(NyDialog, wxDialog);

wxBEGIN_EVENT_TABLE(NyDialog, wxDialog)
    EVT_BUTTON(ID_EPUB_OK, NyDialog::OnOK)
wxEND_EVENT_TABLE()

namespace {

constexpr int kMargin = 10;

// Read as two blocks of three: a heading, the line beside it, the line below it.
const char* const kModeTexts[6] = {
    "Text Mode:",
    "All contents of PDF will be converted except for images in PDF.",
    "Besides, you can copy contents of output ePub files.",
    "Image Mode:",
    "Convert PDF to ePub without any changes, but the output",
    "ePub files' contents can't be copied.",
};

// The room a control's label needs in its own font. Measured from the font rather than
// asked from the toolkit, which may not have taken a new font in yet while hidden.
wxSize LabelSize(wxWindow* control, const wxSize& padding)
{
    const wxSize text = control->GetTextExtent(control->GetLabel());
    const wxSize best = control->GetBestSize();
    // A best size of 80 x 20, a text of 90 x 15 and padding 28 x 4 give 118 x 20.
    return wxSize(std::max(best.x, text.x + padding.x), std::max(best.y, text.y + padding.y));
}

}  // namespace

NyDialog::NyDialog(wxWindow* parent, wxWindowID id, const wxArrayString& choices, const wxString& initial,
                   const wxString& title, const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // Starting from the system size makes SetFontSize with that same size do nothing.
    m_fontSize = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    m_panel = new wxPanel(this, wxID_ANY);
    m_question = new wxStaticText(m_panel, wxID_ANY, "To convert PDF to ePub,please select conversion mode: ");
    // With choices Text and Image, an initial Other starts at Text; with no choices the box starts
    // empty and nothing is selected.
    const wxString start = choices.Index(initial) != wxNOT_FOUND ? initial : choices.empty() ? wxString() : choices[0];
    m_mode = new wxComboBox(m_panel, ID_EPUB_MODE, start, wxDefaultPosition, wxSize(110, 28), choices,
                            wxCB_DROPDOWN | wxCB_READONLY);
    if (!start.empty())
        m_mode->SetStringSelection(start);
    for (int i = 0; i < 6; ++i)
        m_texts[i] = new wxStaticText(m_panel, wxID_ANY, kModeTexts[i]);
    m_dontShow = new wxCheckBox(m_panel, ID_EPUB_DONT_SHOW, "Do not show this message again");
    m_ok = new wxButton(m_panel, ID_EPUB_OK, "OK");
    Arrange();
}

void NyDialog::Arrange()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(m_fontSize);
    wxFont bold = font;
    bold.MakeBold();
    m_question->SetFont(font);
    for (wxStaticText* text : m_texts)
        text->SetFont(bold);
    m_dontShow->SetFont(font);
    m_ok->SetFont(font);

    // The fixed places are minimums: a text wider than its place pushes what follows it,
    // so nothing overlaps at a larger font.
    const wxSize question = LabelSize(m_question, wxSize(0, 0));
    m_question->SetSize(kMargin, 20, std::max(200, question.x), std::max(20, question.y));
    // A 250-wide question puts the box at 10 + 250 + 8 = 268; a narrower one still takes 200.
    const int comboX = kMargin + std::max(200, question.x) + 8;
    const wxSize combo(std::max(110, m_mode->GetBestSize().x), std::max(28, m_mode->GetBestSize().y));
    // Centred on the question's row: a 20-high question and a 28-high box put the box at y 16.
    m_mode->SetSize(comboX, 20 + (std::max(20, question.y) - combo.y) / 2, combo.x, combo.y);

    // A 15-pixel text gives a step of 20, a 22-pixel text 26.
    const int lineStep = std::max(20, LabelSize(m_texts[0], wxSize(0, 0)).y + 4);
    int y = 20 + std::max(combo.y, question.y) + 16;
    int right = comboX + combo.x;
    const int indents[2] = {70, 80};
    for (int block = 0; block < 2; ++block) {
        wxStaticText* const* texts = m_texts + 3 * block;
        const int blockTop = y;
        const wxSize label = LabelSize(texts[0], wxSize(0, 0));
        texts[0]->SetSize(kMargin, y, label.x, label.y);
        // The first line starts 70 (first block) or 80 (second) past the margin, or 6 past a wider
        // heading: a 75-wide heading gives 10 + 81 = 91.
        const int firstX = kMargin + std::max(indents[block], label.x + 6);
        const wxSize first = LabelSize(texts[1], wxSize(0, 0));
        texts[1]->SetSize(firstX, y, first.x, first.y);
        const wxSize second = LabelSize(texts[2], wxSize(0, 0));
        texts[2]->SetSize(kMargin, y + lineStep, second.x, second.y);
        right = std::max({right, firstX + first.x, kMargin + second.x});
        // Each block is at least 60 high: a step of 20 gives 60, a step of 26 gives 72.
        y = blockTop + std::max(60, 2 * lineStep + 20);
    }

    const wxSize box = LabelSize(m_dontShow, wxSize(28, 4));
    const wxSize button = LabelSize(m_ok, wxSize(24, 12));
    const int rowHeight = std::max(box.y, button.y);
    m_dontShow->SetSize(kMargin, y + (rowHeight - box.y) / 2, box.x, box.y);
    // OK stays at x 362 unless the checkbox ends within 20 pixels of it.
    const int okX = std::max(362, kMargin + box.x + 20);
    m_ok->SetSize(okX, y + (rowHeight - button.y) / 2, button.x, button.y);
    right = std::max(right, okX + button.x);

    // Ten pixels are added right of the widest control and below the last row.
    const wxSize content(right + kMargin, y + rowHeight + kMargin);
    m_panel->SetSize(content);
    SetClientSize(content);
    // Each Arrange recentres the dialog on the screen, also after a font change.
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

wxString NyDialog::GetMode() const
{
    return m_mode->GetValue();
}

bool NyDialog::IsDontShowAgain() const
{
    return m_dontShow->GetValue();
}

void NyDialog::SetFontSize(int points)
{
    if (points <= 0 || points == m_fontSize)
        return;
    m_fontSize = points;
    Arrange();
}

void NyDialog::OnOK(wxCommandEvent&)
{
    // The result is ID_EPUB_OK, not wxID_OK; a caller must compare with that.
    EndModal(ID_EPUB_OK);
}

// The PDF options dialog.
#include "GaOptionDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppGlobals.h"
#include "DomainOption.h"
#include "OptionChecks.h"
#include "ProductInfo.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(GaOptionDialog, wxDialog);

wxBEGIN_EVENT_TABLE(GaOptionDialog, wxDialog)
    EVT_BUTTON(ID_OPTION_OK, GaOptionDialog::OnOk)
    EVT_BUTTON(ID_OPTION_CANCEL, GaOptionDialog::OnCancel)
    EVT_BUTTON(ID_OPTION_RESET, GaOptionDialog::OnReset)
    EVT_TEXT(ID_OPTION_OWNER, GaOptionDialog::OnOwnerChange)
wxEND_EVENT_TABLE()

namespace {

// The page size and margins the dialog's Reset puts back (A4 as the dialog has always
// offered it: 841 points high, one less than the stored default).
constexpr int kResetWidth = 595;
constexpr int kResetHeight = 841;
constexpr int kResetMargin = 40;

// Each control is named after its field, so a script or a test can find it.
wxSpinCtrl* AddSpin(wxWindow* parent, wxSizer* grid, const wxString& label, const char* name, int low, int high,
                    bool unit)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    // The size GTK asks for: its entry and two buttons side by side; any narrower and GTK
    // warns on every layout and key.
    auto* spin = new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, low,
                                high, low, name);
    grid->Add(spin, 0, wxEXPAND);
    if (unit)
        grid->Add(new wxStaticText(parent, wxID_ANY, "pixels"), 0, wxALIGN_CENTER_VERTICAL);
    return spin;
}

wxTextCtrl* AddText(wxWindow* parent, wxSizer* grid, const wxString& label, const char* name, wxWindowID id, long style)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* text =
        new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, name);
    grid->Add(text, 1, wxEXPAND);
    return text;
}

}  // namespace

bool GaOptionDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                            const wxSize& size)
{
    if (!wxDialog::Create(parent, id, title, pos, size, wxDEFAULT_DIALOG_STYLE))
        return false;

    // Page size and margins across the whole width (GTK's spin controls are wide), then
    // the author, then the passwords beside the permissions.
    auto* sizeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Page Size(A4 Default)");
    auto* sizeGrid = new wxFlexGridSizer(6, 4, 6);
    m_width = AddSpin(sizeBox->GetStaticBox(), sizeGrid, "Width:", "width", 2, 2380, true);
    m_height = AddSpin(sizeBox->GetStaticBox(), sizeGrid, "Hieght:", "height", 2, 3364, true);
    sizeBox->Add(sizeGrid, 0, wxALL, 4);

    auto* marginBox = new wxStaticBoxSizer(wxVERTICAL, this, "Document Margins(pixels)");
    auto* marginGrid = new wxFlexGridSizer(4, 4, 6);
    m_top = AddSpin(marginBox->GetStaticBox(), marginGrid, "Top:", "top", 0, 841, false);
    m_bottom = AddSpin(marginBox->GetStaticBox(), marginGrid, "Bottom:", "bottom", 0, 841, false);
    m_left = AddSpin(marginBox->GetStaticBox(), marginGrid, "Left:", "left", 0, 595, false);
    m_right = AddSpin(marginBox->GetStaticBox(), marginGrid, "Right:", "right", 0, 595, false);
    marginBox->Add(marginGrid, 0, wxALL, 4);

    auto* describeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Document Description");
    auto* describeGrid = new wxFlexGridSizer(2, 4, 6);
    describeGrid->AddGrowableCol(1);
    m_author = AddText(describeBox->GetStaticBox(), describeGrid, "Author:", "author", wxID_ANY, 0);
    describeBox->Add(describeGrid, 0, wxALL | wxEXPAND, 4);

    auto* securityBox = new wxStaticBoxSizer(wxVERTICAL, this, "Document Security");
    auto* securityGrid = new wxFlexGridSizer(2, 4, 6);
    securityGrid->AddGrowableCol(1);
    // The owner box is filled last (ShowOption), so its change event finds the permission
    // boxes built.
    m_owner = AddText(securityBox->GetStaticBox(), securityGrid, "Owner Password:", "owner", ID_OPTION_OWNER,
                      wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    m_user = AddText(securityBox->GetStaticBox(), securityGrid, "User Password:", "user", wxID_ANY, wxTE_PASSWORD);
    securityBox->Add(securityGrid, 1, wxALL | wxEXPAND, 4);

    auto* permissionBox = new wxStaticBoxSizer(wxVERTICAL, this, "Permission(not allowed):");
    wxWindow* permissionParent = permissionBox->GetStaticBox();
    m_copy = new wxCheckBox(permissionParent, wxID_ANY, "Copy", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "copy");
    m_print = new wxCheckBox(permissionParent, wxID_ANY, "Print", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "print");
    m_edit = new wxCheckBox(permissionParent, wxID_ANY, "Edit", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "edit");
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    for (wxCheckBox* box : {m_copy, m_print, m_edit})
        boxes->Add(box, 0, wxALL, 3);
    permissionBox->Add(boxes);
    // The group's own label is not counted in its width.
    permissionBox->Add(permissionParent->GetTextExtent(permissionBox->GetStaticBox()->GetLabel()).x + 16, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_OPTION_RESET, "Reset"));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_OPTION_OK, "Ok"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, ID_OPTION_CANCEL, "Cancel"));
    // Escape and the close box are Cancel: they store nothing.
    SetEscapeId(ID_OPTION_CANCEL);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(securityBox, 1, wxEXPAND | wxRIGHT, 6);
    bottom->Add(permissionBox, 0, wxEXPAND);

    auto* all = new wxBoxSizer(wxVERTICAL);
    for (wxSizer* group : {static_cast<wxSizer*>(sizeBox), static_cast<wxSizer*>(marginBox),
                           static_cast<wxSizer*>(describeBox), static_cast<wxSizer*>(bottom)})
        all->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    all->AddStretchSpacer();
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    // The asked size, or more when the fonts and controls need more room.
    SetSizerAndFit(all);
    const wxSize fitted = GetSize();
    SetSize(wxSize(std::max(size.x, fitted.x), std::max(size.y, fitted.y)));
    Layout();

    ShowOption(TheDomainOption ? TheDomainOption->GetPageOption() : PageOption());
    return true;
}

void GaOptionDialog::ShowOption(const PageOption& option)
{
    // Spin controls hold whole points: a stored fraction is cut off.
    m_width->SetValue(static_cast<int>(option.width));
    m_height->SetValue(static_cast<int>(option.height));
    m_top->SetValue(static_cast<int>(option.up));
    m_bottom->SetValue(static_cast<int>(option.down));
    m_left->SetValue(static_cast<int>(option.left));
    m_right->SetValue(static_cast<int>(option.right));
    m_author->ChangeValue(option.author);
    m_user->ChangeValue(option.user);
    m_copy->SetValue(option.copy == 0);
    m_print->SetValue(option.print == 0);
    m_edit->SetValue(option.edit == 0);
    m_owner->ChangeValue(option.owner);
    FollowOwnerPassword();
}

PageOption GaOptionDialog::GetShownOption() const
{
    PageOption option;
    option.width = m_width->GetValue();
    option.height = m_height->GetValue();
    option.up = m_top->GetValue();
    option.down = m_bottom->GetValue();
    option.left = m_left->GetValue();
    option.right = m_right->GetValue();
    option.author = m_author->GetValue();
    option.owner = m_owner->GetValue();
    option.user = m_user->GetValue();
    option.copy = m_copy->GetValue() ? 0 : 1;
    option.print = m_print->GetValue() ? 0 : 1;
    option.edit = m_edit->GetValue() ? 0 : 1;
    return option;
}

// Permissions can only be withheld with an owner password: without one any reader may
// lift them.
void GaOptionDialog::FollowOwnerPassword()
{
    const bool enable = !m_owner->GetValue().empty();
    for (wxCheckBox* box : {m_copy, m_print, m_edit})
        box->Enable(enable);
}

void GaOptionDialog::OnOwnerChange(wxCommandEvent& event)
{
    if (m_copy)
        FollowOwnerPassword();
    event.Skip();
}

void GaOptionDialog::OnReset(wxCommandEvent&)
{
    m_width->SetValue(kResetWidth);
    m_height->SetValue(kResetHeight);
    for (wxSpinCtrl* spin : {m_top, m_bottom, m_left, m_right})
        spin->SetValue(kResetMargin);
    m_author->Clear();
    m_user->Clear();
    m_owner->Clear();
    for (wxCheckBox* box : {m_copy, m_print, m_edit})
        box->SetValue(false);
    FollowOwnerPassword();
}

// EndDialog rather than EndModal: the dialog also works when shown without a modal loop.
void GaOptionDialog::OnCancel(wxCommandEvent&)
{
    EndDialog(wxID_OK);
}

void GaOptionDialog::OnOk(wxCommandEvent&)
{
    const PageOption option = GetShownOption();
    const wxString refusal = CheckPageOption(option);
    if (!refusal.empty()) {
        wxMessageBox(refusal, ProductInfo::GetAppName(), wxOK | wxCENTRE, this);
        return;
    }
    if (TheDomainOption) {
        TheDomainOption->SetPageOption(option);
        // The new options hold for this run of the program either way; the user must
        // know when they will be gone at the next start.
        if (!TheDomainOption->SavePage())
            wxMessageBox("The PDF options could not be saved; they hold until the program ends.",
                         ProductInfo::GetAppName(), wxOK | wxICON_WARNING | wxCENTRE, this);
    }
    EndDialog(wxID_OK);
}

void ShowOptionDialog(wxWindow* parent)
{
    GaOptionDialog dialog;
    if (!dialog.Create(parent, wxID_ANY, "Preference"))
        return;
    dialog.CentreOnParent();
    dialog.ShowModal();
}

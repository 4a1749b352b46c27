// The update dialog.
#include "TevProgressDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "CloseRequests.h"
#include "DomainOption.h"
#include "Platform.h"
#include "ProductInfo.h"
#include "ScreenFit.h"
#include "UpdateCheck.h"
#include "VersionCompare.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(TevProgressDialog, wxDialog);

wxBEGIN_EVENT_TABLE(TevProgressDialog, wxDialog)
    EVT_BUTTON(ID_UPDATE_CANCEL, TevProgressDialog::OnCancel)
    EVT_BUTTON(ID_UPDATE_OK, TevProgressDialog::OnOk)
    EVT_COMMAND(wxID_ANY, EVT_UPDATE_RESULT, TevProgressDialog::OnResult)
    EVT_CLOSE(TevProgressDialog::OnClose)
    EVT_SHOW(TevProgressDialog::OnShow)
wxEND_EVENT_TABLE()

namespace {

// Room left and right of the texts.
constexpr int kMargin = 20;
// The width the dialog may grow to for its texts.
constexpr int kMaxWidth = 640;

}  // namespace

TevProgressDialog::TevProgressDialog() : m_stopped(std::make_shared<std::atomic<bool>>(false)) {}

// A dialog that goes, however it goes, takes its check with it.
TevProgressDialog::~TevProgressDialog()
{
    m_stopped->store(true);
}

bool TevProgressDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                               const wxSize& size, long style, const wxString& name)
{
    if (!wxDialog::Create(parent, id, title, position, size, style, name))
        return false;
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxFont bold = normal;
    bold.MakeBold();

    auto* panel = new wxPanel(this, wxID_ANY);
    m_first = new wxStaticText(panel, wxID_ANY, "Connecting server");
    m_first->SetFont(bold);
    m_second = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_second->SetFont(normal);
    m_second->Hide();
    m_gauge = new wxGauge(panel, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    m_cancel = new wxButton(panel, ID_UPDATE_CANCEL, "Cancel");
    m_ok = new wxButton(panel, ID_UPDATE_OK, "Ok");
    m_ok->Hide();
    // Escape is the Cancel button.
    SetEscapeId(ID_UPDATE_CANCEL);

    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(m_first, 0, wxLEFT | wxRIGHT | wxTOP, kMargin);
    texts->AddSpacer(12);
    texts->Add(m_second, 0, wxLEFT | wxRIGHT, kMargin);
    texts->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    texts->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_ok, 0, wxRIGHT, 10);
    buttons->Add(m_cancel, 0);
    texts->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 12);
    panel->SetSizer(texts);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 1, wxEXPAND);
    SetSizer(top);
    Layout();
    Bind(wxEVT_IDLE, &TevProgressDialog::OnFirstIdle, this);
    return true;
}

int TevProgressDialog::ShowFor(wxWindow* parent)
{
    auto* dialog = new TevProgressDialog;
    if (!dialog->Create(parent, ID_UPDATE_DIALOG, "Check for update", wxDefaultPosition, wxSize(400, 170))) {
        delete dialog;
        return wxID_CANCEL;
    }
    dialog->Centre(wxBOTH);
    const int result = dialog->ShowModal();
    dialog->Destroy();
    return result;
}

void TevProgressDialog::OnShow(wxShowEvent& event)
{
    event.Skip();
    // The main window is held by being disabled, not by a grab of the toolkit, which would
    // keep the window manager's close of it from ever arriving (it ends the check instead).
    if (event.IsShown() && IsModal() && !m_othersDisabled) {
        m_othersDisabled = std::make_unique<wxWindowDisabler>(this);
        platform::ReleaseModalGrab(this);
    } else if (!event.IsShown()) {
        m_othersDisabled.reset();
    }
}

void TevProgressDialog::OnFirstIdle(wxIdleEvent& event)
{
    event.Skip();
    if (m_started)
        return;
    m_started = true;
    Unbind(wxEVT_IDLE, &TevProgressDialog::OnFirstIdle, this);
    static wxString process = "process";
    // A worker that cannot start would leave the dialog waiting for ever: that is a failure.
    if (!UpdateCheck::Start(&process, m_stopped))
        ShowResult(wxString());
}

void TevProgressDialog::OnResult(wxCommandEvent& event)
{
    if (!m_done && !m_stopped->load())
        ShowResult(event.GetString());
}

void TevProgressDialog::ShowResult(const wxString& offered)
{
    const wxString product = ProductInfo::GetProductDisplayName();
    if (offered.empty()) {
        m_first->SetLabel("Update failed!Please check if the network is available.");
    } else if (CompareVersion(ProductInfo::GetVersion(), offered) < 0) {
        m_first->SetLabel("A new version of " + product + "(" + offered + ") is available.");
        m_second->SetLabel("Click Ok to open download page.");
        m_ok->Show();
    } else {
        m_first->SetLabel("This version of " + product + "(" + ProductInfo::GetVersion() + ")");
        m_second->SetLabel("is the latest version.");
    }
    m_gauge->Hide();
    m_second->Show();
    m_done = true;
    // The dialog grows to hold its texts; only a text wider than any dialog should be (a
    // long version text from the server) wraps.
    const int widest = kMaxWidth - 2 * kMargin;
    if (m_first->GetBestSize().x > widest)
        m_first->Wrap(widest);
    const wxSize needed = GetChildren().front()->GetSizer()->GetMinSize();
    const wxSize client = GetClientSize();
    if (needed.x > client.x || needed.y > client.y) {
        SetClientSize(std::max(needed.x, client.x), std::max(needed.y, client.y));
        CentreOnParent();
        platform::FitOnScreen(this);
    }
    Layout();
    GetChildren().front()->Layout();
    if (m_ok->IsShown())
        m_ok->SetFocus();
}

void TevProgressDialog::Dismiss()
{
    // A check still on its way is broken off; whatever it would have said is dropped.
    if (!m_done)
        m_stopped->store(true);
    if (IsModal())
        EndModal(wxID_OK);
}

void TevProgressDialog::OnCancel(wxCommandEvent&)
{
    Dismiss();
}

void TevProgressDialog::OnClose(wxCloseEvent& event)
{
    const bool modal = IsModal();
    Dismiss();
    if (!modal)
        event.Skip();
}

void TevProgressDialog::OnOk(wxCommandEvent&)
{
    const wxString page = TheDomainOption ? TheDomainOption->GetDownloadUrl() : wxString();
    if (!page.empty())
        platform::OpenInShell(page);
    EndModal(wxID_OK);
}

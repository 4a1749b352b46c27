// The update dialog: runs one update check of its own and shows what it found; when a newer
// version exists, Ok opens the download page. Cancel, Escape or the close box before the
// result stop the check and close the dialog at once.
#pragma once

#include <atomic>
#include <memory>

#include <wx/dialog.h>

class wxButton;
class wxWindowDisabler;
class wxGauge;
class wxStaticText;

class TevProgressDialog : public wxDialog {
public:
    TevProgressDialog();
    ~TevProgressDialog() override;

    virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                        const wxSize& size, long style = wxDEFAULT_DIALOG_STYLE,
                        const wxString& name = wxDialogNameStr);

    // Opens the dialog as the Help menu does (id 1012, "Check for update", 400 x 170,
    // centred), shows it modally and destroys it; answers what it ended with.
    static int ShowFor(wxWindow* parent);

    // Whether the result has arrived.
    bool IsDone() const { return m_done; }

private:
    void OnFirstIdle(wxIdleEvent& event);
    void OnResult(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnShow(wxShowEvent& event);
    // Shows the outcome for the offered version (empty: the check failed).
    void ShowResult(const wxString& offered);
    // Stops the check that is still on its way, if any, and ends the dialog.
    void Dismiss();

    wxStaticText* m_first = nullptr;
    wxStaticText* m_second = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_ok = nullptr;
    bool m_done = false;
    bool m_started = false;
    // The check's stop flag, shared with its worker.
    std::shared_ptr<std::atomic<bool>> m_stopped;
    // The program's other windows, disabled while the dialog shows modally.
    std::unique_ptr<wxWindowDisabler> m_othersDisabled;

    wxDECLARE_DYNAMIC_CLASS(TevProgressDialog);
    wxDECLARE_EVENT_TABLE();
};

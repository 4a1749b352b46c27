// The main window: the shaped frame base that closes safely during a run, and the
// application frame that builds the panels, switches modes and locks the panels for a run.
#pragma once

#include <functional>
#include <memory>

#include <wx/timer.h>

#include "PagesmithService.h"
#include "VODazzleFrame.h"

class NyMenuBar;
class OutputWindow;
class SelectWindowEPUB;

class MainFrame : public VODazzleFrame {
public:
    MainFrame() = default;

    // Takes the skin bitmap as the frame's background (the frame owns it from here on) and
    // creates the shaped frame without a parent.
    virtual bool CreateSkinned(wxWindowID id, wxBitmap* skin, const wxString& title);
    // The creation entry that start-up calls with the frame's id and title.
    virtual bool Create(wxWindowID id, const wxString& title);
    // Switches the program's language through the switch the application installed;
    // nothing happens before one is installed.
    virtual void SetLanguage(int language);
    using LanguageSwitch = std::function<void(int language)>;
    void SetLanguageSwitch(LanguageSwitch languageSwitch) { m_languageSwitch = std::move(languageSwitch); }
    virtual void OnCloseWindow(wxCloseEvent& event);

    // True from an accepted close until the frame is destroyed.
    bool IsClosing() const { return m_closing; }

private:
    void OnCloseTimer(wxTimerEvent& event);
    // The window manager asked the frame to close while a modal dialog was open: a check for
    // updates ends at once, any other dialog keeps its question, and the frame closes as
    // soon as none is left.
    void OnBlockedCloseRequest();
    void OnBlockedCloseTimer(wxTimerEvent& event);

    wxTimer m_closeTimer;
    wxTimer m_blockedCloseTimer;
    bool m_closing = false;
    LanguageSwitch m_languageSwitch;

    wxDECLARE_DYNAMIC_CLASS(MainFrame);
    wxDECLARE_EVENT_TABLE();
};

class MainFrameFOLIONIX : public MainFrame {
public:
    MainFrameFOLIONIX();
    ~MainFrameFOLIONIX() override;

    bool Create(wxWindowID id, const wxString& title) override;

    // The image mode's PDF writing service, alive as long as the frame; never null
    // (CreatePdf2Service ends the program rather than answer without a record).
    PagesmithService* GetPdfService() const { return m_pdfService.get(); }
    NyMenuBar* GetSkinMenuBar() const { return m_menuBar; }

    // Rebuilds the list's output-type choices; answers the choice text ("PDF").
    wxString SetOutputTypes();
    // Every row back to the first output type and "Not Converted", names kept.
    void ResetRows();

private:
    struct PdfServiceDeleter {
        void operator()(PagesmithService* service) const { FreePdf2Service(service); }
    };

    SelectWindowEPUB* GetList() const;
    OutputWindow* GetOutput() const;
    void SwitchMode(int modeId);
    void OnConversionFinished(wxCommandEvent& event);
    void OnConversionStarted(wxCommandEvent& event);
    void OnTextMode(wxCommandEvent& event);
    void OnImageMode(wxCommandEvent& event);
    void OnWordMode(wxCommandEvent& event);
    void OnMobiMode(wxCommandEvent& event);

    std::unique_ptr<PagesmithService, PdfServiceDeleter> m_pdfService;
    // Child window: wxWidgets destroys it.
    NyMenuBar* m_menuBar = nullptr;

    wxDECLARE_DYNAMIC_CLASS(MainFrameFOLIONIX);
    wxDECLARE_EVENT_TABLE();
};

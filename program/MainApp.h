// The application object: start-up, the first-idle update check, shutdown, language.
#pragma once

#include <wx/app.h>
#include <wx/intl.h>

class MainApp : public wxApp {
public:
    ~MainApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnFirstIdle(wxIdleEvent& event);
    void SetLanguage(int language);

private:
    wxLocale m_locale;
    bool m_firstIdleDone = false;
};

wxDECLARE_APP(MainApp);

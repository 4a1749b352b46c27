// The menu bar's dialogs.
#include "MenuDialogs.h"

#include <wx/app.h>

#include "AboutDialog.h"
#include "GaOptionDialog.h"
#include "SettingProxy.h"
#include "TevProgressDialog.h"

// The proxy dialog alone gets the menu bar as its parent; the preference and update dialogs get
// the top window.
void ShowProxyDialog(wxWindow* menuBar)
{
    OpenProxySettings(menuBar);
}

void ShowPreferenceDialog()
{
    ShowOptionDialog(wxTheApp->GetTopWindow());
}

void ShowUpdateDialog()
{
    TevProgressDialog::ShowFor(wxTheApp->GetTopWindow());
}

void ShowAboutDialog()
{
    OpenAboutBox(nullptr);
}

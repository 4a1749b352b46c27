// The menu bar's dialogs.
#include "MenuDialogs.h"

#include <wx/app.h>

#include "AboutDialog.h"
#include "GaOptionDialog.h"
#include "SettingProxy.h"

void ShowProxyDialog(wxWindow* menuBar)
{
    OpenProxySettings(menuBar);
}

void ShowPreferenceDialog()
{
    ShowOptionDialog(wxTheApp->GetTopWindow());
}

void ShowUpdateDialog() {}

void ShowAboutDialog()
{
    OpenAboutBox(nullptr);
}

// The menu bar's dialogs.
#include "MenuDialogs.h"

#include <wx/app.h>

#include "GaOptionDialog.h"

void ShowProxyDialog(wxWindow*) {}

void ShowPreferenceDialog()
{
    ShowOptionDialog(wxTheApp->GetTopWindow());
}

void ShowUpdateDialog() {}

void ShowAboutDialog() {}

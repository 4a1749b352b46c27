// The menu bar's dialogs.
#include "MenuDialogs.h"

void ShowProxyDialog(wxWindow*) {}

void ShowPreferenceDialog() {}

void ShowUpdateDialog() {}

void ShowAboutDialog() {}

// The dialogs that the menu bar opens. Each opens its dialog modally and returns when it
// has closed. GUI thread only.
#pragma once

class wxWindow;

// "Set Proxy": the proxy settings, over the menu bar.
void ShowProxyDialog(wxWindow* menuBar);
// "Preference": the PDF options, over the main window.
void ShowPreferenceDialog();
// "Check for Update": the update check with its result.
void ShowUpdateDialog();
// "About".
void ShowAboutDialog();

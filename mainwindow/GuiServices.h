// The windows the engine needs and may not make itself: the message box of the prompt
// service, the open-file dialog of adding files, and the file list that folder scans
// deliver to. The main frame installs them into the engine when it is built.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxEvtHandler;
struct PromptRequest;

class GuiServices {
public:
    virtual ~GuiServices() = default;

    // GUI thread, before any worker may ask: installs the three below into the engine.
    static void Install();

    // wxMessageBox with the product name as caption, on the application's top window when
    // the request asks for it (else without a parent); answers the button.
    static int ShowMessageBox(const PromptRequest& request);
    // The open-file dialog "Select One or More Files" on the top window: several existing
    // files in `folder` with `filter`; the chosen paths, none when cancelled.
    static wxArrayString ChooseFiles(const wxString& folder, const wxString& filter);
    // The event handler of the file list (window 2006), or null when there is none.
    static wxEvtHandler* FindFileList();
};

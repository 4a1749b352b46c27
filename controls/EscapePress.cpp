// Escape as a click on a picture button.
#include "EscapePress.h"

#include <wx/dialog.h>

void PressOnEscape(wxDialog& dialog, wxWindowID id)
{
    // The char hook comes to the dialog before the focused control sees the key.
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog, id](wxKeyEvent& event) {
        wxWindow* button = event.GetKeyCode() == WXK_ESCAPE ? dialog.FindWindow(id) : nullptr;
        if (!button || !button->IsShown() || !button->IsEnabled()) {
            event.Skip();
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    });
}

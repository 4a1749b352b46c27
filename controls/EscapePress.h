// Escape in a dialog whose buttons are pictures. wxDialog's escape id finds only a wxButton,
// so without this Escape would do nothing in such a dialog.
#pragma once

#include <wx/defs.h>

class wxDialog;

// From now on Escape, wherever the focus is in `dialog`, clicks its button `id` as the
// pointer would: the dialog ends as that button ends it, through its own handler. A button
// that is not there, or is hidden or disabled, is not clicked, and the key goes on as if
// this had not been called.
void PressOnEscape(wxDialog& dialog, wxWindowID id);

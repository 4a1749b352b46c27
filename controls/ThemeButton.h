// The usual way a skinned window makes an image button: three pictures of the theme over
// the piece of the window's skin that the button covers.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "GaBitmapButton.h"

// A button at `position` on `parent`, as large as "<stem>-normal.png", showing
// "<stem>-current.png" under the pointer and "<stem>-pressed.png" while pressed; a disabled
// button shows its normal picture. Its background is the piece of `skin` at its place.
GaBitmapButton* CreateThemeButton(wxWindow* parent, wxWindowID id, const wxString& stem, const wxPoint& position,
                                  const wxBitmap& skin);

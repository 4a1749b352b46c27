// The checks the PDF options dialog makes before it stores new page options, kept apart
// from the dialog so they can be tried without a window. The password rule is also asked
// when a run starts, for passwords stored before it held.
#pragma once

#include <wx/string.h>

#include "PageOption.h"

// The first refusal of `option`, in the order the dialog reports them: the margins that
// leave text no room (CheckPageRoom), then the passwords; empty when the options may be
// stored.
wxString CheckPageOption(const PageOption& option);

// The first refusal of the passwords: one holding a character a PDF password cannot carry
// (owner first), or an owner and a user password that a PDF would take as one. Empty when
// every PDF made with them opens with each password as typed.
wxString CheckPasswords(const PageOption& option);

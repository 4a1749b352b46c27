// The checks the PDF options dialog makes before it stores new page options, kept apart
// from the dialog so they can be tried without a window.
#pragma once

#include <wx/string.h>

#include "PageOption.h"

// The first refusal of `option`, in the order the dialog reports them; empty when the
// options may be stored. Margins that fill the whole page are accepted.
wxString CheckPageOption(const PageOption& option);

// Reads what the X server shows, so a test can look at the pixels of real windows.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace controltest {

// The screen's pixels inside `area` (screen coordinates), or an invalid image when the
// display cannot be read.
wxImage CaptureScreen(const wxRect& area);

}  // namespace controltest

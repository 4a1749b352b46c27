// Reads what the X server shows, so a test can look at the pixels of real windows.
#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace testsupport {

// The screen's pixels inside `area` (screen coordinates), or an invalid image when the
// display cannot be read.
wxImage CaptureScreen(const wxRect& area);

// Runs the event loop and captures `area` until `ready` accepts the picture or `timeoutMs`
// has passed; answers the last capture either way, so the caller's checks tell what is wrong.
wxImage CaptureWhen(const wxRect& area, const std::function<bool(const wxImage&)>& ready, int timeoutMs = 4000);

}  // namespace testsupport

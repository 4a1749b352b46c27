// The window manager's close requests that the toolkit drops: while a modal dialog or
// message box is open, a close asked of another window of the program (the main window,
// say) does nothing at all. These let such a window hear of the request and act on it later.
#pragma once

#include <functional>

class wxTopLevelWindow;

namespace platform {

// Calls `onBlocked` on the GUI thread each time the window manager asks `window` to close
// while it is disabled for a modal dialog. A dialog that holds the input by a GTK grab
// keeps the request from the window altogether (see ReleaseModalGrab). Holds as long as the
// window lives; GUI thread.
void WatchBlockedCloseRequests(wxTopLevelWindow* window, std::function<void()> onBlocked);

// Whether a modal dialog or message box of the program keeps `window` from its user now.
bool IsBlockedByModal(const wxTopLevelWindow* window);

// Lets the shown modal `dialog` hold the program's other windows by their being disabled
// only, not by a GTK grab as well: GTK hands no close request to any window past a grab.
// The caller keeps the other windows disabled (wxWindowDisabler) while the dialog shows.
void ReleaseModalGrab(wxTopLevelWindow* dialog);

}  // namespace platform

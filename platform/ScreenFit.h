// Dialogs that always fit their screen. Message boxes and dialogs show texts that are not
// the program's own (paths, a server's reply); however long such a text is, the window
// stays inside the screen's work area, where its buttons and close box can be reached.
#pragma once

class wxTopLevelWindow;

namespace platform {

// GUI thread, once, before the first dialog: every message box wraps a word too long for a
// line (a path, say) and scrolls a text too tall for the screen, and every other modal
// dialog is made no larger than the work area of its screen and moved into it when shown.
void KeepDialogsOnScreen();

// Makes `window` no larger than the work area of the screen it is on (its parent's, when
// it is not placed yet) and moves it inside; for a window that grows while it is shown.
void FitOnScreen(wxTopLevelWindow* window);

}  // namespace platform

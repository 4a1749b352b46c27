// Helpers for tests that run real windows under a virtual X server: running the event
// loop until a condition holds (always with a deadline), and counting events.
#pragma once

#include <functional>

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxUIActionSimulator;
typedef struct _GtkWidget GtkWidget;
class wxWindow;

namespace testsupport {

// Runs the wx event loop until `done` answers true or `timeoutMs` has passed; answers
// the last value of `done`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs the event loop until what is already on its way has been handled: waits for the
// X server to answer, then dispatches until no X event, pending wx event or posted call
// is left. For checks that something did not happen, and before reading the screen.
void Settle(int timeoutMs = 3000);

// Waits until the X server has the pointer at `point` (screen coordinates), then settles.
bool WaitForPointerAt(const wxPoint& point, int timeoutMs = 3000);
// Waits until the X server has the left button down (or up), then settles.
bool WaitForLeftButton(bool down, int timeoutMs = 3000);

// Shows a window and waits until it is on the screen and painted.
bool ShowAndWait(wxWindow* window, int timeoutMs = 3000);
// Sends the top-level window WM_DELETE_WINDOW, as a window manager's close does; only sent.
void AskToCloseAsWindowManager(wxWindow* window);
// Destroys a top-level window and waits until it is gone.
bool DestroyAndWait(wxWindow* window, int timeoutMs = 3000);

// Waits until `window` has been laid out and painted in a frame that started after the
// call, then has the server finish the drawing; before reading what the screen shows.
bool WaitForPaint(wxWindow* window, int timeoutMs = 3000);
// The same for a GTK window that wxWidgets does not know (a message box).
bool WaitForPaint(GtkWidget* widget, int timeoutMs = 3000);

// The left button through the simulator, each waiting until the server reports the
// button's new state. Two presses at one place within the double-click time make a double
// click, so a press first waits out that time since the last press made here: separate
// clicks stay separate, as a person's are; DoubleClickLeft makes a double click.
void PressLeft(wxUIActionSimulator& sim);
void ReleaseLeft(wxUIActionSimulator& sim);
void ClickLeft(wxUIActionSimulator& sim);
void DoubleClickLeft(wxUIActionSimulator& sim);
// Moves the pointer and waits until the server has it there.
void MoveMouse(wxUIActionSimulator& sim, const wxPoint& screenPoint);

// Counts the events of one type that reach a handler (passing them on), so a test can
// wait for the n-th one.
class EventCounter {
public:
    EventCounter(wxEvtHandler* handler, wxEventType type);
    ~EventCounter();
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int Count() const { return m_count; }
    // Runs the event loop until `count` events have arrived in all; answers whether they did.
    bool WaitFor(int count = 1, int timeoutMs = 5000);

private:
    void OnEvent(wxEvent& event);

    wxEvtHandler* m_handler;
    wxEventType m_type;
    int m_count = 0;
};

}  // namespace testsupport

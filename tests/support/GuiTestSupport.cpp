// Event loop helpers for tests and tools that drive real windows.
#include "GuiTestSupport.h"

#include <chrono>
#include <thread>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace testsupport {

namespace {

// One round of the loop; answers whether anything was handled.
bool PumpOnce()
{
    bool handled = false;
    if (wxTheApp->HasPendingEvents()) {
        wxTheApp->ProcessPendingEvents();
        handled = true;
    }
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        while (loop->Pending()) {
            loop->Dispatch();
            handled = true;
        }
    } else {
        wxYield();
    }
    wxTheApp->ProcessIdle();
    return handled || wxTheApp->HasPendingEvents();
}

void SyncWithServer()
{
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_sync(display);
}

// When the server had surely taken the last press made here: GTK compares the server's
// times of two presses, and the server may take a press later than it was sent.
std::chrono::steady_clock::time_point g_lastPress;

void AfterPaint(GdkFrameClock*, gpointer painted)
{
    ++*static_cast<int*>(painted);
}

void WaitPastDoubleClickTime()
{
    const int doubleClickMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    const auto free = g_lastPress + std::chrono::milliseconds(doubleClickMs > 0 ? doubleClickMs + 20 : 520);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= free; }, 2000);
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        if (!PumpOnce())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void Settle(int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Two quiet rounds in a row, each after a round trip to the server: what a handler
    // asked of the server in the first has come back by the second. A worker that keeps
    // sending progress never lets the loop be quiet; a bounded number of rounds then
    // handles what was on its way when the call began.
    int quiet = 0;
    for (int round = 0; round < 100 && quiet < 2 && std::chrono::steady_clock::now() < end; ++round) {
        SyncWithServer();
        quiet = PumpOnce() ? 0 : quiet + 1;
    }
}

bool WaitForPointerAt(const wxPoint& point, int timeoutMs)
{
    const bool arrived = PumpUntil([&] { return wxGetMousePosition() == point; }, timeoutMs);
    Settle();
    return arrived;
}

bool WaitForLeftButton(bool down, int timeoutMs)
{
    const bool arrived = PumpUntil([&] { return wxGetMouseState().LeftIsDown() == down; }, timeoutMs);
    Settle();
    return arrived;
}

bool WaitForPaint(wxWindow* window, int timeoutMs)
{
    GtkWidget* widget = window->GetHandle();
    if (!PumpUntil([&] { return window->IsShownOnScreen() && gtk_widget_get_frame_clock(widget); }, timeoutMs))
        return false;
    return WaitForPaint(widget, timeoutMs);
}

bool WaitForPaint(GtkWidget* widget, int timeoutMs)
{
    if (!PumpUntil([&] { return gtk_widget_get_mapped(widget) && gtk_widget_get_frame_clock(widget); }, timeoutMs))
        return false;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
    int painted = 0;
    const gulong handler = g_signal_connect(clock, "after-paint", G_CALLBACK(AfterPaint), &painted);
    gtk_widget_queue_draw(widget);
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
    const bool done = PumpUntil([&] { return painted > 0; }, timeoutMs);
    g_signal_handler_disconnect(clock, handler);
    SyncWithServer();
    return done;
}

void AskToCloseAsWindowManager(wxWindow* window)
{
    GdkWindow* gdkWindow = window ? gtk_widget_get_window(window->GetHandle()) : nullptr;
    if (!gdkWindow)
        return;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = GDK_WINDOW_XID(gdkWindow);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
}

bool ShowAndWait(wxWindow* window, int timeoutMs)
{
    window->Show();
    return WaitForPaint(window, timeoutMs);
}

bool DestroyAndWait(wxWindow* window, int timeoutMs)
{
    window->Destroy();
    return PumpUntil([&] { return !wxTopLevelWindows.Find(window) && !wxPendingDelete.Member(window); }, timeoutMs);
}

void PressLeft(wxUIActionSimulator& sim)
{
    WaitPastDoubleClickTime();
    sim.MouseDown();
    WaitForLeftButton(true);
    g_lastPress = std::chrono::steady_clock::now();
}

void ReleaseLeft(wxUIActionSimulator& sim)
{
    sim.MouseUp();
    WaitForLeftButton(false);
}

void ClickLeft(wxUIActionSimulator& sim)
{
    PressLeft(sim);
    ReleaseLeft(sim);
}

void DoubleClickLeft(wxUIActionSimulator& sim)
{
    WaitPastDoubleClickTime();
    sim.MouseDblClick();
    WaitForLeftButton(false);
    g_lastPress = std::chrono::steady_clock::now();
}

void MoveMouse(wxUIActionSimulator& sim, const wxPoint& screenPoint)
{
    sim.MouseMove(screenPoint);
    WaitForPointerAt(screenPoint);
}

EventCounter::EventCounter(wxEvtHandler* handler, wxEventType type) : m_handler(handler), m_type(type)
{
    m_handler->Bind(wxEventTypeTag<wxEvent>(m_type), &EventCounter::OnEvent, this);
}

EventCounter::~EventCounter()
{
    m_handler->Unbind(wxEventTypeTag<wxEvent>(m_type), &EventCounter::OnEvent, this);
}

bool EventCounter::WaitFor(int count, int timeoutMs)
{
    return PumpUntil([&] { return m_count >= count; }, timeoutMs);
}

void EventCounter::OnEvent(wxEvent& event)
{
    ++m_count;
    event.Skip();
}

}  // namespace testsupport

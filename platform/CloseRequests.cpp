// GTK: close requests seen before wxWidgets drops them.
#include "CloseRequests.h"

#include <map>

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace platform {

namespace {

struct Watch {
    wxTopLevelWindow* window;
    std::function<void()> onBlocked;
};

// GUI thread only, as every GTK call.
std::map<GtkWidget*, Watch>& Watched()
{
    static std::map<GtkWidget*, Watch> watched;
    return watched;
}

void OnDestroy(GtkWidget* widget, gpointer)
{
    Watched().erase(widget);
}

// Runs before the handlers of "delete-event", so also before the one of wxWidgets, which
// drops a request that comes while the window is disabled or a modal dialog is open.
gboolean OnDeleteEvent(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    const auto found = Watched().find(widget);
    if (found != Watched().end() && IsBlockedByModal(found->second.window)) {
        // A copy: the call may close the window and end its watch.
        const std::function<void()> onBlocked = found->second.onBlocked;
        onBlocked();
    }
    return TRUE;  // stay installed
}

}  // namespace

void WatchBlockedCloseRequests(wxTopLevelWindow* window, std::function<void()> onBlocked)
{
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget)
        return;
    static const gulong hook = g_signal_add_emission_hook(g_signal_lookup("delete-event", GTK_TYPE_WIDGET), 0,
                                                          &OnDeleteEvent, nullptr, nullptr);
    (void)hook;
    if (Watched().count(widget) == 0)
        g_signal_connect(widget, "destroy", G_CALLBACK(OnDestroy), nullptr);
    Watched()[widget] = Watch{window, std::move(onBlocked)};
}

bool IsBlockedByModal(const wxTopLevelWindow* window)
{
    if (!window)
        return false;
    if (!window->IsEnabled())
        return true;
    GtkWidget* own = window->GetHandle();
    GList* windows = gtk_window_list_toplevels();
    bool blocked = false;
    for (GList* item = windows; item && !blocked; item = item->next) {
        GtkWidget* other = GTK_WIDGET(item->data);
        blocked = other != own && gtk_window_get_modal(GTK_WINDOW(other)) && gtk_widget_get_visible(other);
    }
    g_list_free(windows);
    return blocked;
}

void ReleaseModalGrab(wxTopLevelWindow* dialog)
{
    if (GtkWidget* widget = dialog ? dialog->GetHandle() : nullptr)
        gtk_window_set_modal(GTK_WINDOW(widget), FALSE);
}

}  // namespace platform

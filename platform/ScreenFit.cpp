// Dialogs kept inside the screen: GTK's message boxes and the program's own dialogs.
#include "ScreenFit.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

namespace platform {

namespace {

// Room the window manager's frame and a margin take around a message box.
constexpr int kFrameRoom = 120;

wxRect WorkAreaOf(wxWindow* window)
{
    int display = wxDisplay::GetFromWindow(window);
    if (display == wxNOT_FOUND && window && window->GetParent())
        display = wxDisplay::GetFromWindow(window->GetParent());
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

GdkRectangle WorkAreaOf(GtkWidget* widget)
{
    GdkRectangle area{0, 0, 1024, 768};
    GdkDisplay* display = gtk_widget_get_display(widget);
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(widget));
    GdkWindow* placed = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    GdkMonitor* monitor =
        placed ? gdk_display_get_monitor_at_window(display, placed) : gdk_display_get_primary_monitor(display);
    if (!monitor)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor)
        gdk_monitor_get_workarea(monitor, &area);
    return area;
}

// The longest run of characters without a place to break a line that a label shows as it is.
constexpr glong kLongestWord = 40;

// Gives a label's words longer than kLongestWord a place to break (an invisible zero-width
// space) every kLongestWord characters. A label breaks lines between words only, and
// breaking inside a word (PANGO_WRAP_WORD_CHAR) takes Pango seconds for a word of some
// kilobytes.
void BreakLongWords(GtkLabel* label)
{
    const gchar* text = gtk_label_get_text(label);
    if (!text || !g_utf8_validate(text, -1, nullptr))
        return;
    GString* broken = g_string_new(nullptr);
    glong run = 0;
    bool changed = false;
    for (const gchar* at = text; *at; at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char(at);
        if (g_unichar_isspace(c) || c == 0x200B) {
            run = 0;
        } else if (++run > kLongestWord) {
            g_string_append_unichar(broken, 0x200B);
            run = 1;
            changed = true;
        }
        g_string_append_unichar(broken, c);
    }
    if (changed)
        gtk_label_set_text(label, broken->str);
    g_string_free(broken, TRUE);
}

// A GTK message box sizes itself to its labels: a word wider than the screen (a long path,
// a server's text) made it wider than the screen, and a long text taller. Its labels now
// break such a word, and its texts scroll when they are too tall.
void FitMessageBox(GtkWidget* dialog)
{
    GtkWidget* texts = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    GtkWidget* holder = texts ? gtk_widget_get_parent(texts) : nullptr;
    if (!holder || !GTK_IS_BOX(holder) || GTK_IS_SCROLLED_WINDOW(holder) || GTK_IS_VIEWPORT(holder))
        return;
    GList* labels = gtk_container_get_children(GTK_CONTAINER(texts));
    for (GList* item = labels; item; item = item->next)
        if (GTK_IS_LABEL(item->data) && !gtk_label_get_use_markup(GTK_LABEL(item->data)))
            BreakLongWords(GTK_LABEL(item->data));
    g_list_free(labels);

    const GdkRectangle area = WorkAreaOf(dialog);
    gboolean expand = FALSE, fill = FALSE;
    guint padding = 0;
    GtkPackType pack = GTK_PACK_START;
    gtk_box_query_child_packing(GTK_BOX(holder), texts, &expand, &fill, &padding, &pack);
    gint position = 0;
    gtk_container_child_get(GTK_CONTAINER(holder), texts, "position", &position, nullptr);

    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    // As large as the texts want, up to what the screen leaves for them.
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scroller),
                                               std::max(100, area.height - 2 * kFrameRoom));
    gtk_scrolled_window_set_max_content_width(GTK_SCROLLED_WINDOW(scroller),
                                              std::max(100, area.width - 2 * kFrameRoom));
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_NONE);

    g_object_ref(texts);
    gtk_container_remove(GTK_CONTAINER(holder), texts);
    gtk_container_add(GTK_CONTAINER(scroller), texts);
    g_object_unref(texts);
    gtk_box_pack_start(GTK_BOX(holder), scroller, expand, fill, padding);
    gtk_box_set_child_packing(GTK_BOX(holder), scroller, expand, fill, padding, pack);
    gtk_box_reorder_child(GTK_BOX(holder), scroller, position);
    gtk_widget_show(scroller);
    // The window took its size from its old contents when it was realized; it takes the
    // new one before it is mapped.
    GtkRequisition least, natural;
    gtk_widget_get_preferred_size(dialog, &least, &natural);
    gtk_window_resize(GTK_WINDOW(dialog), std::min(natural.width, area.width), std::min(natural.height, area.height));
}

// Runs for every widget that is realized: before a window is sized and mapped, so a
// message box is changed before it shows.
gboolean OnRealize(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (widget && GTK_IS_MESSAGE_DIALOG(widget))
        FitMessageBox(GTK_WIDGET(widget));
    return TRUE;  // stay installed
}

// The program's own dialogs are sized before they are shown: the hook sees each of them
// then. wxWidgets creates a GTK message box only after the hook; OnRealize sees those.
class FitHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (!dynamic_cast<wxMessageDialog*>(dialog))
            FitOnScreen(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

void KeepDialogsOnScreen()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    static FitHook hook;
    hook.Register();
    const guint realize = g_signal_lookup("realize", GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(realize, 0, &OnRealize, nullptr, nullptr);
}

void FitOnScreen(wxTopLevelWindow* window)
{
    if (!window)
        return;
    const wxRect area = WorkAreaOf(window);
    wxRect rect = window->GetRect();
    if (rect.width > area.width || rect.height > area.height) {
        rect.SetSize(wxSize(std::min(rect.width, area.width), std::min(rect.height, area.height)));
        window->SetSize(rect.GetSize());
    }
    rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    if (rect.GetPosition() != window->GetPosition())
        window->Move(rect.GetPosition());
}

}  // namespace platform

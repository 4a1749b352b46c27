// GTK implementation of child-window outlines.
#include "WindowShape.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

cairo_region_t* ToCairoRegion(const wxRegion& region)
{
    cairo_region_t* shape = cairo_region_create();
    for (wxRegionIterator it(region); it; ++it) {
        cairo_rectangle_int_t rect{it.GetX(), it.GetY(), it.GetW(), it.GetH()};
        cairo_region_union_rectangle(shape, &rect);
    }
    return shape;
}

void ApplyShape(GdkWindow* window, cairo_region_t* shape, bool redraw)
{
    // GTK draws client-side child windows clipped to their rectangle only; a native window
    // gets its outline from the X server.
    gdk_window_ensure_native(window);
    gdk_window_shape_combine_region(window, shape, 0, 0);
    gdk_window_input_shape_combine_region(window, shape, 0, 0);
    if (redraw)
        gdk_window_invalidate_rect(window, nullptr, TRUE);
}

void OnRealize(GtkWidget* widget, gpointer data)
{
    auto* shape = static_cast<cairo_region_t*>(data);
    if (GdkWindow* window = gtk_widget_get_window(widget))
        ApplyShape(window, shape, true);
}

void FreeShape(gpointer data, GClosure*)
{
    cairo_region_destroy(static_cast<cairo_region_t*>(data));
}

}  // namespace

bool SetWindowRgn(wxWindow* window, const wxRegion& region, bool redraw)
{
    if (!window)
        return false;
    GtkWidget* widget = window->GetHandle();
    if (!widget || !gtk_widget_get_has_window(widget))
        return false;
    cairo_region_t* shape = region.IsEmpty() ? nullptr : ToCairoRegion(region);
    if (gtk_widget_get_realized(widget)) {
        ApplyShape(gtk_widget_get_window(widget), shape, redraw);
        if (shape)
            cairo_region_destroy(shape);
        return true;
    }
    if (!shape)
        return true;
    // The connection owns the copy and frees it with the widget.
    g_signal_connect_data(widget, "realize", G_CALLBACK(OnRealize), shape, FreeShape, GConnectFlags(0));
    return true;
}

}  // namespace platform

// GTK implementation of child-window outlines.
#include "WindowShape.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>

namespace platform {

namespace {

// The caller owns the region this returns and must destroy it.
cairo_region_t* ToCairoRegion(const wxRegion& region)
{
    cairo_region_t* shape = cairo_region_create();
    for (wxRegionIterator it(region); it; ++it) {
        cairo_rectangle_int_t rect{it.GetX(), it.GetY(), it.GetW(), it.GetH()};
        cairo_region_union_rectangle(shape, &rect);
    }
    return shape;
}

// Which parts of a window an outline cuts.
enum class Cut { InputAndOutput, InputOnly };

// Cut::InputOnly leaves the output shape alone, so the window stays client-side; a null shape
// removes the shape.
void ApplyShape(GdkWindow* window, cairo_region_t* shape, Cut cut, bool redraw)
{
    if (cut == Cut::InputAndOutput) {
        // GTK draws client-side child windows clipped to their rectangle only; a native
        // window gets its outline from the X server.
        gdk_window_ensure_native(window);
        gdk_window_shape_combine_region(window, shape, 0, 0);
    }
    gdk_window_input_shape_combine_region(window, shape, 0, 0);
    if (redraw)
        gdk_window_invalidate_rect(window, nullptr, TRUE);
}

// Holds a shape and its cut until the widget is realized; FreeShape frees both when the connection
// goes.
struct PendingShape {
    cairo_region_t* shape;
    Cut cut;
};

void OnRealize(GtkWidget* widget, gpointer data)
{
    auto* pending = static_cast<PendingShape*>(data);
    if (GdkWindow* window = gtk_widget_get_window(widget))
        ApplyShape(window, pending->shape, pending->cut, true);
}

void FreeShape(gpointer data, GClosure*)
{
    auto* pending = static_cast<PendingShape*>(data);
    cairo_region_destroy(pending->shape);
    delete pending;
}

bool Shape(wxWindow* window, const wxRegion& region, Cut cut, bool redraw)
{
    if (!window)
        return false;
    GtkWidget* widget = window->GetHandle();
    if (!widget || !gtk_widget_get_has_window(widget))
        return false;
    // An empty region becomes a null shape, which removes the outline from a realized window.
    cairo_region_t* shape = region.IsEmpty() ? nullptr : ToCairoRegion(region);
    // Applied now, the region is freed here; otherwise the connection takes ownership of it.
    if (gtk_widget_get_realized(widget)) {
        ApplyShape(gtk_widget_get_window(widget), shape, cut, redraw);
        if (shape)
            cairo_region_destroy(shape);
        return true;
    }
    // An unrealized window with an empty region gets no handler at all.
    if (!shape)
        return true;
    // The connection owns the copy and frees it with the widget.
    g_signal_connect_data(widget, "realize", G_CALLBACK(OnRealize), new PendingShape{shape, cut}, FreeShape,
                          GConnectFlags(0));
    return true;
}

}  // namespace

bool SetWindowRgn(wxWindow* window, const wxRegion& region, bool redraw)
{
    return Shape(window, region, Cut::InputAndOutput, redraw);
}

bool SetInputShape(wxWindow* window, const wxRegion& region)
{
    return Shape(window, region, Cut::InputOnly, true);
}

wxRegion CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    wxRegion region;
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0)
        return region;
    // Each ellipse size is clamped to 0..side and halved: an ellipse width of 10 on a width of 6
    // gives rx = 3.
    const double rx = std::min(std::max(ellipseWidth, 0), width) / 2.0;
    const double ry = std::min(std::max(ellipseHeight, 0), height) / 2.0;
    // One rectangle per run of rows that share their inset.
    int runStart = 0;
    int runInset = -1;
    // The loop runs one row past the last so that row == height closes the final run.
    for (int row = 0; row <= height; ++row) {
        int inset = 0;
        if (row < height && rx > 0 && ry > 0) {
            // dy is how far the pixel centre lies inside a corner band; the inset is rx minus the
            // ellipse's half-width at dy. With rx = ry = 4, row 0 has centre 0.5 and dy = 3.5, so
            // dx = 4 * sqrt(1 - 0.765625) ≈ 1.94 and the inset is lround(2.06) = 2.
            const double centre = row + 0.5;
            double dy = 0;
            if (centre < ry)
                dy = ry - centre;
            else if (centre > height - ry)
                dy = centre - (height - ry);
            const double dx = rx * std::sqrt(std::max(0.0, 1.0 - (dy / ry) * (dy / ry)));
            inset = static_cast<int>(std::lround(rx - dx));
        }
        // runInset starts at -1, so row 0 opens a run without adding a rectangle.
        if (row == height || inset != runInset) {
            // A run whose inset on both sides covers the whole width adds nothing.
            if (runInset >= 0 && width - 2 * runInset > 0)
                region.Union(left + runInset, top + runStart, width - 2 * runInset, row - runStart);
            runStart = row;
            runInset = inset;
        }
    }
    return region;
}

}  // namespace platform

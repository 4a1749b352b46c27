// Window outlines for child windows: the platform's SetWindowRgn. On GTK the region becomes
// the input and output shape of the child's own GdkWindow, so pixels outside it neither
// paint nor take the mouse.
#pragma once

#include <wx/region.h>
#include <wx/window.h>

namespace platform {

// Gives `window` the outline `region` (window coordinates). The region is copied; when the
// window is not realized yet it is applied as soon as it is. An empty region removes the
// shape. Answers false when the window has no native window of its own to shape.
bool SetWindowRgn(wxWindow* window, const wxRegion& region, bool redraw);

// The outline for the mouse only: presses outside `region` reach the window below, while
// the window stays client-side and draws as any other. For a control that paints nothing
// outside its outline (a picture button drawn through its mask): GTK stops redrawing the
// screen of a child made native for an output outline after its first picture.
bool SetInputShape(wxWindow* window, const wxRegion& region);

// The region of a rectangle from (left, top) to (right, bottom), right and bottom excluded,
// whose corners are quarters of an ellipse `ellipseWidth` x `ellipseHeight` (the platform's
// CreateRoundRectRgn). A pixel is inside when its centre is.
wxRegion CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

}  // namespace platform

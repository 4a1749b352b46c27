// Screen capture through Xlib: XGetImage on the root window of the default display.
#include "ScreenCapture.h"

#include <chrono>
#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "GuiTestSupport.h"

namespace testsupport {

namespace {

// Deleters let the unique_ptrs close the display and free the image on every return path,
// including the early returns.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// Counts the zero bits below the lowest set bit of a mask. For example, a mask of 0xFF0000 gives
// 16, so (pixel & mask) >> 16 brings that channel down to the low bits. A zero mask gives 0.
int Shift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

wxImage CaptureScreen(const wxRect& area)
{
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return wxImage();
    // XSync makes the server finish this connection's pending requests before the image is read.
    XSync(display.get(), False);
    Window root = DefaultRootWindow(display.get());
    std::unique_ptr<XImage, ImageDestroyer> shot(
        XGetImage(display.get(), root, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap));
    // A failed XGetImage yields an invalid wxImage, which CaptureWhen never hands to `ready`.
    if (!shot)
        return wxImage();
    const int rs = Shift(shot->red_mask), gs = Shift(shot->green_mask), bs = Shift(shot->blue_mask);
    wxImage image(area.width, area.height);
    // XGetPixel is called per pixel, so any depth and byte order of the image is read the same
    // way, with each channel masked and shifted down.
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            unsigned long pixel = XGetPixel(shot.get(), x, y);
            image.SetRGB(x, y, (pixel & shot->red_mask) >> rs, (pixel & shot->green_mask) >> gs,
                         (pixel & shot->blue_mask) >> bs);
        }
    return image;
}

wxImage CaptureWhen(const wxRect& area, const std::function<bool(const wxImage&)>& ready, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    wxImage shot;
    // The do-while captures at least once, even when timeoutMs is zero or negative. Settle() runs
    // before every capture.
    do {
        Settle();
        shot = CaptureScreen(area);
        // `ready` only sees valid images. After the deadline the last capture is returned, and it
        // may be invalid.
        if (shot.IsOk() && ready(shot))
            break;
    } while (std::chrono::steady_clock::now() < end);
    return shot;
}

}  // namespace testsupport

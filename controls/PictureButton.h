// What the four-state picture buttons share: drawing a picture over the normal one, showing
// a new state at once, and telling a click from a release elsewhere.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dc.h>

class PictureButton : public wxControl {
public:
    int GetState() const { return m_state; }

protected:
    // Enables or disables the button and repaints it; answers whether anything changed.
    bool EnableAndRepaint(bool enable);
    // Stores the state and repaints at once.
    void ShowState(int state);
    void Repaint();
    // Sends the button-click command event with the button's id, synchronously.
    void SendClick();
    // GTK hands the release to the pressed window wherever the pointer is: only a release
    // over the button completes a click.
    bool ReleasedInside(const wxMouseEvent& event) const;
    // Outline: the pixels of `bitmap` that differ from its mask colour. The button draws
    // nothing outside them, so the outline only needs to keep the mouse out.
    void ShapeTo(const wxBitmap& bitmap);
    // Draws `bitmap` at (0, 0) with its mask; a null or empty bitmap draws nothing.
    static void DrawPicture(wxDC& dc, const wxBitmap* bitmap);

    int m_state = 0;
};

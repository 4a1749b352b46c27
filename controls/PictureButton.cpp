// The picture buttons' shared mechanics.
#include "PictureButton.h"

#include "ImageUtil.h"
#include "WindowShape.h"

bool PictureButton::EnableAndRepaint(bool enable)
{
    // The qualified call skips any override of Enable and returns false when the state was already
    // as asked.
    const bool changed = wxWindowBase::Enable(enable);
    Update();
    Refresh(true, nullptr);
    return changed;
}

void PictureButton::ShowState(int state)
{
    // The state is stored before repainting, so the paint shows it.
    m_state = state;
    Repaint();
}

void PictureButton::Repaint()
{
    // Update after Refresh paints at once rather than at the next idle time.
    Refresh(true, nullptr);
    Update();
}

void PictureButton::SendClick()
{
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // The click is processed at once on the button's own handler; as a command event it can reach
    // the parent.
    GetEventHandler()->ProcessEvent(click);
}

bool PictureButton::ReleasedInside(const wxMouseEvent& event) const
{
    // The position is in the button's client coordinates, so a press dragged off the button and
    // released outside gives false.
    return GetClientRect().Contains(event.GetPosition());
}

void PictureButton::ShapeTo(const wxBitmap& bitmap)
{
    // The region comes from the bitmap's mask, as the round dialog's outline does.
    platform::SetInputShape(this, ImageUtil::CreateMaskRegion(bitmap));
}

void PictureButton::DrawPicture(wxDC& dc, const wxBitmap* bitmap)
{
    // A null or invalid bitmap draws nothing.
    if (bitmap && bitmap->IsOk())
        dc.DrawBitmap(*bitmap, 0, 0, true);
}

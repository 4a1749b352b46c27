// Shaped frame.
#include "VODazzleFrame.h"

#include "ImageUtil.h"

wxBEGIN_EVENT_TABLE(VODazzleFrame, wxFrame)
wxEND_EVENT_TABLE()

VODazzleFrame::~VODazzleFrame()
{
    // The frame owns the background bitmap.
    delete m_bitmap;
    m_bitmap = nullptr;
}

bool VODazzleFrame::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position)
{
    // Without a usable bitmap the frame is created 0 x 0.
    wxSize size(0, 0);
    if (m_bitmap && m_bitmap->IsOk())
        size = m_bitmap->GetSize();
    // wxFRAME_SHAPED lets SetShape take effect on the platforms that require it.
    if (!wxFrame::Create(parent, id, title, position, size, wxBORDER_NONE | wxFRAME_SHAPED, wxFrameNameStr))
        return false;
    // The shape is set only after the native window exists, and only from a usable bitmap.
    if (m_bitmap && m_bitmap->IsOk())
        SetShape(ImageUtil::CreateMaskRegion(*m_bitmap));
    return true;
}

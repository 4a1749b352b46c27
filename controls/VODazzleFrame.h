// Borderless top-level window cut to the outline of its background bitmap.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

class VODazzleFrame : public wxFrame {
public:
    VODazzleFrame() = default;
    ~VODazzleFrame() override;

    // Sizes the frame to the background bitmap and cuts it to the bitmap's outline: pixels
    // in the mask colour lie outside. The bitmap must be set first. False when the window
    // cannot be created; the shape is then not set.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position);

    // The frame owns the bitmap; changing it after Create changes neither size nor shape.
    void SetBackgroundBitmap(wxBitmap* bitmap) { m_bitmap = bitmap; }
    wxBitmap* GetBackgroundBitmap() const { return m_bitmap; }

protected:
    wxBitmap* m_bitmap = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};

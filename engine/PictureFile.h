// Reading one picture of the image mode: which handler reads it, its size, and its pixels
// where the driver needs them.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

// A picture as the image driver hands it on. JPEG and PNG files go to the PDF as files,
// every other picture as its pixels.
struct Picture {
    // The type of the handler that read the file: it decides, not the file's extension.
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    int width = 0;
    int height = 0;
    // The decoded pixels; left empty for a JPEG, which is only read up to its frame
    // header since its bytes go into the PDF unchanged.
    wxImage image;
};

class PictureFile {
public:
    virtual ~PictureFile() = default;

    // The type of the handler that wxImage::LoadFile with wxBITMAP_TYPE_ANY would take for
    // the file, or wxBITMAP_TYPE_INVALID when no handler recognises it.
    static wxBitmapType FindType(const wxString& path);

    // Reads the picture. False when the path is no regular file, no handler recognises it,
    // it cannot be decoded
    // (also a truncated or corrupt file), or its decoded size cannot be held in memory.
    // wxWidgets' own log messages are kept quiet meanwhile, also on a worker thread.
    static bool Load(const wxString& path, Picture& picture);

    // Puts transparent and masked pixels on white: the PDF gets no alpha channel, and the
    // colour under a transparent pixel is often black.
    static void FlattenOnWhite(wxImage& image);
};

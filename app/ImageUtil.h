// Theme images read out of "Themes/default.zip", pieces cut out of bitmaps, and window
// outlines taken from an image's mask colour.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/string.h>

class ImageUtil {
public:
    virtual ~ImageUtil() = default;

    // A new bitmap holding width x height pixels of `source` from (x, y). Pixels that the
    // source masks out are left as they were; a new bitmap starts cleared to opaque white.
    static wxBitmap* CreateSubBitmap(const wxBitmap& source, int x, int y, int width, int height);
    static wxBitmap GetSubBitmap(const wxBitmap& source, int x, int y, int width, int height);

    // A theme image by its entry name, e.g. "image/base/close-normal.png". A missing or
    // undecodable entry is written to the daily log and answered with a small visible
    // placeholder, so callers never get a null or empty bitmap.
    static wxBitmap LoadThemeBitmap(const wxString& entry, wxBitmapType type);
    static wxBitmap* CreateThemeBitmap(const wxString& entry, wxBitmapType type);
    // Like CreateThemeBitmap, but pixels whose alpha is at least 1 and below `threshold`
    // become fully transparent in the mask colour. Null when the entry cannot be read.
    static wxBitmap* CreateAlphaCutBitmap(const wxString& entry, int threshold, wxBitmapType type);

    // Reads and decodes one entry; false (and nothing logged) when it is missing or broken.
    static bool ReadThemeImage(const wxString& entry, wxBitmapType type, wxImage& image);
    // The placeholder answered for a missing image: 16 x 16 magenta and white checks.
    static wxBitmap MakePlaceholder();

    // "<install>/Themes/default.zip"; a program that runs outside the install folder (a test
    // or a demo) may point it elsewhere with SetThemeArchivePath.
    static wxString GetThemeArchivePath();
    static void SetThemeArchivePath(const wxString& path);

    // The region of every pixel whose colour differs from the mask colour that the image
    // of `bitmap` reports (black when it has no mask), tolerance 0. Fully transparent
    // pixels are outside whatever colour they hold.
    static wxRegion CreateMaskRegion(const wxBitmap& bitmap);
};

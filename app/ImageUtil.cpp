// Theme images from the zip archive through the wx virtual file system.
#include "ImageUtil.h"

#include <memory>

#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/log.h>

#include "AppUtil.h"
#include "FileUtil.h"

namespace {

// The path lives in a function-local static, so it is built on first call and exists however early
// a caller asks; an empty value means no override is set.
wxString& ArchiveOverride()
{
    static wxString path;
    return path;
}

// The archive handler is registered at start-up; a program that skipped it (a test, a
// demo) still gets its images.
void EnsureArchiveHandler()
{
    // The flag is set before the test, so the probe runs at most once per process even when the
    // handler has to be added.
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    // The probe asks whether any registered handler claims a path with a "#zip:" part; only when
    // none does is a new wxArchiveFSHandler added, so a program that registered one keeps just
    // that one.
    if (!wxFileSystem::HasHandlerForPath("dummy.zip#zip:x"))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

wxBitmap CopyPiece(const wxBitmap& source, int x, int y, int width, int height)
{
    // A zero or negative size gives an invalid bitmap rather than a piece.
    if (width < 1 || height < 1)
        return wxBitmap();
    wxBitmap piece(width, height, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC target(piece);
    // A new bitmap holds whatever the allocator left there; masked source pixels are not
    // copied, so start from a known colour.
    target.SetBackground(*wxWHITE_BRUSH);
    target.Clear();
    // An invalid source leaves the piece plain white at the requested size.
    if (source.IsOk()) {
        wxMemoryDC from;
        from.SelectObjectAsSource(source);
        // The last argument makes Blit honour the source's mask, which is why the white clear
        // above shows through wherever the source is masked.
        target.Blit(0, 0, width, height, &from, x, y, wxCOPY, true);
        from.SelectObject(wxNullBitmap);
    }
    // Both DCs release their bitmaps before the piece is returned, so the copy handed back is not
    // still selected into a DC.
    target.SelectObject(wxNullBitmap);
    return piece;
}

}  // namespace

wxBitmap* ImageUtil::CreateSubBitmap(const wxBitmap& source, int x, int y, int width, int height)
{
    // The caller owns the returned bitmap and must delete it.
    return new wxBitmap(CopyPiece(source, x, y, width, height));
}

wxBitmap ImageUtil::GetSubBitmap(const wxBitmap& source, int x, int y, int width, int height)
{
    return CopyPiece(source, x, y, width, height);
}

wxString ImageUtil::GetThemeArchivePath()
{
    if (!ArchiveOverride().empty())
        return ArchiveOverride();
    return AppUtil::GetInstallDir() + "/Themes/default.zip";
}

void ImageUtil::SetThemeArchivePath(const wxString& path)
{
    ArchiveOverride() = path;
}

bool ImageUtil::ReadThemeImage(const wxString& entry, wxBitmapType type, wxImage& image)
{
    EnsureArchiveHandler();
    // The URL is the archive's file URL with "#zip:" and the entry name appended, which the
    // archive handler resolves to that member of the zip.
    wxString url = wxFileSystem::FileNameToURL(GetThemeArchivePath()) + "#zip:" + entry;
    // wxLogNull silences wx's own error messages while it is in scope, so a missing entry is
    // reported only by the false result.
    wxLogNull quiet;
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(url, wxFS_READ));
    if (!file || !file->GetStream())
        return false;
    wxImage decoded;
    if (!decoded.LoadFile(*file->GetStream(), type) || !decoded.IsOk())
        return false;
    // `image` is assigned only after a successful decode, so on failure the caller's image is left
    // as it was.
    image = decoded;
    return true;
}

wxBitmap ImageUtil::MakePlaceholder()
{
    wxImage image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Checks are 4 x 4 pixels: x = 5, y = 2 gives (1 + 0) % 2 = 1, a white pixel, while x
            // = 5, y = 4 gives 2 % 2 = 0, a magenta one.
            bool odd = ((x / 4) + (y / 4)) % 2;
            image.SetRGB(x, y, 255, odd ? 255 : 0, odd ? 255 : 255);
        }
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
}

wxBitmap ImageUtil::LoadThemeBitmap(const wxString& entry, wxBitmapType type)
{
    wxImage image;
    if (ReadThemeImage(entry, type, image)) {
        wxBitmap bitmap(image, wxBITMAP_SCREEN_DEPTH);
        // A decoded image that still fails to become a bitmap falls through to the same log line
        // and placeholder as a missing entry.
        if (bitmap.IsOk())
            return bitmap;
    }
    FileUtil::WriteLog("Theme image \"" + entry + "\" is missing from " + GetThemeArchivePath() + "\n");
    return MakePlaceholder();
}

wxBitmap* ImageUtil::CreateThemeBitmap(const wxString& entry, wxBitmapType type)
{
    return new wxBitmap(LoadThemeBitmap(entry, type));
}

wxBitmap* ImageUtil::CreateAlphaCutBitmap(const wxString& entry, int threshold, wxBitmapType type)
{
    wxImage image;
    if (!ReadThemeImage(entry, type, image))
        return nullptr;
    if (image.HasAlpha()) {
        unsigned char* alpha = image.GetAlpha();
        const unsigned char r = image.GetMaskRed(), g = image.GetMaskGreen(), b = image.GetMaskBlue();
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                unsigned char& a = alpha[y * image.GetWidth() + x];
                // With threshold 128 an alpha of 100 becomes 0 and takes the mask colour, 0 and
                // 200 stay as they are; a threshold of 1 or less changes nothing. An image without
                // alpha is converted unchanged.
                if (a >= 1 && a < threshold) {
                    image.SetRGB(x, y, r, g, b);
                    a = 0;
                }
            }
    }
    return new wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
}

wxRegion ImageUtil::CreateMaskRegion(const wxBitmap& bitmap)
{
    wxRegion region;
    if (!bitmap.IsOk())
        return region;
    // wxRegion::Union(bitmap, colour) gives a full rectangle for a bitmap that carries a
    // mask on GTK, so the runs are collected here from the image itself.
    wxImage image = bitmap.ConvertToImage();
    const unsigned char mr = image.GetMaskRed(), mg = image.GetMaskGreen(), mb = image.GetMaskBlue();
    const bool hasAlpha = image.HasAlpha();
    const int width = image.GetWidth(), height = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = hasAlpha ? image.GetAlpha() : nullptr;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        // Each row is scanned as alternating runs: skip outside pixels, then extend over inside
        // ones. In a row of six pixels (mask, mask, in, in, mask, in) this adds the rectangles (2,
        // y, 2, 1) and (5, y, 1, 1).
        while (x < width) {
            auto inside = [&](int px) {
                const unsigned char* p = rgb + 3 * (y * width + px);
                // A zero alpha wins over colour, so a transparent pixel is outside even when its
                // colour differs from the mask colour.
                if (alpha && alpha[y * width + px] == 0)
                    return false;
                return p[0] != mr || p[1] != mg || p[2] != mb;
            };
            while (x < width && !inside(x))
                ++x;
            int start = x;
            while (x < width && inside(x))
                ++x;
            if (x > start)
                region.Union(start, y, x - start, 1);
        }
    }
    return region;
}

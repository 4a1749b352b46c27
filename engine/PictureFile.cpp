// Picture reading for the image driver: the handler's choice, a header-only look at JPEG
// files, full decoding of the rest.
#include "PictureFile.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include <jpeglib.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "NarrowText.h"

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// libjpeg's warnings go to stderr by default; a picture's faults are the driver's to report.
void OnJpegMessage(j_common_ptr, int) {}

// libjpeg reports errors by longjmp, so nothing with a destructor lives in this function;
// the caller owns the file and the decompressor is destroyed on both ways out.
bool ReadJpegHeader(FILE* file, int& width, int& height)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // Up to the first scan: the frame size, the components and a sample precision that
    // the readers can show are all checked by then.
    const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return read && width > 0 && height > 0;
}

bool LoadJpeg(const wxString& path, Picture& picture)
{
    std::string narrow;
    if (!ToNarrowPath(path, narrow))
        return false;
    FilePtr file(std::fopen(narrow.c_str(), "rb"));
    return file && ReadJpegHeader(file.get(), picture.width, picture.height);
}

bool LoadDecoded(const wxString& path, Picture& picture)
{
    try {
        // A failed load can leave a valid image behind (a truncated BMP does): both count.
        if (!picture.image.LoadFile(path, wxBITMAP_TYPE_ANY, -1) || !picture.image.IsOk())
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    picture.type = picture.image.GetType();
    picture.width = picture.image.GetWidth();
    picture.height = picture.image.GetHeight();
    return picture.width > 0 && picture.height > 0;
}

}  // namespace

wxBitmapType PictureFile::FindType(const wxString& path)
{
    wxLogNull quiet;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return wxBITMAP_TYPE_INVALID;
    // The order wxImage::LoadFile tries them in.
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
        auto* handler = static_cast<wxImageHandler*>(node->GetData());
        if (handler->CanRead(stream))
            return handler->GetType();
    }
    return wxBITMAP_TYPE_INVALID;
}

bool PictureFile::Load(const wxString& path, Picture& picture)
{
    wxLogNull quiet;
    picture = Picture();
    // Only regular files: opening a FIFO would wait for a writer forever, and a folder
    // holds no picture.
    if (!wxFileExists(path))
        return false;
    const wxBitmapType type = FindType(path);
    if (type == wxBITMAP_TYPE_INVALID)
        return false;
    if (type == wxBITMAP_TYPE_JPEG) {
        picture.type = type;
        return LoadJpeg(path, picture);
    }
    return LoadDecoded(path, picture);
}

void PictureFile::FlattenOnWhite(wxImage& image)
{
    if (!image.IsOk())
        return;
    unsigned char* rgb = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    if (image.HasAlpha()) {
        const unsigned char* alpha = image.GetAlpha();
        for (size_t i = 0; i < pixels; ++i) {
            const unsigned a = alpha[i];
            if (a == 255)
                continue;
            for (int c = 0; c < 3; ++c) {
                unsigned char& v = rgb[3 * i + c];
                v = static_cast<unsigned char>((v * a + 255 * (255 - a) + 127) / 255);
            }
        }
        image.ClearAlpha();
    }
    if (image.HasMask()) {
        const unsigned char r = image.GetMaskRed();
        const unsigned char g = image.GetMaskGreen();
        const unsigned char b = image.GetMaskBlue();
        for (size_t i = 0; i < pixels; ++i) {
            unsigned char* p = rgb + 3 * i;
            if (p[0] == r && p[1] == g && p[2] == b)
                p[0] = p[1] = p[2] = 255;
        }
        image.SetMask(false);
    }
}

// Picture reading for the image driver: the handler's choice, a header-only look at JPEG
// files, full decoding of the rest, with what the handlers misread in TGA and BMP headers
// put right.
#include "PictureFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <wx/file.h>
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

// Up to `limit` bytes from the start of the file, for the header checks below; empty when
// it cannot be read.
std::vector<unsigned char> ReadStart(const wxString& path, wxFileOffset limit)
{
    std::vector<unsigned char> bytes;
    wxFile file;
    if (!file.Open(path))
        return bytes;
    const wxFileOffset length = std::min(file.Length(), limit);
    if (length <= 0)
        return bytes;
    bytes.resize(static_cast<size_t>(length));
    if (file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        bytes.clear();
    return bytes;
}

unsigned ReadLittleEndian(const unsigned char* at, int bytes)
{
    unsigned value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// A TGA's header says where its first pixel lies: bit 5 of the descriptor the top row, bit 4
// the right column. wxWidgets 3.2 follows bit 5 but not bit 4, so a picture stored from the
// right came out mirrored.
void HonourTgaOrigin(const wxString& path, wxImage& image)
{
    constexpr size_t kDescriptor = 17;
    const std::vector<unsigned char> header = ReadStart(path, kDescriptor + 1);
    if (header.size() > kDescriptor && (header[kDescriptor] & 0x10) != 0)
        image = image.Mirror(true);
}

// The alpha channel of a 32-bit BMP whose alpha is named by a bit-field mask in a V4 or V5
// header, as drawing programs write pictures with transparency. wxWidgets 3.2 reads the
// colours through the masks but drops the alpha, so the clear parts came out in the colour
// stored under them, mostly black. As wxWidgets does for plain 32-bit BMPs, a picture whose
// alpha is 0 everywhere is taken as opaque.
void HonourBmpAlpha(const wxString& path, wxImage& image)
{
    constexpr size_t kFileHeader = 14;
    constexpr size_t kMasksEnd = kFileHeader + 56;  // red, green, blue and alpha mask end here
    constexpr unsigned kBitFields = 3;
    if (image.HasAlpha())
        return;
    std::vector<unsigned char> file = ReadStart(path, kMasksEnd);
    if (file.size() < kMasksEnd || file[0] != 'B' || file[1] != 'M')
        return;
    const unsigned char* info = file.data() + kFileHeader;
    const unsigned headerSize = ReadLittleEndian(info, 4);
    const int width = static_cast<int>(ReadLittleEndian(info + 4, 4));
    const int storedHeight = static_cast<int>(ReadLittleEndian(info + 8, 4));
    const unsigned bits = ReadLittleEndian(info + 14, 2);
    const unsigned compression = ReadLittleEndian(info + 16, 4);
    // The masks stand in the header from V3 on (56 bytes); the alpha mask is the fourth.
    const bool masked = compression == kBitFields && headerSize >= 56;
    const unsigned alphaMask = masked ? ReadLittleEndian(info + 52, 4) : 0;
    const long long height = storedHeight < 0 ? -static_cast<long long>(storedHeight) : storedHeight;
    if (bits != 32 || alphaMask == 0 || width != image.GetWidth() || height != image.GetHeight())
        return;
    int shift = 0;
    while (((alphaMask >> shift) & 1) == 0)
        ++shift;
    const unsigned long long top = alphaMask >> shift;
    const size_t offset = ReadLittleEndian(file.data() + 10, 4);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    file = ReadStart(path, static_cast<wxFileOffset>(offset + rowBytes * static_cast<size_t>(height)));
    if (file.size() < offset || (file.size() - offset) / rowBytes < static_cast<size_t>(height))
        return;
    std::vector<unsigned char> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
    bool anyAlpha = false;
    for (int y = 0; y < image.GetHeight(); ++y) {
        // Rows are stored from the bottom unless the height is negative.
        const long long row = storedHeight < 0 ? y : height - 1 - y;
        const unsigned char* pixel = file.data() + offset + rowBytes * static_cast<size_t>(row);
        for (int x = 0; x < width; ++x, pixel += 4) {
            const unsigned long long value = (ReadLittleEndian(pixel, 4) & alphaMask) >> shift;
            const auto a = static_cast<unsigned char>(value * 255 / top);
            alpha[static_cast<size_t>(y) * width + x] = a;
            anyAlpha = anyAlpha || a != 0;
        }
    }
    if (!anyAlpha)
        return;
    image.SetAlpha();
    std::copy(alpha.begin(), alpha.end(), image.GetAlpha());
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
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    if (picture.type == wxBITMAP_TYPE_TGA || picture.type == wxBITMAP_TYPE_BMP) {
        try {
            if (picture.type == wxBITMAP_TYPE_TGA)
                HonourTgaOrigin(path, picture.image);
            else
                HonourBmpAlpha(path, picture.image);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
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

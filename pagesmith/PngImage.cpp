// PNG pictures into libharu documents.
#include "PngImage.h"

#include <cstring>
#include <vector>

#include "PngDecode.h"

namespace pngdecode {

namespace {

HPDF_Image LoadDecoded(HPDF_Doc doc, const char* path)
{
    PngPixels pixels;
    if (!DecodePng(path, pixels) || pixels.width <= 0 || pixels.height <= 0)
        return nullptr;
    const size_t count = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
    std::vector<unsigned char> rgb;
    std::vector<unsigned char> alpha;
    bool translucent = false;
    if (pixels.channels == 4) {
        rgb.resize(count * 3);
        alpha.resize(count);
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(&rgb[i * 3], &pixels.data[i * 4], 3);
            alpha[i] = pixels.data[i * 4 + 3];
            translucent = translucent || alpha[i] != 0xFF;
        }
    } else {
        rgb.swap(pixels.data);
    }
    pixels.data.clear();

    const auto width = static_cast<HPDF_UINT>(pixels.width);
    const auto height = static_cast<HPDF_UINT>(pixels.height);
    HPDF_Image image = HPDF_LoadRawImageFromMem(doc, rgb.data(), width, height, HPDF_CS_DEVICE_RGB, 8);
    if (image && translucent) {
        HPDF_Image mask = HPDF_LoadRawImageFromMem(doc, alpha.data(), width, height, HPDF_CS_DEVICE_GRAY, 8);
        if (!mask || HPDF_Image_AddSMask(image, mask) != HPDF_OK)
            image = nullptr;
    }
    return image;
}

}  // namespace

HPDF_Image LoadPngImage(HPDF_Doc doc, const char* path)
{
    PngHeader header;
    if (!doc || !path || !ReadPngHeader(path, header))
        return nullptr;
    HPDF_Image image = nullptr;
    if (!NeedsOwnDecoding(header)) {
        // libharu's loader lets a libpng error fall through to libpng's default handler,
        // which aborts the whole program; only a file that reads cleanly goes to it.
        if (!CheckPng(path))
            return nullptr;
        image = HPDF_LoadPngImageFromFile(doc, path);
        if (!image)
            HPDF_ResetError(doc);  // what libharu cannot read, libpng may still decode
    }
    if (!image)
        image = LoadDecoded(doc, path);
    if (!image)
        HPDF_ResetError(doc);
    return image;
}

}  // namespace pngdecode

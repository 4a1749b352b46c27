// Writes PNG and JPEG test pictures through libpng and libjpeg.
#include "PictureFiles.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

// The deleter lets every way out of WriteJpeg and WritePng, a throw included, close the file.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Throws instead of answering an empty pointer, so callers never write to a null FILE.
FilePtr OpenForWriting(const std::string& path)
{
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return file;
}

// The rows of the picture in PNG's sample layout.
std::vector<std::vector<unsigned char>> PngRows(const PngFixture& fixture, const PixelFn& pixel)
{
    // Samples per pixel: gray 1, gray+alpha 2, RGB 3, RGBA 4. A 16-bit RGBA row 10 pixels wide is
    // 10 * 4 * 2 = 80 bytes.
    const bool palette = fixture.colorType == PNG_COLOR_TYPE_PALETTE;
    const int colours = fixture.colorType == PNG_COLOR_TYPE_RGB || fixture.colorType == PNG_COLOR_TYPE_RGBA ? 3 : 1;
    const bool hasAlpha = fixture.colorType == PNG_COLOR_TYPE_RGBA || fixture.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    const int channels = colours + (hasAlpha ? 1 : 0);
    const int sampleBytes = fixture.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<unsigned char>> rows(
        fixture.height, std::vector<unsigned char>(static_cast<size_t>(fixture.width) * channels * sampleBytes));
    for (int y = 0; y < fixture.height; ++y) {
        for (int x = 0; x < fixture.width; ++x) {
            if (palette) {
                // Palette pictures take one byte per index even below 8 bits; png_set_packing
                // packs them later. fixture.index must be set for them.
                rows[y][x] = static_cast<unsigned char>(fixture.index(x, y));
                continue;
            }
            const Rgb c = pixel(x, y);
            unsigned char values[4] = {c.r, c.g, c.b, 0};
            // The alpha goes right after the colours: values[1] for gray+alpha, values[3] for
            // RGBA. Gray pictures use values[0], the red value.
            if (hasAlpha)
                values[colours] = static_cast<unsigned char>(fixture.alpha(x, y));
            for (int k = 0; k < channels; ++k) {
                unsigned char* at = &rows[y][(static_cast<size_t>(x) * channels + k) * sampleBytes];
                at[0] = values[k];
                // The same byte in both halves of a big-endian sample is v * 257: 200 becomes
                // 0xC8C8, 51400.
                if (sampleBytes == 2)
                    at[1] = values[k];  // v * 257
            }
        }
    }
    return rows;
}

// Everything libpng needs is made before the call: its errors longjmp out of here, over
// any destructor a local object would have.
bool WritePngRows(FILE* file, const PngFixture& fixture, std::vector<png_color>& palette,
                  std::vector<unsigned char>& paletteAlpha, png_color_16& gray, std::vector<png_bytep>& rows)
{
    // libpng's default error handler longjmps to png_jmpbuf; after the jump the structs are
    // destroyed and false is answered, which WritePng turns into a throw.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // The setjmp is placed before any call that can fail inside libpng, so each later error lands
    // there.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (fixture.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // tRNS carries either the palette alpha or the transparent gray; when both are given, the
    // palette alpha wins.
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    else if (fixture.transparentGray >= 0)
        png_set_tRNS(png, info, nullptr, 0, &gray);
    png_write_info(png, info);
    // Packing makes libpng fold the one-byte samples into bitDepth bits each.
    if (fixture.bitDepth < 8)
        png_set_packing(png);
    // Lets png_write_image make the seven Adam7 passes itself over the full rows; for a picture
    // that is not interlaced it is one pass.
    png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// Width 5 gives width / 2 = 2: columns 0 and 1 take the left colour, 2 to 4 the right.
PixelFn TwoHalves(int width, Rgb left, Rgb right)
{
    return [=](int x, int) { return x < width / 2 ? left : right; };
}

PixelFn Pattern()
{
    // The casts wrap modulo 256; pixel (1, 2) is 13, 63, 113.
    return [](int x, int y) {
        return Rgb{static_cast<unsigned char>(x * 7 + y * 3), static_cast<unsigned char>(x * 7 + y * 3 + 50),
                   static_cast<unsigned char>(x * 7 + y * 3 + 100)};
    };
}

void WriteJpeg(const std::string& path, int width, int height, const PixelFn& pixel, JpegColours colours)
{
    FilePtr file = OpenForWriting(path);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // With jpeg_std_error's handler a libjpeg error prints a message and ends the process, so no
    // failure returns here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // 1 component for gray, 4 for CMYK, 3 for RGB.
    const int components = colours == JpegColours::Gray ? 1 : colours == JpegColours::Cmyk ? 4 : 3;
    info.input_components = components;
    info.in_color_space = colours == JpegColours::Gray   ? JCS_GRAYSCALE
                          : colours == JpegColours::Cmyk ? JCS_CMYK
                                                         : JCS_RGB;
    // jpeg_set_defaults picks the stored colour space from in_color_space, so it must come after
    // that is set; quality is set after it because the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            unsigned char* at = &row[static_cast<size_t>(x) * components];
            if (colours == JpegColours::Gray) {
                at[0] = c.r;
            } else if (colours == JpegColours::Cmyk) {
                // The inks of the colour with black taken out, stored inverted.
                const unsigned char black = 255 - std::max({c.r, c.g, c.b});
                // For (100, 50, 0): black 155, rest 100; the inks 0, 127 and 255 are stored 255,
                // 128 and 0, and the last byte is 100. A black pixel has rest 0, so every ink is
                // 0.
                const int rest = 255 - black;
                for (int k = 0; k < 3; ++k) {
                    const int value = k == 0 ? c.r : k == 1 ? c.g : c.b;
                    const int ink = rest == 0 ? 0 : (rest - value) * 255 / rest;
                    at[k] = static_cast<unsigned char>(255 - ink);
                }
                at[3] = static_cast<unsigned char>(255 - black);
            } else {
                at[0] = c.r;
                at[1] = c.g;
                at[2] = c.b;
            }
        }
        // One scanline at a time; the row buffer is filled again for each.
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // The compression is finished before the file closes at the end of scope, so all data is
    // flushed into it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

void WritePng(const std::string& path, const PngFixture& fixture, const PixelFn& pixel)
{
    FilePtr file = OpenForWriting(path);
    // The pointers point into `rows`, which stays alive until WritePngRows returns; everything is
    // made here because a longjmp there would skip destructors.
    std::vector<std::vector<unsigned char>> rows = PngRows(fixture, pixel);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    std::vector<png_color> palette;
    for (const Rgb& c : fixture.palette)
        palette.push_back(png_color{c.r, c.g, c.b});
    std::vector<unsigned char> paletteAlpha = fixture.paletteAlpha;
    png_color_16 gray{};
    // With no transparent gray the value is 0 and unused, as no gray tRNS is written.
    gray.gray = static_cast<png_uint_16>(fixture.transparentGray < 0 ? 0 : fixture.transparentGray);
    if (!WritePngRows(file.get(), fixture, palette, paletteAlpha, gray, pointers))
        throw std::runtime_error("libpng could not write " + path);
}

namespace {

// Most significant byte first, as PNG stores its numbers.
void AppendBigEndian32(std::string& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG chunk: the length of the data alone, the four-letter type, the data, then a CRC-32 over
// type and data. IEND has length 0 and a CRC over "IEND" only.
void AppendChunk(std::string& out, const char* type, const std::string& data)
{
    AppendBigEndian32(out, data.size());
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    AppendBigEndian32(out, crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
}

}  // namespace

// The IHDR data is 13 bytes: width and height of four bytes each, then bit depth, colour type,
// compression, filter and interlace of one byte each. The zero-filled IDAT is not a valid zlib
// stream.
std::string PngClaimingSize(int width, int height, int bitDepth, int colorType, bool interlaced, size_t dataBytes)
{
    std::string header;
    AppendBigEndian32(header, static_cast<unsigned long>(width));
    AppendBigEndian32(header, static_cast<unsigned long>(height));
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colorType);
    header += '\0';  // deflate
    header += '\0';  // adaptive filtering
    header += static_cast<char>(interlaced ? 1 : 0);
    std::string png("\x89PNG\r\n\x1A\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", std::string(dataBytes, '\0'));
    AppendChunk(png, "IEND", std::string());
    return png;
}

// A frame header is FF Cx, a two-byte length, a one-byte precision, then the height and width as
// two big-endian bytes each, at at+5 to at+8. C0, C1 and C2 are the baseline, extended and
// progressive frames.
void SetJpegFrameSize(std::string& jpeg, int width, int height)
{
    // The search starts at 2, past the FF D8 start marker; at + 9 < size keeps every byte written
    // inside the string. Throws when no such marker is found.
    for (size_t at = 2; at + 9 < jpeg.size(); ++at) {
        const unsigned char marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (static_cast<unsigned char>(jpeg[at]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            jpeg[at + 5] = static_cast<char>(height >> 8);
            jpeg[at + 6] = static_cast<char>(height & 0xFF);
            jpeg[at + 7] = static_cast<char>(width >> 8);
            jpeg[at + 8] = static_cast<char>(width & 0xFF);
            return;
        }
    }
    throw std::runtime_error("no JPEG frame header");
}

}  // namespace testsupport

// Small PNG (libpng) and JPEG (libjpeg) files written at test time from a pixel function.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Rgb {
    unsigned char r, g, b;
};
using PixelFn = std::function<Rgb(int x, int y)>;
// The left half one colour, the right half another.
PixelFn TwoHalves(int width, Rgb left, Rgb right);
// A smooth pattern that differs from pixel to pixel, for pictures whose content does not matter.
PixelFn Pattern();

// How a JPEG stores its pixels: RGB (YCbCr), gray (the red value), or CMYK the way Adobe's
// programs write it (each ink inverted, an APP14 marker naming the transform).
enum class JpegColours { Rgb, Gray, Cmyk };

// Throw std::runtime_error when the file cannot be written.
void WriteJpeg(const std::string& path, int width, int height, const PixelFn& pixel,
               JpegColours colours = JpegColours::Rgb);

struct PngFixture {
    PngFixture() = default;
    PngFixture(int width, int height, int bitDepth = 8, int colorType = 2)
        : width(width), height(height), bitDepth(bitDepth), colorType(colorType)
    {
    }

    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = 2;  // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
    bool interlaced = false;
    // For palette pictures: the palette and the transparent entries (tRNS), and each
    // pixel's index.
    std::vector<Rgb> palette;
    std::vector<unsigned char> paletteAlpha;
    std::function<int(int x, int y)> index;
    // For pictures with an alpha channel: each pixel's alpha.
    std::function<int(int x, int y)> alpha;
    // For gray pictures: the gray value that is transparent (tRNS), or -1.
    int transparentGray = -1;
};
// Writes RGB or gray (the red value; 16-bit: each 8-bit value v stored as v*257) from
// pixel, or palette pictures from fixture.index.
void WritePng(const std::string& path, const PngFixture& fixture, const PixelFn& pixel = Pattern());

// The bytes of a PNG that claims width x height but holds dataBytes zero bytes of image data:
// every chunk well formed, the pixels themselves unreadable. For the size checks, which must
// refuse or accept it before any decoding.
std::string PngClaimingSize(int width, int height, int bitDepth, int colorType, bool interlaced, size_t dataBytes);

// Sets the picture size in the frame header of JPEG bytes (the first SOF marker).
void SetJpegFrameSize(std::string& jpeg, int width, int height);

}  // namespace testsupport

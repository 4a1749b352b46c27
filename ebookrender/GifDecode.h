// Decodes the first picture of a GIF file to 8-bit RGB for the PDF, which cannot hold GIF
// data itself. Transparent pixels become white, the colour of the page behind them.
#pragma once

#include <cstddef>
#include <vector>

namespace ebookrender {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom, three bytes a pixel
};

// False for anything that is not a whole, sane GIF picture; the work is bounded by the
// data's size and a limit on the picture's size.
bool DecodeGif(const unsigned char* data, size_t size, RgbPicture& picture);

// What a GIF's first picture claims, read without decoding it: its size, and the most pixels
// its codes could fill however well they pack.
struct GifSize {
    unsigned width = 0;
    unsigned height = 0;
    unsigned long long fillable = 0;
};

// False for data that does not read as a GIF up to the end of its first picture's codes.
bool ReadGifSize(const unsigned char* data, size_t size, GifSize& gif);

}  // namespace ebookrender

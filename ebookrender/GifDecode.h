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

}  // namespace ebookrender

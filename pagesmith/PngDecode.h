// Reads PNG files for the PDF writers: a quick look at the header, and a full decode to
// 8-bit RGB or RGBA for the PNG kinds libharu 2.3.0 cannot draw itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pngdecode {

// What the IHDR chunk and the chunks before the first IDAT tell about a PNG file.
struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;  // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
    bool interlaced = false;
    bool hasTransparency = false;           // a tRNS chunk
    unsigned long long imageDataBytes = 0;  // the IDAT bytes the file really holds
};

// Decoded pixels, rows top to bottom without padding; channels is 3 (RGB) or 4 (RGBA).
struct PngPixels {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> data;
};

// Reads the header of a PNG file's bytes without decoding them, and counts their image data.
// Answers false when they are not a PNG, or hold far too little image data for the size they
// claim (deflate packs at most 1032 bytes into one); error (when given) then says why.
bool ReadPngHeader(const unsigned char* data, size_t size, PngHeader& header, std::string* error = nullptr);

// The bytes the picture takes once decoded the way the PDF writers keep it: 8 bits a sample,
// RGB or gray, plus one byte a pixel of alpha where the picture has transparency.
unsigned long long DecodedBytes(const PngHeader& header);

// True for the PNG kinds that libharu 2.3.0 draws wrongly or refuses: 16-bit samples,
// Adam7 interlacing, and transparency other than on an 8-bit palette.
bool NeedsOwnDecoding(const PngHeader& header);

// Decodes a PNG of any kind to 8 bits a sample: RGB, or RGBA when the file has an alpha
// channel or transparency. 16-bit samples are scaled, not gamma-corrected.
bool DecodePng(const unsigned char* data, size_t size, PngPixels& pixels, std::string* error = nullptr);

// Reads a PNG through to its end without keeping the pixels: true when every chunk and
// every row reads cleanly and the picture is not too large to decode.
bool CheckPng(const unsigned char* data, size_t size, std::string* error = nullptr);

// The same for a file, read in one go; error says so when it cannot be read.
bool ReadPngHeader(const std::string& path, PngHeader& header, std::string* error = nullptr);
bool DecodePng(const std::string& path, PngPixels& pixels, std::string* error = nullptr);
bool CheckPng(const std::string& path, std::string* error = nullptr);

}  // namespace pngdecode

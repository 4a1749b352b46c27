// Pictures into libharu documents without libharu's byte-by-byte copies: an image's stream
// reads straight from the bytes handed over, and a file is read in one go.
#pragma once

#include <hpdf.h>

#include <cstddef>
#include <string>
#include <vector>

namespace pdfsafe {

using ImageBytes = std::vector<unsigned char>;

// How an image's stream holds its samples.
enum class ImageCoding {
    Jpeg,      // JPEG bytes, written as they are (DCTDecode)
    Deflated,  // 8-bit samples, deflated when the document is saved (FlateDecode)
};

// An image of doc of width x height pixels with 1 (gray), 3 (RGB) or 4 (CMYK) components,
// whose stream is `bytes`: the image takes them over and keeps them until the document is
// freed. Null, with the document's error state reset, when libharu refuses it or memory runs
// out.
HPDF_Image NewImage(HPDF_Doc doc, ImageBytes bytes, unsigned width, unsigned height, int components,
                    ImageCoding coding);

// A JPEG that passes ReadJpegFrame, embedded unchanged; null (error state reset) otherwise.
HPDF_Image LoadJpegImage(HPDF_Doc doc, ImageBytes bytes);

// The most a picture file may hold to be read (and a libharu stream can hold).
constexpr size_t kMaxPictureFileBytes = size_t{1} << 30;

// Reads a whole regular file in one go. False when it cannot be read, is empty or is larger
// than kMaxPictureFileBytes.
bool ReadPictureFile(const std::string& path, ImageBytes& bytes);

}  // namespace pdfsafe

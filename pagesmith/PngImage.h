// Puts pictures into a libharu document, packed as PNG files pack them; shared by the PDF
// writers.
#pragma once

#include <hpdf.h>

#include <cstddef>

namespace pngdecode {

// Loads the PNG bytes as an image of `doc`: plain palette PNGs through libharu's own loader,
// the others as 8-bit samples (gray when every pixel is) with the alpha channel as a soft
// mask, each through LoadCompressedImage. Answers null when the picture cannot be read; the
// document's error state is then reset, so it stays usable.
HPDF_Image LoadPngImage(HPDF_Doc doc, const unsigned char* data, size_t size);
// The same for the PNG file at `path`, read in one go.
HPDF_Image LoadPngImage(HPDF_Doc doc, const char* path);

// An image of `doc` from 8-bit samples (1 channel gray, 3 RGB), rows top to bottom without
// padding, stored with flate over PNG row predictors, as PNG files keep pictures: libharu
// would keep the samples unpredicted, which leaves smooth pictures and masks barely smaller.
// Answers null (the document's error state reset) when libharu refuses it.
HPDF_Image LoadCompressedImage(HPDF_Doc doc, const unsigned char* samples, int width, int height, int channels);

}  // namespace pngdecode

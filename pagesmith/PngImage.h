// Puts a PNG file into a libharu document, decoding the kinds libharu 2.3.0 mis-draws
// itself; shared by the PDF writers.
#pragma once

#include <hpdf.h>

namespace pngdecode {

// Loads `path` as an image of `doc`: ordinary PNGs through libharu's own loader, the
// others as 8-bit samples with the alpha channel as a soft mask. Answers null when the
// picture cannot be read; the document's error state is then reset, so it stays usable.
HPDF_Image LoadPngImage(HPDF_Doc doc, const char* path);

}  // namespace pngdecode

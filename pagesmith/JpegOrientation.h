// The EXIF orientation of a JPEG: how a camera held sideways or upside down stored the
// picture, so it can be shown upright while its bytes go into the PDF unchanged.
#pragma once

#include <cstddef>

namespace pagesmith {

// The orientation tag (1 to 8) of the JPEG's EXIF block; 1 (stored upright) when there is no
// EXIF block, no such tag, or a value outside 1 to 8.
int JpegOrientation(const unsigned char* data, size_t size);

// The picture space to page space matrix (a b c d e f, as the cm operator takes it) that
// shows an image stored with `orientation` upright in the box at (x, y) of boxWidth x
// boxHeight points, the box being the upright picture's size.
struct ImageMatrix {
    float a, b, c, d, e, f;
};
ImageMatrix UprightMatrix(int orientation, float x, float y, float boxWidth, float boxHeight);

}  // namespace pagesmith

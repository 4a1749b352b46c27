// The EXIF orientation of a JPEG, and the matrix that shows the picture upright.
#include "JpegOrientation.h"

#include <cstdint>
#include <cstring>

namespace pagesmith {

namespace {

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShortType = 3;

// Reads the orientation from a TIFF header and its first directory, bounds-checked.
int TiffOrientation(const unsigned char* tiff, size_t size)
{
    if (size < 8)
        return 1;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    auto read16 = [&](size_t at) -> unsigned {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    auto read32 = [&](size_t at) -> uint32_t {
        return little ? read16(at) | static_cast<uint32_t>(read16(at + 2)) << 16
                      : static_cast<uint32_t>(read16(at)) << 16 | read16(at + 2);
    };
    if (read16(2) != 42)
        return 1;
    const uint32_t directory = read32(4);
    if (directory > size - 2)
        return 1;
    const unsigned entries = read16(directory);
    for (unsigned i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + 12 * static_cast<size_t>(i);
        if (entry + 12 > size)
            return 1;
        if (read16(entry) == kOrientationTag) {
            if (read16(entry + 2) != kShortType || read32(entry + 4) < 1)
                return 1;
            const unsigned value = read16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

}  // namespace

int JpegOrientation(const unsigned char* data, size_t size)
{
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 1;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return 1;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // the end, or image data: EXIF comes before
            return 1;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t length = static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return 1;
        static const unsigned char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && length >= 2 + 6 && std::memcmp(data + at + 4, kExif, 6) == 0)
            return TiffOrientation(data + at + 10, length - 8);
        at += 2 + length;
    }
    return 1;
}

ImageMatrix UprightMatrix(int orientation, float x, float y, float w, float h)
{
    // The image occupies the unit square, its first row at the top. Each orientation maps
    // that square onto the box, turning or mirroring the picture as the camera asks.
    switch (orientation) {
    case 2: return {-w, 0, 0, h, x + w, y};       // mirrored left to right
    case 3: return {-w, 0, 0, -h, x + w, y + h};  // turned half round
    case 4: return {w, 0, 0, -h, x, y + h};       // mirrored top to bottom
    case 5: return {0, -h, -w, 0, x + w, y + h};  // mirrored along the diagonal
    case 6: return {0, -h, w, 0, x, y + h};       // turned a quarter clockwise
    case 7: return {0, h, w, 0, x, y};            // mirrored along the other diagonal
    case 8: return {0, h, -w, 0, x + w, y};       // turned a quarter anticlockwise
    default: return {w, 0, 0, h, x, y};
    }
}

}  // namespace pagesmith

// The check a JPEG must pass before its bytes go into a PDF unchanged.
#include "JpegFrame.h"

namespace pdfsafe {

bool JpegFitsPdf(const unsigned char* data, size_t size) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    unsigned width = 0;
    unsigned height = 0;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9)  // the end before any image data
            return false;
        const size_t length = static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && width == 0) {
            // Precision, height, width and component count follow the length.
            if (length < 8)
                return false;
            const unsigned char* header = data + at + 4;
            height = static_cast<unsigned>(header[1]) << 8 | header[2];
            width = static_cast<unsigned>(header[3]) << 8 | header[4];
            if (width == 0 || height == 0 || width > kMaxJpegSide || height > kMaxJpegSide)
                return false;
        }
        if (marker == 0xDA) {
            if (width == 0)
                return false;  // image data before any frame
            const unsigned long long blocks =
                static_cast<unsigned long long>((width + 7) / 8) * ((height + 7) / 8);
            const size_t scan = size - (at + 2 + length);
            return scan >= (blocks + 7) / 8;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace pdfsafe

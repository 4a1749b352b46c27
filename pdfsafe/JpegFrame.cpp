// The check a JPEG must pass before its bytes go into a PDF unchanged.
#include "JpegFrame.h"

namespace pdfsafe {

namespace {

// Markers that may stand between the start of the picture and its first scan without
// changing how the scan is coded: tables, restart interval, application data, comments.
bool IsTableOrData(unsigned char marker)
{
    return marker == 0xC4 || marker == 0xDB || marker == 0xDD || (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// SOF0 baseline, SOF1 extended sequential and SOF2 progressive, all Huffman-coded: the
// frames every PDF viewer decodes.
bool IsDrawnFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xC2;
}

// The frame header after its length field: precision, height, width, component count, then
// three bytes a component; `length` is the segment's, its own two bytes included.
bool ReadFrameHeader(const unsigned char* header, size_t length, JpegFrame& frame)
{
    if (length < 8)
        return false;
    const int components = header[5];
    if (header[0] != 8 || (components != 1 && components != 3 && components != 4) ||
        length != 8 + 3 * static_cast<size_t>(components))
        return false;
    for (int i = 0; i < components; ++i) {
        const unsigned char sampling = header[6 + 3 * i + 1];
        const unsigned char table = header[6 + 3 * i + 2];
        const int horizontal = sampling >> 4;
        const int vertical = sampling & 0x0F;
        if (horizontal < 1 || horizontal > 4 || vertical < 1 || vertical > 4 || table > 3)
            return false;
    }
    frame.height = static_cast<unsigned>(header[1]) << 8 | header[2];
    frame.width = static_cast<unsigned>(header[3]) << 8 | header[4];
    frame.components = components;
    // A height of 0 leaves it to a DNL marker after the first scan, which viewers do not read.
    return frame.width > 0 && frame.height > 0 && frame.width <= kMaxJpegSide && frame.height <= kMaxJpegSide;
}

}  // namespace

bool ReadJpegFrame(const unsigned char* data, size_t size, JpegFrame& frame)
{
    frame = JpegFrame();
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    JpegFrame found;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        const size_t length = static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return false;
        if (IsDrawnFrame(marker)) {
            // One frame only: a second would be a picture the first does not describe.
            if (found.components != 0 || !ReadFrameHeader(data + at + 4, length, found))
                return false;
        } else if (marker == 0xDA) {
            // The component count is the scan header's first byte after its length; a header
            // too short to hold it is a damaged picture.
            if (length < 3)
                return false;
            const int scanComponents = data[at + 4];
            if (found.components == 0 || scanComponents < 1 || scanComponents > found.components ||
                length != 6 + 2 * static_cast<size_t>(scanComponents))
                return false;
            const unsigned long long blocks =
                static_cast<unsigned long long>((found.width + 7) / 8) * ((found.height + 7) / 8);
            const size_t scan = size - (at + 2 + length);
            if (scan < (blocks + 7) / 8)
                return false;
            frame = found;
            return true;
        } else if (!IsTableOrData(marker)) {
            // Every other frame kind (lossless, hierarchical, arithmetic-coded, JPEG-LS), the
            // markers of those processes, a second start or an early end.
            return false;
        }
        at += 2 + length;
    }
    return false;
}

bool JpegFitsPdf(const unsigned char* data, size_t size)
{
    JpegFrame frame;
    return ReadJpegFrame(data, size, frame);
}

}  // namespace pdfsafe

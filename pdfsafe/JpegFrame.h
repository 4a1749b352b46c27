// The check a JPEG must pass before its bytes go into a PDF unchanged (DCTDecode): PDF
// viewers draw Huffman-coded baseline, extended and progressive pictures of 8-bit samples in
// gray, RGB or CMYK, and choke on every other frame kind, on a frame that is empty, too large
// for them, or far larger than the data behind it.
#pragma once

#include <cstddef>

namespace pdfsafe {

// The widest and tallest picture PDF viewers draw.
constexpr unsigned kMaxJpegSide = 65500;

// What the frame header of a JPEG that passed the check says.
struct JpegFrame {
    unsigned width = 0;
    unsigned height = 0;
    int components = 0;  // 1 gray, 3 RGB (YCbCr), 4 CMYK (YCCK)
};

// Reads the frame of data into frame and answers true when data holds exactly one frame of
// the kinds above (SOF0, SOF1 or SOF2, 8-bit samples, 1, 3 or 4 components, 1 to kMaxJpegSide
// pixels a side), followed by a scan with at least as many bytes as the frame's 8 x 8 blocks
// need (one bit each at the least). Every other frame kind, a frame whose size is left to a
// later DNL marker, and markers that belong to other coding processes are refused.
bool ReadJpegFrame(const unsigned char* data, size_t size, JpegFrame& frame);

// ReadJpegFrame without the frame.
bool JpegFitsPdf(const unsigned char* data, size_t size);

}  // namespace pdfsafe

// The check a JPEG must pass before its bytes go into a PDF unchanged (DCTDecode): libharu
// embeds any file that merely starts like a JPEG, and viewers choke on a frame that is empty,
// too large for them, or far larger than the data behind it.
#pragma once

#include <cstddef>

namespace pdfsafe {

// The widest and tallest picture PDF viewers draw.
constexpr unsigned kMaxJpegSide = 65500;

// True when data holds a JPEG frame of 1 to kMaxJpegSide pixels a side, followed by a scan
// with at least as many bytes as the frame's 8 x 8 blocks need (one bit each at the least).
bool JpegFitsPdf(const unsigned char* data, size_t size);

}  // namespace pdfsafe

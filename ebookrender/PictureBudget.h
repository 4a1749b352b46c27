// How many pixels a book's pictures may take once decoded, decided from each picture's header
// before it is decoded: a small book of pictures that claim to be huge must not take gigabytes.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace ebookrender {

// The most pixels one picture may have, and the most all pictures of a book may have
// together: four pictures of the largest size, about 200 MB as RGB. A JPEG goes into the PDF
// as it is, never decoded here, and counts for neither.
constexpr unsigned kLargestPictureSide = 4096;
constexpr unsigned long long kMaxPicturePixels = 1ull * kLargestPictureSide * kLargestPictureSide;
constexpr unsigned long long kMaxBookPixels = 4 * kMaxPicturePixels;

class PictureBudget {
public:
    // True when the picture may be decoded; its pixels are then counted. False with the
    // reason in `why` when it is to be left out: larger than one picture may be, a GIF whose
    // codes cannot fill the size it claims, or past what the book's pictures may take. The
    // same bytes asked for again get the same answer and are not counted again (the PDF shows
    // the first copy again); a refusal says why only the first time. Bytes whose size cannot
    // be read are let through uncounted: the decoder refuses them on the same header.
    bool Admit(const unsigned char* data, size_t size, std::string& why);

    unsigned long long Pixels() const { return m_pixels; }

private:
    unsigned long long m_pixels = 0;
    std::map<const unsigned char*, bool> m_answers;  // by the book's picture bytes
};

// How a message names the picture of an img element: its first src value, or its recindex;
// on one line and not too long to read.
std::string PictureName(const std::vector<std::string>& sources, const std::string& recindex);

}  // namespace ebookrender

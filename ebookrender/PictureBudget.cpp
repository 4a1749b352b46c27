// Picture sizes from PNG and GIF headers, counted against the book's budget.
#include "PictureBudget.h"

#include "GifDecode.h"

#include <cstring>

namespace ebookrender {

namespace {

// Names are cut after this many bytes, and only at the start of a UTF-8 character, so a cut name
// can run a few bytes past it before the "..." is added.
constexpr size_t kNameLength = 80;

// The four bytes are widened to 64 bits first, so multiplying two of these values cannot overflow.
unsigned long long BigEndian32(const unsigned char* at)
{
    return static_cast<unsigned long long>(at[0]) << 24 | static_cast<unsigned long long>(at[1]) << 16 |
           static_cast<unsigned long long>(at[2]) << 8 | at[3];
}

std::string Size(unsigned long long width, unsigned long long height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

bool PictureBudget::Admit(const unsigned char* data, size_t size, std::string& why)
{
    // Cleared first so that a repeated answer taken from m_answers carries no reason.
    why.clear();
    // No bytes means a picture the book does not have; it is let through and nothing is counted.
    if (!data)
        return true;
    // Keyed by address: the same picture bytes in the book have the same pointer, so they get the
    // same answer.
    const auto known = m_answers.find(data);
    if (known != m_answers.end())
        return known->second;

    unsigned long long width = 0, height = 0;
    // A PNG's first chunk is its IHDR: width and height after the signature, length and type.
    if (size >= 24 && std::memcmp(data, "\x89PNG\r\n\x1A\n", 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        width = BigEndian32(data + 16);
        height = BigEndian32(data + 20);
    } else if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0) {
        GifSize gif;
        if (ReadGifSize(data, size, gif)) {
            width = gif.width;
            height = gif.height;
            // Only a claim within the one-picture limit gets this reason; a larger one is refused
            // below for its size instead.
            if (width * height > gif.fillable && width * height <= kMaxPicturePixels)
                why = "its data cannot fill the " + Size(width, height) + " pixels it claims";
        }
    }
    // Stays 0 when neither header is read, so such bytes pass uncounted.
    const unsigned long long pixels = width * height;
    if (why.empty() && pixels > kMaxPicturePixels)
        why = "its " + Size(width, height) + " pixels are more than a picture may have (" +
              Size(kLargestPictureSide, kLargestPictureSide) + ")";
    // Subtracting keeps the sum from overflowing. After three 4096 x 4096 pictures, 16777216
    // pixels remain, so a fourth of that size fits exactly and a fifth is refused.
    if (why.empty() && pixels > kMaxBookPixels - m_pixels)
        why =
            "the book's pictures would take more than " + std::to_string(kMaxBookPixels / 1000000) + " million pixels";
    const bool admitted = why.empty();
    if (admitted)
        m_pixels += pixels;
    // Refusals are stored too, so they are never counted later.
    m_answers.emplace(data, admitted);
    return admitted;
}

std::string PictureName(const std::vector<std::string>& sources, const std::string& recindex)
{
    const std::string& name = sources.empty() || sources.front().empty() ? recindex : sources.front();
    std::string line;
    for (char c : name) {
        // Cut before a character, not inside one.
        if (line.size() >= kNameLength && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            line += "...";
            break;
        }
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    return line.empty() ? std::string("without a name") : line;
}

}  // namespace ebookrender

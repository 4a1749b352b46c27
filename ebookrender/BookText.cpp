// Lenient UTF-8 decoding with a Windows-1252 fallback, and UTF-8 encoding.
#include "BookText.h"

namespace ebookrender {

namespace {

// Windows-1252 bytes 0x80-0x9F; 0 marks the five that have no character.
const char16_t kWestern[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes 0x80-0x9F are looked up in kWestern, and its five gaps become U+FFFD. Every other byte,
// whether ASCII or 0xA0-0xFF, becomes the code point of the same value, as in Latin-1.
char16_t Western(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kWestern[byte - 0x80] ? kWestern[byte - 0x80] : u'\uFFFD';
    return byte;
}

}  // namespace

std::u16string DecodeText(const std::string& bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // The lead bytes 0xC0, 0xC1 and 0xF5-0xFF, and stray continuation bytes 0x80-0xBF, leave
        // length at 0, so they take the Windows-1252 path.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        // A sequence cut off by the end of the text counts as invalid too.
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // This rejects overlong 3- and 4-byte forms, encoded surrogates and values past U+10FFFF;
        // overlong 2-byte forms are already kept out by the 0xC2 lower bound.
        if (valid && ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                      (length == 4 && (code < 0x10000 || code > 0x10FFFF))))
            valid = false;
        // Only the lead byte is consumed, so the bytes after it are read again on their own:
        // "\xE9t" gives é then t, while "\xC3\xA9" gives 0x03 << 6 | 0x29 = U+00E9.
        if (!valid) {
            out += Western(lead);
            ++i;
            continue;
        }
        // A valid 4-byte sequence becomes one U+FFFD, and all four of its bytes are consumed.
        out += code > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(code);
        i += length;
    }
    return out;
}

std::string EncodeUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // For example, U+00E9 becomes 0xC3 0xA9, and U+20AC in the branch below becomes 0xE2
            // 0x82 0xAC.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // A lone surrogate cannot be drawn; DecodeText never makes one.
            const char16_t code = (c >= 0xD800 && c <= 0xDFFF) ? u'\uFFFD' : c;
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string CleanMetadata(const std::string& bytes) {
    std::u16string text;
    for (char16_t c : DecodeText(bytes))
        text += (c < 0x20 || c == 0x7F) ? u' ' : c;
    const size_t first = text.find_first_not_of(u' ');
    // A text of nothing but spaces and control characters gives an empty string.
    if (first == std::u16string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(u' ');
    return EncodeUtf8(text.substr(first, last - first + 1));
}

}  // namespace ebookrender

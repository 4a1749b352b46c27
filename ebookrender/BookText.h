// Text of a book as characters: UTF-8 read leniently (a byte that is not part of a valid
// sequence is taken as Windows-1252, the other encoding books use), and back to the UTF-8
// that libharu's encoder draws.
#pragma once

#include <string>

namespace ebookrender {

// The characters of `bytes`; characters beyond U+FFFF become U+FFFD, which the PDF font
// encoding cannot carry.
std::u16string DecodeText(const std::string& bytes);

std::string EncodeUtf8(const std::u16string& text);

// A metadata text made safe for the PDF: decoded, control characters dropped, trimmed.
std::string CleanMetadata(const std::string& bytes);

}  // namespace ebookrender

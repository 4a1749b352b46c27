// UTF-8 text as characters and back, the one decoder every PDF writer here reads text with,
// and the form libharu's UTF-8 encoder takes for document information and outline titles.
#pragma once

#include <string>
#include <string_view>

namespace pdftext {

// What a byte that is not part of valid UTF-8 becomes.
enum class BadBytes {
    Replace,  // U+FFFD for each longest start of a sequence that could have been valid
    Cp1252,   // each byte its Windows-1252 character: text of the other encoding books use
};

// The characters of UTF-8 bytes. Overlong forms, surrogates and code points past U+10FFFF
// are not UTF-8; a bad sequence ends at the first byte that cannot continue it, so the
// bytes after it are read afresh (as the Unicode standard recommends).
std::u32string DecodeUtf8(std::string_view bytes, BadBytes policy);

// Whether the bytes are UTF-8 throughout, as DecodeUtf8 reads it; a character cut off at
// the end is not.
bool IsUtf8(std::string_view bytes);

// UTF-8 that arrives in pieces: how many bytes at the end of this piece (0 to 3) start a
// character the next piece may complete. Decoding the piece without them and the next piece
// with them in front gives what decoding both at once gives.
size_t Utf8Unfinished(std::string_view bytes);

// The Windows-1252 character of a byte; U+FFFD for the five bytes it leaves undefined.
char32_t Cp1252Character(unsigned char byte);

// The Windows-1252 bytes of text, one a character; false (and no bytes) when a character
// has none.
bool EncodeCp1252(std::u32string_view text, std::string& bytes);

void AppendUtf8(std::string& out, char32_t character);
std::string EncodeUtf8(std::u32string_view text);

// A text string for libharu's UTF-8 encoder (document information, outline titles). The
// encoder turns each sequence of up to three bytes into one UTF-16 unit, so a character
// beyond U+FFFF goes over as its two surrogates, three bytes each. U+0000 and lone
// surrogates, which would end the string or break it, become U+FFFD.
std::string HaruTextString(std::u32string_view text);
// The same for UTF-8 bytes, bad bytes replaced.
std::string HaruTextString(std::string_view utf8);

}  // namespace pdftext

// UTF-8 decoding with a choice for bad bytes, UTF-8 encoding, and libharu's text strings.
#include "Utf8.h"

#include <algorithm>

namespace pdftext {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t character)
{
    return character >= 0xD800 && character <= 0xDFFF;
}

void AppendThreeBytes(std::string& out, char32_t unit)
{
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
}

// The characters of the Windows-1252 bytes 80 to 9F; 0 marks the five bytes without one.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

enum class Sequence {
    Character,  // a whole, valid character
    Bad,        // not UTF-8
    Cut,        // valid so far, but the bytes end before the character does
};

// Reads the sequence that starts at bytes[at]: its character and how many bytes it takes
// (the whole sequence, or the longest start of one that could have been valid).
Sequence ReadSequence(std::string_view bytes, size_t at, char32_t& character, size_t& taken)
{
    const size_t length = bytes.size();
    const auto lead = static_cast<unsigned char>(bytes[at]);
    taken = 1;
    if (lead < 0x80) {
        character = lead;
        return Sequence::Character;
    }
    // How many bytes follow the lead, and the range its first follower must be in: that
    // range is what keeps out overlong forms, surrogates and code points past U+10FFFF.
    size_t follow = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    character = lead & (0x7F >> (follow + 1));
    while (taken <= follow && at + taken < length) {
        const auto next = static_cast<unsigned char>(bytes[at + taken]);
        if (next < low || next > high)
            return Sequence::Bad;
        character = character << 6 | (next & 0x3F);
        ++taken;
        low = 0x80;
        high = 0xBF;
    }
    if (follow == 0)
        return Sequence::Bad;
    return taken == follow + 1 ? Sequence::Character : Sequence::Cut;
}

}  // namespace

char32_t Cp1252Character(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    return kCp1252High[byte - 0x80] ? kCp1252High[byte - 0x80] : kReplacement;
}

bool EncodeCp1252(std::u32string_view text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(text.size());
    for (char32_t character : text) {
        if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
            bytes += static_cast<char>(character);
            continue;
        }
        const char16_t* end = kCp1252High + 32;
        const char16_t* found = character > 0xFFFF ? end : std::find(kCp1252High, end, character);
        if (found == end) {
            bytes.clear();
            return false;
        }
        bytes += static_cast<char>(0x80 + (found - kCp1252High));
    }
    return true;
}

std::u32string DecodeUtf8(std::string_view bytes, BadBytes policy)
{
    std::u32string characters;
    characters.reserve(bytes.size());
    const size_t length = bytes.size();
    size_t at = 0;
    while (at < length) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {  // most text is mostly ASCII
            characters += byte;
            ++at;
            continue;
        }
        char32_t character = 0;
        size_t taken = 0;
        if (ReadSequence(bytes, at, character, taken) == Sequence::Character) {
            characters += character;
        } else if (policy == BadBytes::Replace) {
            characters += kReplacement;
        } else {
            for (size_t i = 0; i < taken; ++i)
                characters += Cp1252Character(static_cast<unsigned char>(bytes[at + i]));
        }
        at += taken;
    }
    return characters;
}

bool IsUtf8(std::string_view bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        char32_t character = 0;
        size_t taken = 0;
        if (ReadSequence(bytes, at, character, taken) != Sequence::Character)
            return false;
        at += taken;
    }
    return true;
}

size_t Utf8Unfinished(std::string_view bytes)
{
    // A cut sequence starts with its lead byte at most three bytes from the end; continuation
    // bytes (80 to BF) start none.
    const size_t length = bytes.size();
    for (size_t back = 1; back <= 3 && back <= length; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[length - back]);
        if (byte >= 0x80 && byte <= 0xBF)
            continue;
        char32_t character = 0;
        size_t taken = 0;
        return ReadSequence(bytes, length - back, character, taken) == Sequence::Cut ? back : 0;
    }
    return 0;
}

void AppendUtf8(std::string& out, char32_t character)
{
    if (IsSurrogate(character) || character > 0x10FFFF)
        character = kReplacement;  // no UTF-8 for them
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        AppendThreeBytes(out, character);
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t character : text)
        AppendUtf8(out, character);
    return out;
}

std::string HaruTextString(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t character : text) {
        if (character == 0 || IsSurrogate(character) || character > 0x10FFFF) {
            AppendUtf8(out, kReplacement);
        } else if (character > 0xFFFF) {
            character -= 0x10000;
            AppendThreeBytes(out, 0xD800 + (character >> 10));
            AppendThreeBytes(out, 0xDC00 + (character & 0x3FF));
        } else {
            AppendUtf8(out, character);
        }
    }
    return out;
}

std::string HaruTextString(std::string_view utf8)
{
    return HaruTextString(DecodeUtf8(utf8, BadBytes::Replace));
}

}  // namespace pdftext

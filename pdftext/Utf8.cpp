// UTF-8 decoding with a choice for bad bytes, UTF-8 encoding, and libharu's text strings.
#include "Utf8.h"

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

}  // namespace

char32_t Cp1252Character(unsigned char byte)
{
    // 0x80-0x9F; 0 marks the five bytes without a character.
    static const char16_t kHigh[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    return kHigh[byte - 0x80] ? kHigh[byte - 0x80] : kReplacement;
}

std::u32string DecodeUtf8(std::string_view bytes, BadBytes policy)
{
    std::u32string characters;
    characters.reserve(bytes.size());
    const size_t length = bytes.size();
    size_t at = 0;
    while (at < length) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            characters += lead;
            ++at;
            continue;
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
        char32_t character = lead & (0x7F >> (follow + 1));
        size_t taken = 1;
        while (taken <= follow && at + taken < length) {
            const auto next = static_cast<unsigned char>(bytes[at + taken]);
            if (next < low || next > high)
                break;
            character = character << 6 | (next & 0x3F);
            ++taken;
            low = 0x80;
            high = 0xBF;
        }
        if (follow > 0 && taken == follow + 1) {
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

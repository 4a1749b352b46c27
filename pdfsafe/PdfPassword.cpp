// PDF passwords: PDFDocEncoding and the 32 bytes a reader compares.
#include "PdfPassword.h"

#include <utility>

namespace pdfsafe {

namespace {

// The characters whose PDFDocEncoding byte is not their own code: 0x18 to 0x1F, 0x80 to
// 0x9E and 0xA0 (0x9F and 0xAD have no character).
struct Special {
    char32_t character;
    unsigned char byte;
};
constexpr Special kSpecials[] = {
    {0x02D8, 0x18}, {0x02C7, 0x19}, {0x02C6, 0x1A}, {0x02D9, 0x1B}, {0x02DD, 0x1C}, {0x02DB, 0x1D}, {0x02DA, 0x1E},
    {0x02DC, 0x1F}, {0x2022, 0x80}, {0x2020, 0x81}, {0x2021, 0x82}, {0x2026, 0x83}, {0x2014, 0x84}, {0x2013, 0x85},
    {0x0192, 0x86}, {0x2044, 0x87}, {0x2039, 0x88}, {0x203A, 0x89}, {0x2212, 0x8A}, {0x2030, 0x8B}, {0x201E, 0x8C},
    {0x201C, 0x8D}, {0x201D, 0x8E}, {0x2018, 0x8F}, {0x2019, 0x90}, {0x201A, 0x91}, {0x2122, 0x92}, {0xFB01, 0x93},
    {0xFB02, 0x94}, {0x0141, 0x95}, {0x0152, 0x96}, {0x0160, 0x97}, {0x0178, 0x98}, {0x017D, 0x99}, {0x0131, 0x9A},
    {0x0142, 0x9B}, {0x0153, 0x9C}, {0x0161, 0x9D}, {0x017E, 0x9E}, {0x20AC, 0xA0},
};

// Decodes the character at `at`, moving past it; false on bytes that are not UTF-8
// (overlong forms and surrogates included).
bool NextCharacter(const std::string& text, size_t& at, char32_t& character)
{
    // The caller must keep at below text.size(); ToPdfDocPassword's loop condition does this.
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        character = lead;
        ++at;
        return true;
    }
    // The lead byte's high bits give the sequence length. least is the smallest code point that
    // needs that length, so overlong forms fail: C0 80 decodes to 0, which is below 0x80.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, character = lead & 0x07;
    } else {
        return false;
    }
    // This checks that every continuation byte is present before any is read, so a sequence cut
    // short at the end of the text answers false.
    if (text.size() - at < length)
        return false;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        character = (character << 6) | (next & 0x3F);
    }
    // Leads F5 to F7 pass the mask test but decode above 0x10FFFF, so they are refused here.
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return false;
    at += length;
    return true;
}

}  // namespace

int PdfDocByte(char32_t character)
{
    // Control characters and 0x7F fall through to the table, where no entry has them as its
    // character, so they answer -1.
    if (character >= 0x20 && character <= 0x7E)
        return static_cast<int>(character);
    // U+00A0 is left out because byte 0xA0 belongs to a table entry; that character answers -1.
    if (character >= 0xA1 && character <= 0xFF && character != 0xAD)
        return static_cast<int>(character);
    for (const Special& special : kSpecials)
        if (special.character == character)
            return special.byte;
    return -1;
}

bool ToPdfDocPassword(const std::string& utf8, std::string& out)
{
    // The result is built in a local and moved in only on success, so every false return leaves
    // out empty.
    out.clear();
    std::string bytes;
    for (size_t at = 0; at < utf8.size();) {
        char32_t character = 0;
        if (!NextCharacter(utf8, at, character))
            return false;
        const int byte = PdfDocByte(character);
        if (byte < 0)
            return false;
        bytes += static_cast<char>(byte);
    }
    out = std::move(bytes);
    return true;
}

bool SamePdfPassword(const std::string& a, const std::string& b)
{
    // Each length is clamped to the string's size. A 33-byte password and its first 32 bytes
    // match, while "ab" and "abc" do not.
    return a.compare(0, kPasswordBytes, b, 0, kPasswordBytes) == 0;
}

}  // namespace pdfsafe

// The pure pieces of docmill's layout: line fitting, colour texts, list markers, permission
// flags, CP1252 text and outline parents.
#include "TextTools.h"

#include "PdfSecurity.h"
#include "Utf8.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace docmill {

namespace {

// The CP1252 letters: a line never ends inside "entièrement" or "gewöhnliche".
bool IsCp1252Letter(unsigned char byte)
{
    // Bytes from 0xC0 up are the accented capitals and small letters, so only the two signs among
    // them are excluded.
    if (byte >= 0xC0)
        return byte != 0xD7 && byte != 0xF7;  // all but the multiplication and division signs
    switch (byte) {
    // clang-format off
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:  // Š Œ Ž š œ ž Ÿ
    case 0xAA: case 0xB5: case 0xBA:  // ª µ º
        // clang-format on
        return true;
    default: return false;
    }
}

bool IsSeparator(unsigned char byte)
{
    // Spaces, punctuation, control bytes and every byte from 0x80 to 0xBF not listed above count
    // as separators.
    return !((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
             IsCp1252Letter(byte));
}

// Answers -1 for any byte that is not a hex digit, which ParseColour takes as a rejection.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The line fitting rule over any kind of unit (CP1252 bytes or characters).
template <typename Unit, typename Width, typename Separator>
size_t FitUnits(const Unit* text, size_t length, Width width, Separator isSeparator, float size, float room)
{
    // Widths are in 1/1000 of the size. Example: width 500 at size 10 adds 5 points per unit, so
    // with room 22 the fifth unit (index 4) overflows at 25. A space at index 2 is 2 units back,
    // so the line ends at 3.
    float sum = 0;
    long lastSeparator = -1;
    for (size_t i = 0; i < length; ++i) {
        sum += width(text[i]) * size / 1000.0f;
        if (isSeparator(text[i]))
            lastSeparator = static_cast<long>(i);
        // An overflowing separator is itself the last separator, so it stays on the line (i - i =
        // 0) even though it passes the room.
        if (sum > room) {
            // A separator at index 0 is never used as a break point. A word longer than 18 units
            // after its separator is cut at the overflowing unit instead.
            if (lastSeparator > 0 && static_cast<long>(i) - lastSeparator <= 18)
                return static_cast<size_t>(lastSeparator) + 1;
            // Taking at least one unit means a caller looping over the text always makes progress,
            // even when one unit is wider than the room.
            return i > 0 ? i : 1;
        }
    }
    // No unit overflowed, so the whole text fits.
    return length;
}

// Both bounds are inclusive; single code points appear as first == last.
struct CodeRange {
    char32_t first, last;
};

// Spaces, punctuation and symbols beyond ASCII where a line may end. Every other character
// counts as part of a word: letters and digits of all scripts, and combining marks.
const CodeRange kSeparatorRanges[] = {
    {0x0080, 0x00A9}, {0x00AB, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},
    {0x037E, 0x037E}, {0x0387, 0x0387}, {0x055A, 0x055F}, {0x0589, 0x058A}, {0x05BE, 0x05BE}, {0x05C0, 0x05C0},
    {0x05C3, 0x05C3}, {0x05C6, 0x05C6}, {0x05F3, 0x05F4}, {0x0600, 0x060F}, {0x061B, 0x061F}, {0x066A, 0x066D},
    {0x06D4, 0x06D4}, {0x0964, 0x0965}, {0x0970, 0x0970}, {0x0E3F, 0x0E3F}, {0x0E4F, 0x0E4F}, {0x0E5A, 0x0E5B},
    {0x10FB, 0x10FB}, {0x1360, 0x1368}, {0x166D, 0x166E}, {0x1680, 0x1680}, {0x16EB, 0x16ED}, {0x17D4, 0x17DA},
    {0x1800, 0x180A}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2BFF}, {0x2E00, 0x2E7F}, {0x3000, 0x3004},
    {0x3008, 0x3020}, {0x3030, 0x3030}, {0xFD3E, 0xFD3F}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFF01, 0xFF0F},
    {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE0, 0xFFEE}, {0xFFF9, 0xFFFD},
};

}  // namespace

size_t FitBytes(const char* text, size_t length, const float widths[256], float size, float room)
{
    // The cast to unsigned char keeps bytes above 0x7F from indexing widths with a negative value.
    return FitUnits(
        text, length, [widths](char byte) { return widths[static_cast<unsigned char>(byte)]; },
        [](char byte) { return IsSeparator(static_cast<unsigned char>(byte)); }, size, room);
}

bool IsWordCharacter(char32_t character)
{
    // ASCII uses the same byte test as FitBytes; anything beyond is a linear scan of the ranges.
    if (character < 0x80)
        return !IsSeparator(static_cast<unsigned char>(character));
    for (const CodeRange& range : kSeparatorRanges)
        if (character >= range.first && character <= range.last)
            return false;
    return true;
}

size_t FitCharacters(const char32_t* text, size_t length, const std::function<float(char32_t)>& widths, float size,
                     float room)
{
    return FitUnits(
        text, length, widths, [](char32_t character) { return !IsWordCharacter(character); }, size, room);
}

std::string DrawnText::TextString(size_t from) const
{
    // A start at or past the end gives an empty string in both forms.
    if (!unicode)
        return from < bytes.size() ? bytes.substr(from) : std::string();
    if (from >= characters.size())
        return std::string();
    return pdftext::HaruTextString(std::u32string_view(characters).substr(from));
}

PageRoom TestPageRoom(float cursorY, float bottomMargin, int pageCount, int maxPages)
{
    // A cursor exactly on the bottom margin still counts as room.
    if (cursorY >= bottomMargin)
        return PageRoom::Room;
    return pageCount >= maxPages ? PageRoom::Limit : PageRoom::NewPage;
}

bool ParseColour(const char* text, float& red, float& green, float& blue)
{
    if (!text || std::strlen(text) != 6)
        return false;
    // Red, green and blue are written only after all six digits have passed. Example: "FF8000"
    // gives 1, 128/255 ≈ 0.502 and 0.
    int value[6];
    for (int i = 0; i < 6; ++i) {
        value[i] = HexDigit(text[i]);
        if (value[i] < 0)
            return false;
    }
    red = static_cast<float>(value[0] * 16 + value[1]) / 255.0f;
    green = static_cast<float>(value[2] * 16 + value[3]) / 255.0f;
    blue = static_cast<float>(value[4] * 16 + value[5]) / 255.0f;
    return true;
}

std::string FormatLevelText(const char* levelText, int counter, size_t maxLength)
{
    std::string result;
    if (!levelText)
        return result;
    const std::string number = std::to_string(counter);
    for (const char* p = levelText; *p && result.size() < maxLength; ++p) {
        // The terminator fails the digit test, so a trailing '%' is copied without reading past
        // the end. "%0" is kept as it is.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            result += number;
            ++p;
        } else {
            result += *p;
        }
    }
    // The loop checks the length only before each step, so an inserted number can pass maxLength;
    // this trims it back.
    if (result.size() > maxLength)
        result.resize(maxLength);
    return result;
}

int ApplyPermissions(int bits, int allowCopy, int allowPrint, int allowEdit)
{
    // Below 0 leaves bits unchanged.
    auto apply = [&bits](int allow, int flags) {
        if (allow > 0)
            bits |= flags;
        else if (allow == 0)
            bits &= ~flags;
    };
    apply(allowCopy, pdfsafe::kAllowCopy);
    apply(allowEdit, pdfsafe::kAllowEdit);
    apply(allowPrint, pdfsafe::kAllowPrint);
    return bits;
}

Cp1252Converter::Cp1252Converter()
{
    iconv_t handle = iconv_open("CP1252", "UTF-8");
    // A failed open is stored as null, so Convert answers false and Prepare falls back to
    // characters.
    m_iconv = handle == reinterpret_cast<iconv_t>(-1) ? nullptr : handle;
}

Cp1252Converter::~Cp1252Converter()
{
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
}

bool Cp1252Converter::Convert(const char* utf8, std::string& cp1252) const
{
    cp1252.clear();
    // A null text converts to empty bytes and counts as success.
    if (!utf8)
        return true;
    size_t length = std::strlen(utf8);
    if (!m_iconv)
        return false;
    iconv_t handle = static_cast<iconv_t>(m_iconv);
    // Resets the handle's shift state, so a conversion that stopped partway never affects the next
    // one.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    // CP1252 never takes more bytes than UTF-8.
    cp1252.assign(length + 1, '\0');
    char* in = const_cast<char*>(utf8);
    size_t inLeft = length;
    char* outPtr = cp1252.data();
    size_t outLeft = cp1252.size();
    // A character with no CP1252 byte, or an incomplete sequence, stops iconv. Any input left over
    // also counts as failure and empties the result.
    if (iconv(handle, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
        cp1252.clear();
        return false;
    }
    // Trims the buffer to the bytes iconv wrote.
    cp1252.resize(cp1252.size() - outLeft);
    return true;
}

DrawnText Cp1252Converter::Prepare(const char* utf8) const
{
    DrawnText text;
    if (!Convert(utf8, text.bytes)) {
        text.unicode = true;
        // Bad UTF-8 bytes are replaced rather than rejected, so drawing always has characters to
        // show.
        text.characters = pdftext::DecodeUtf8(utf8, pdftext::BadBytes::Replace);
    }
    return text;
}

OutlineNode* FindOutlineParent(OutlineNode* mostRecent, int level)
{
    // Example: the most recent entry has level 3 and its parent level 2; a new level-2 entry skips
    // both and hangs under their level-1 parent. With none lower, it answers null, making the
    // entry top-level.
    for (OutlineNode* node = mostRecent; node; node = node->parent)
        if (node->level < level)
            return node;
    return nullptr;
}

}  // namespace docmill

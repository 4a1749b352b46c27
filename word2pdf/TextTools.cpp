// The pure pieces of docmill's layout: line fitting, colour texts, list markers, permission
// flags, CP1252 text and outline parents.
#include "TextTools.h"

#include "PdfSecurity.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace docmill {

namespace {

// The CP1252 letters: a line never ends inside "entièrement" or "gewöhnliche".
bool IsCp1252Letter(unsigned char byte)
{
    if (byte >= 0xC0)
        return byte != 0xD7 && byte != 0xF7;  // all but the multiplication and division signs
    switch (byte) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:  // Š Œ Ž š œ ž Ÿ
    case 0xAA: case 0xB5: case 0xBA:  // ª µ º
        return true;
    default:
        return false;
    }
}

bool IsSeparator(unsigned char byte)
{
    return !((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
             IsCp1252Letter(byte));
}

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

}  // namespace

size_t FitBytes(const char* text, size_t length, const float widths[256], float size, float room)
{
    float sum = 0;
    long lastSeparator = -1;
    for (size_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        sum += widths[byte] * size / 1000.0f;
        if (IsSeparator(byte))
            lastSeparator = static_cast<long>(i);
        if (sum > room) {
            if (lastSeparator > 0 && static_cast<long>(i) - lastSeparator <= 18)
                return static_cast<size_t>(lastSeparator) + 1;
            return i > 0 ? i : 1;
        }
    }
    return length;
}

PageRoom TestPageRoom(float cursorY, float bottomMargin, int pageCount, int maxPages)
{
    if (cursorY >= bottomMargin)
        return PageRoom::Room;
    return pageCount >= maxPages ? PageRoom::Limit : PageRoom::NewPage;
}

bool ParseColour(const char* text, float& red, float& green, float& blue)
{
    if (!text || std::strlen(text) != 6)
        return false;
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
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            result += number;
            ++p;
        } else {
            result += *p;
        }
    }
    if (result.size() > maxLength)
        result.resize(maxLength);
    return result;
}

int ApplyPermissions(int bits, int allowCopy, int allowPrint, int allowEdit)
{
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

unsigned int Cp1252ToUnicode(unsigned char byte)
{
    static const unsigned short kHigh[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

Cp1252Converter::Cp1252Converter()
{
    iconv_t handle = iconv_open("CP1252", "UTF-8");
    m_iconv = handle == reinterpret_cast<iconv_t>(-1) ? nullptr : handle;
}

Cp1252Converter::~Cp1252Converter()
{
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
}

std::string Cp1252Converter::Convert(const char* utf8) const
{
    if (!utf8)
        return std::string();
    size_t length = std::strlen(utf8);
    if (!m_iconv)
        return std::string(utf8, length);
    iconv_t handle = static_cast<iconv_t>(m_iconv);
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    // CP1252 never takes more bytes than UTF-8.
    std::string out(length + 1, '\0');
    char* in = const_cast<char*>(utf8);
    size_t inLeft = length;
    char* outPtr = out.data();
    size_t outLeft = out.size();
    if (iconv(handle, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return std::string(utf8, length);
    out.resize(out.size() - outLeft);
    return out;
}

OutlineNode* FindOutlineParent(OutlineNode* mostRecent, int level)
{
    for (OutlineNode* node = mostRecent; node; node = node->parent)
        if (node->level < level)
            return node;
    return nullptr;
}

}  // namespace docmill

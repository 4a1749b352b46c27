// The pure pieces of docmill's layout: line fitting, colour texts, list markers, permission
// flags, CP1252 text and outline parents. Kept apart from libharu so they can be tested alone.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace docmill {

// How many bytes of text fit into room points at size, given per-byte widths in 1/1000 of
// the size. A line breaks just after a separator (any byte but an ASCII letter or digit or a
// CP1252 letter) at most 18 bytes back, else before the overflowing byte; it always takes at
// least one byte.
size_t FitBytes(const char* text, size_t length, const float widths[256], float size, float room);

// The same fitting over characters with their own widths (per code point, in 1/1000 of the
// size): a line ends only between whole characters, after a separator (anything but a
// letter or digit of any script, or a combining mark) at most 18 characters back.
size_t FitCharacters(const char32_t* text, size_t length, const std::function<float(char32_t)>& widths, float size,
                     float room);
bool IsWordCharacter(char32_t character);

// The page room test: text may go at cursor y while it is not below the bottom margin;
// otherwise a new page is needed, unless the document already has the most pages it may.
enum class PageRoom { Room, NewPage, Limit };
PageRoom TestPageRoom(float cursorY, float bottomMargin, int pageCount, int maxPages);

// Reads a colour text of exactly six hex digits into red, green and blue (0..1); any other
// text leaves them untouched and answers false.
bool ParseColour(const char* text, float& red, float& green, float& blue);

// A list level text with every "%1".."%9" replaced by counter; other bytes, "%s" and "%n"
// among them, are kept as they are. The result is at most maxLength bytes.
std::string FormatLevelText(const char* levelText, int counter, size_t maxLength = 64);

// Applies the allow switches to the permission flags in the order copy, edit, print: below 0
// keeps a flag, above 0 sets it, 0 clears it.
int ApplyPermissions(int bits, int allowCopy, int allowPrint, int allowEdit);

// A text ready to draw: CP1252 bytes for the WinAnsi font when every character has a CP1252
// byte, otherwise its characters for the font's UTF-8 encoding.
struct DrawnText {
    bool unicode = false;
    std::string bytes;
    std::u32string characters;

    size_t size() const { return unicode ? characters.size() : bytes.size(); }
    // The text from unit from on as a text string for libharu (an outline title): CP1252
    // bytes for the WinAnsi encoder, or the form the UTF-8 encoder takes.
    std::string TextString(size_t from) const;
};

// UTF-8 to CP1252 through iconv.
class Cp1252Converter {
public:
    Cp1252Converter();
    ~Cp1252Converter();
    Cp1252Converter(const Cp1252Converter&) = delete;
    Cp1252Converter& operator=(const Cp1252Converter&) = delete;
    // Whether utf8 converts; cp1252 gets the converted bytes.
    bool Convert(const char* utf8, std::string& cp1252) const;
    // The text as CP1252 bytes if it converts, else as characters.
    DrawnText Prepare(const char* utf8) const;

private:
    void* m_iconv;
};

// Outline entries form a tree by level: a new entry hangs under the nearest entry above it
// (walking from the most recent one up its parents) with a lower level.
struct OutlineNode {
    int level = 0;
    OutlineNode* parent = nullptr;
};
OutlineNode* FindOutlineParent(OutlineNode* mostRecent, int level);

}  // namespace docmill

// Tests of docmill's pure layout pieces: line fitting, colour texts, list markers,
// permission flags, CP1252 text and outline parents.
#include "TextTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace docmill;

namespace {

// Every byte 10 units wide at size 100, so room counts bytes.
struct UniformWidths {
    // Indexed by byte value. At size 100, a width of 100 units draws 10 points (width × size /
    // 1000), and the same rule gives the 2-point i at size 10 further down.
    float widths[256];
    UniformWidths()
    {
        for (float& width : widths)
            width = 100.0f;
    }
};

// Expected is the number of bytes FitBytes keeps on the line.
struct FitCase {
    const char* name;
    std::string text;
    float room;  // in bytes of width 10
    size_t expected;
};

// Turns the row's room from byte counts into points at 10 per byte, so a room of 8 becomes 80
// points.
void CheckFit(const FitCase& row)
{
    SCOPED_TRACE(row.name);
    // Static, so the 256-entry table is filled once and shared by every row of every test.
    static const UniformWidths uniform;
    EXPECT_EQ(FitBytes(row.text.data(), row.text.size(), uniform.widths, 100.0f, row.room * 10.0f), row.expected);
}

}  // namespace

TEST(LineFitting, SeparatorRuleAndLimits)
{
    // The rows pin the separator search. With room 8 on "hello world" the cut falls inside
    // "world", so the line ends just after the space and keeps 6. With "a " plus 18 x's and room
    // 19, the space lies 18 bytes before the cut and is used, giving 2. One more x puts it 19
    // bytes back, so the cut stays at the room and keeps 20.
    const FitCase rows[] = {
        // clang-format off
        {"all fit", "hello world", 20, 11},
        {"exact fit", "hello", 5, 5},
        {"break after the space", "hello world", 8, 6},
        {"space at the overflow stays on the line", "hello world", 5, 6},
        {"no separator: cut at the room", "abcdefghij", 4, 4},
        {"separator at index 0 is not used", " abcdefghij", 4, 4},
        {"separator 18 bytes back is used", "a " + std::string(18, 'x'), 19, 2},
        {"separator 19 bytes back is not used", "a " + std::string(19, 'x'), 20, 20},
        {"a CP1252 letter is no separator", "ab \xE9" "cdef", 5, 3},
        {"a CP1252 sign is a separator", "ab\xAB" "cdef", 5, 3},
        {"punctuation is a separator", "well-known", 7, 5},
        {"at least one byte", "abc", 0, 1},
        {"empty text", "", 5, 0},
        // clang-format on
    };
    for (const FitCase& row : rows)
        CheckFit(row);
}

TEST(LineFitting, AccentedWordsAtTheLineEndStayWhole)
{
    // With room 13, "Paquets enti\xE8rement" is cut inside the accented word. Byte E8 counts as a
    // letter, so the line goes back to the space and keeps 8 bytes.
    const FitCase rows[] = {
        {"French: entiere", "Paquets enti\xE8rement virtuels", 13, 8},
        {"German: gewoehnliche", "davon gew\xF6hnliche", 10, 6},
        {"accent first in the word", "tout \xE0 fait \xC9t\xE9", 13, 12},
        {"oe ligature", "mon c\x9Cur", 6, 4},
        {"a word longer than the room is still cut", "\xE9\xE9\xE9\xE9\xE9\xE9", 4, 4},
        {"a break far back is still not used", "a " + std::string(19, '\xE9'), 20, 20},
    };
    for (const FitCase& row : rows)
        CheckFit(row);

    // Each byte from 128 at the end of a line: a letter keeps "word ab?cdef" whole up to the
    // space; a sign or a space lets the line end just after it.
    struct ByteRow {
        // The byte placed between "ab" and "cdef".
        unsigned char byte;
        // Whether FitBytes must treat the byte as part of the word rather than as a break point.
        bool letter;
    } bytes[] = {
        {0xC0, true},  {0xD6, true},  {0xD8, true},  {0xDF, true},  {0xF6, true},  {0xF8, true},  {0xFF, true},
        {0x8A, true},  {0x8C, true},  {0x8E, true},  {0x9A, true},  {0x9C, true},  {0x9E, true},  {0x9F, true},
        {0xAA, true},  {0xB5, true},  {0xBA, true},  {0xD7, false}, {0xF7, false}, {0x80, false}, {0x92, false},
        {0x96, false}, {0xA0, false}, {0xAB, false}, {0xBB, false}, {0xBF, false}, {0x8B, false}, {0x9B, false},
    };
    for (const ByteRow& row : bytes) {
        // The cast lets bytes from 128 up sit in a plain char string.
        std::string text = std::string("word ab") + static_cast<char>(row.byte) + "cdef";
        char name[32];
        // The buffer fits "byte 0x" and two hex digits. The name only has to live through the
        // CheckFit call below, which holds it as a pointer.
        std::snprintf(name, sizeof name, "byte 0x%02X", row.byte);
        // Room 9 ends the line after "word ab?c". A letter sends the break back to the space (5
        // bytes); a sign lets the line end just after it at index 7 (8 bytes).
        CheckFit({name, text, 9, row.letter ? 5u : 8u});
    }
}

TEST(LineFitting, UsesEachBytesWidth)
{
    // Every other byte has zero width, so only i and W take room.
    float widths[256] = {};
    widths['i'] = 200;
    widths['W'] = 1000;
    std::string text = "iiiiW";
    // Size 10: i = 2 points, W = 10 points.
    EXPECT_EQ(FitBytes(text.data(), text.size(), widths, 10.0f, 8.0f), 4u);
    // Room 8 holds the four i exactly (4 × 2 = 8) but not the W. Room 18 holds 8 + 10, so all five
    // fit.
    EXPECT_EQ(FitBytes(text.data(), text.size(), widths, 10.0f, 18.0f), 5u);
}

TEST(ColourText, ExactlySixHexDigits)
{
    struct Row {
        const char* text;
        bool parsed;
        float red, green, blue;
    } rows[] = {
        {"FF0000", true, 1, 0, 0},         {"00ff80", true, 0, 1, 128 / 255.0f},  {"auto", false, 0.5f, 0.5f, 0.5f},
        {"FF00", false, 0.5f, 0.5f, 0.5f}, {"FF0000FF", false, 0.5f, 0.5f, 0.5f}, {"GG0000", false, 0.5f, 0.5f, 0.5f},
        {"", false, 0.5f, 0.5f, 0.5f},     {nullptr, false, 0.5f, 0.5f, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text ? row.text : "(null)");
        // Seeded with 0.5 so rows that fail to parse show the outputs left as they were. 80 hex is
        // 128, hence 128/255 for blue in the lower-case row.
        float red = 0.5f, green = 0.5f, blue = 0.5f;
        EXPECT_EQ(ParseColour(row.text, red, green, blue), row.parsed);
        EXPECT_FLOAT_EQ(red, row.red);
        EXPECT_FLOAT_EQ(green, row.green);
        EXPECT_FLOAT_EQ(blue, row.blue);
        // Every case, parsed or not, must keep each channel within 0 to 1.
        EXPECT_TRUE(red >= 0 && red <= 1 && green >= 0 && green <= 1 && blue >= 0 && blue <= 1);
    }
}

TEST(ListMarker, LevelTextSubstitution)
{
    struct Row {
        const char* text;
        int counter;
        std::string expected;
    } rows[] = {
        {"%1.", 3, "3."}, {"(%1)", 12, "(12)"}, {"%1.%2.", 2, "2.2."}, {"%s%n%d%%", 5, "%s%n%d%%"},
        {"%", 1, "%"},    {"", 1, ""},          {nullptr, 1, ""},
    };
    // Each %digit takes the counter, so "%1.%2." with 2 gives "2.2.". Other % sequences and a lone
    // % pass through unchanged, and empty or null text gives an empty string.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text ? row.text : "(null)");
        EXPECT_EQ(FormatLevelText(row.text, row.counter), row.expected);
    }
    std::string longText(1000, '%');
    // Odd positions become '1', making 500 "%1" markers that would expand to 4500 digits with a
    // nine-digit counter.
    for (size_t i = 1; i < longText.size(); i += 2)
        longText[i] = '1';
    // The result must still be 64 bytes or fewer.
    EXPECT_LE(FormatLevelText(longText.c_str(), 123456789).size(), 64u);
}

TEST(Permissions, Switches)
{
    struct Row {
        const char* name;
        // copy, print and edit are switches: 1 sets their bits, 0 clears them and -1 keeps what
        // bits already has.
        int bits, copy, print, edit;
        int expected;
    } rows[] = {
        {"all allowed", 60, 1, 1, 1, 0x3C},
        {"copy off, print on, edit kept", 60, 0, 1, -1, 0x2C},
        {"all off", 60, 0, 0, 0, 0},
        {"all kept", 0x14, -1, -1, -1, 0x14},
        {"edit on from nothing", 0, -1, -1, 1, 0x28},
    };
    // By the rows, copy is 0x10 (60 = 0x3C drops to 0x2C), edit sets 0x08 and 0x20 together (0
    // becomes 0x28), and print is the remaining 0x04.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ApplyPermissions(row.bits, row.copy, row.print, row.edit), row.expected);
    }
}

TEST(Cp1252, ConvertsOrKeepsTheCharacters)
{
    Cp1252Converter converter;
    struct Row {
        const char* utf8;
        bool unicode;
        std::string bytes;          // CP1252 when it converts
        std::u32string characters;  // otherwise
    } rows[] = {
        // clang-format off
        {"caf\xC3\xA9 \xE2\x82\xAC \xC3\xBC", false, "caf\xE9 \x80 \xFC", U""},
        {"plain", false, "plain", U""},
        {"", false, "", U""},
        // One character CP1252 lacks keeps the whole run as characters, accents included.
        {"\xC3\xA9t\xC3\xA9 \xCE\xB1", true, "", U"\u00E9t\u00E9 \u03B1"},
        {"\xD0\x9C\xD0\xB8\xD1\x80", true, "", U"\u041C\u0438\u0440"},
        // Beyond U+FFFF the character is kept; drawing shows it as the missing glyph.
        {"a\xF0\x9F\x98\x80" "b", true, "", U"a\U0001F600" U"b"},
        // Bytes that are not UTF-8 become replacement characters, never other characters.
        {"a\xFF\xC3(\xE2\x82z", true, "", U"a\uFFFD\uFFFD(\uFFFDz"},
        {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", true, "",
         U"\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD\uFFFD"},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.utf8);
        DrawnText text = converter.Prepare(row.utf8);
        EXPECT_EQ(text.unicode, row.unicode);
        // Only the field for the form the converter chose is compared; the other is left
        // unchecked.
        if (row.unicode)
            EXPECT_EQ(text.characters, row.characters);
        else
            EXPECT_EQ(text.bytes, row.bytes);
    }
    // Null input comes back in the CP1252 form.
    EXPECT_FALSE(converter.Prepare(nullptr).unicode);
}

TEST(Cp1252, OutlineTitlesInTheEncodersForm)
{
    Cp1252Converter converter;
    // CP1252 bytes for the WinAnsi encoder; libharu's UTF-8 encoder takes a character beyond
    // U+FFFF as its two surrogates.
    EXPECT_EQ(converter.Prepare("Caf\xC3\xA9 cr\xC3\xA8me").TextString(3), "\xE9 cr\xE8me");
    // The argument counts characters to skip. 3 above drops "Caf", and 1 here drops only the α, so
    // the result starts at the space.
    EXPECT_EQ(converter.Prepare("\xCE\xB1 \xF0\x9F\x98\x80!").TextString(1), " \xED\xA0\xBD\xED\xB8\x80!");
    // A start of 5 lies past the end of a one- or two-character text, giving an empty string in
    // either form.
    EXPECT_EQ(converter.Prepare("\xCE\xB1").TextString(5), "");
    EXPECT_EQ(converter.Prepare("ab").TextString(5), "");
}

// FitCharacters takes a width function per character instead of a byte table, and counts its
// result in characters.
TEST(LineFitting, CharactersBreakWholeAtNarrowWidths)
{
    // Every character 10 units wide at size 100, so room counts characters.
    auto uniform = [](char32_t) { return 100.0f; };
    struct Row {
        const char* name;
        std::u32string text;
        float room;
        size_t expected;
    } rows[] = {
        {"Greek words break at the space",
         U"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u03BA\u03B5\u03AF\u03BC\u03B5\u03BD\u03BF", 11, 9},
        {"Cyrillic words break at the space",
         U"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u0442\u0435\u043A\u0441\u0442", 9, 8},
        {"a word longer than the room is cut between characters", U"\u0410\u0411\u0412\u0413\u0414\u0415", 4, 4},
        {"at least one character", U"\u03B1\u03B2", 0, 1},
        {"all fit", U"\u03B1\u03B2 \u03B3", 10, 4},
        {"French accents in a mixed run stay letters", U"tr\u00E8s \u00E9l\u00E9ments \u03B1", 8, 5},
        {"a combining accent is part of its word", U"ab cde\u0301fg", 6, 3},
        {"Greek question mark is a separator", U"\u03C4\u03B9\u037E\u03BD\u03B1\u03B9", 4, 3},
        {"no-break space and dash are separators", U"ab\u00A0cd\u2014efgh", 7, 6},
        {"ideographic text has no separator: cut at the room", U"\u4E2D\u6587\u4E2D\u6587\u4E2D", 3, 3},
        {"a break 19 characters back is not used", U"a " + std::u32string(19, U'\u03B1'), 20, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // For example, the Greek row with room 11 ends after the first word and its space, 9
        // characters.
        EXPECT_EQ(FitCharacters(row.text.data(), row.text.size(), uniform, 100.0f, row.room * 10.0f), row.expected);
    }
    // Each character's own width counts.
    std::u32string text = U"\u0418\u0418\u0418\u0428";
    auto widths = [](char32_t character) { return character == U'\u0428' ? 1000.0f : 200.0f; };
    // Room 8 takes three И (6 points) but not the Ш (10 more). Room 16 takes 6 + 10 exactly, so
    // all four fit.
    EXPECT_EQ(FitCharacters(text.data(), text.size(), widths, 10.0f, 8.0f), 3u);
    EXPECT_EQ(FitCharacters(text.data(), text.size(), widths, 10.0f, 16.0f), 4u);
}

TEST(Outline, ParentIsNearestEntryWithLowerLevel)
{
    // h1 > h2 > h3, then another h2 and an h1.
    OutlineNode h1{0, nullptr};
    // Each node is built from a level (0 for h1) and the node above it, which FindOutlineParent
    // follows.
    OutlineNode h2{1, &h1};
    OutlineNode h3{2, &h2};
    // A null start gives no parent.
    EXPECT_EQ(FindOutlineParent(nullptr, 0), nullptr);
    // The search starts at the given node and climbs until it meets a lower level. Level 3 stops
    // at h3 (level 2), level 1 at h1 (level 0), and level 0 finds none, so that entry is top
    // level.
    EXPECT_EQ(FindOutlineParent(&h3, 3), &h3);
    EXPECT_EQ(FindOutlineParent(&h3, 2), &h2);
    EXPECT_EQ(FindOutlineParent(&h3, 1), &h1);
    EXPECT_EQ(FindOutlineParent(&h3, 0), nullptr);
    // A level jump: an h3 right under an h1 hangs under the h1.
    EXPECT_EQ(FindOutlineParent(&h1, 2), &h1);
}

TEST(PageRoom, RoomNewPageAndLimit)
{
    struct Row {
        const char* name;
        float y;
        int pages;
        PageRoom expected;
    } rows[] = {
        {"well above the bottom", 500, 1, PageRoom::Room},
        {"exactly at the bottom margin", 36, 1, PageRoom::Room},
        {"below the bottom margin", 35.9f, 1, PageRoom::NewPage},
        {"below, one page short of the limit", 10, 8190, PageRoom::NewPage},
        {"below at the limit", 10, 8191, PageRoom::Limit},
        {"room at the limit still draws", 100, 8191, PageRoom::Room},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Bottom margin 36, page limit 8191. A y of 36 or more has room even at the limit. Below
        // it, a new page is asked for until the page count reaches the limit, and then Limit is
        // returned.
        EXPECT_EQ(TestPageRoom(row.y, 36, row.pages, 8191), row.expected);
    }
}

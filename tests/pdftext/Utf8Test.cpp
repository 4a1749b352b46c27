// The one UTF-8 decoder under both bad-byte choices and in pieces, Windows-1252 bytes, and
// libharu's text strings.
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace pdftext;

namespace {

// One input row: the same bytes with the characters expected under each bad-byte choice;
// CheckDecode counts a row as valid UTF-8 only when both columns agree and hold no U+FFFD.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string replaced;  // BadBytes::Replace
    std::u32string western;   // BadBytes::Cp1252
};

// UTF-8 that arrives in two pieces, cut anywhere: the unfinished end of the first piece goes
// in front of the second.
std::u32string DecodeInPieces(const std::string& bytes, size_t cut, BadBytes policy)
{
    const std::string first = bytes.substr(0, cut);
    // Holds back the tail that could still become a character. For "\xE2\x82z" cut after 2 bytes,
    // Utf8Unfinished gives 2 and whole is 0, so the first piece decodes nothing and "\xE2\x82z" is
    // decoded in one go: one U+FFFD, then z.
    const size_t whole = first.size() - Utf8Unfinished(first);
    // The held-back bytes go in front of the second piece, so the cut must never change the
    // result; a start that is already bad is not held back and is decoded with the first piece.
    return DecodeUtf8(first.substr(0, whole), policy) + DecodeUtf8(first.substr(whole) + bytes.substr(cut), policy);
}

void CheckDecode(const DecodeCase& row)
{
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DecodeUtf8(row.bytes, BadBytes::Replace), row.replaced);
    EXPECT_EQ(DecodeUtf8(row.bytes, BadBytes::Cp1252), row.western);
    // The five undefined Windows-1252 bytes give U+FFFD under both choices, so the two columns
    // agree there; only the search for U+FFFD keeps that row from counting as valid.
    EXPECT_EQ(IsUtf8(row.bytes), row.replaced == row.western && row.replaced.find(U'\uFFFD') == std::u32string::npos);
    // Cuts run from 0 to the full length, so an empty first piece and an empty second piece are
    // both tried; the empty row gets the single cut at 0.
    for (size_t cut = 0; cut <= row.bytes.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        EXPECT_EQ(DecodeInPieces(row.bytes, cut, BadBytes::Replace), row.replaced);
        EXPECT_EQ(DecodeInPieces(row.bytes, cut, BadBytes::Cp1252), row.western);
    }
}

}  // namespace

// Each row is also checked for IsUtf8 and decoded in two pieces cut at every byte.
TEST(Utf8Decode, ValidAndBadSequencesUnderBothChoices)
{
    // Under Replace, each byte that can never start a valid sequence is one U+FFFD; under Cp1252
    // it becomes its Windows-1252 character. "\xF4\x90\x80\x80" gives four U+FFFD, or U+00F4,
    // U+FFFD for the undefined 90, then U+20AC twice.
    const DecodeCase rows[] = {
        {"ASCII and U+0000", std::string("a\0b", 3), std::u32string(U"a\0b", 3), std::u32string(U"a\0b", 3)},
        {"valid 2-byte, lowest and highest", "\xC2\x80 \xC3\xA9 \xDF\xBF", U"\u0080 \u00E9 \u07FF",
         U"\u0080 \u00E9 \u07FF"},
        {"valid 3-byte, around the surrogates", "\xE0\xA0\x80 \xE2\x82\xAC \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF",
         U"\u0800 \u20AC \uD7FF \uE000 \uFFFF", U"\u0800 \u20AC \uD7FF \uE000 \uFFFF"},
        {"valid 4-byte, lowest, emoji, highest", "\xF0\x90\x80\x80 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
         U"\U00010000 \U0001F600 \U0010FFFF", U"\U00010000 \U0001F600 \U0010FFFF"},
        {"overlong 2-byte: C0 and C1 start nothing", "\xC0\xAF\xC1\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD",
         U"\u00C0\u00AF\u00C1\u00BF"},
        {"overlong 3-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", U"\u00E0\u20AC\u00AF"},
        {"overlong 4-byte", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD", U"\u00F0\uFFFD\u00BF\u00BF"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", U"\u00ED\u00A0\u20AC"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", U"\u00F4\uFFFD\u20AC\u20AC"},
        {"F5 to FF start nothing", "\xF5\x80\xFF", U"\uFFFD\uFFFD\uFFFD", U"\u00F5\u20AC\u00FF"},
        {"lone continuation byte", "a\x80z", U"a\uFFFDz", U"a\u20ACz"},
        // The longest start that could have been valid is one bad sequence; what follows is
        // read afresh.
        {"truncated 3-byte before a letter", "\xE2\x82z", U"\uFFFDz", U"\u00E2\u201Az"},
        {"truncated 4-byte before a valid 2-byte", "\xF0\x9F\x98\xC3\xA9", U"\uFFFD\u00E9",
         U"\u00F0\u0178\u02DC\u00E9"},
        {"truncated at the end", "ok\xF0\x9F\x98", U"ok\uFFFD", U"ok\u00F0\u0178\u02DC"},
        {"lead byte after a lead byte", "\xC3\xC3\xA9", U"\uFFFD\u00E9", U"\u00C3\u00E9"},
        // A Windows-1252 text read as UTF-8 keeps its letters under the Windows-1252 choice.
        {"Windows-1252 text", "caf\xE9 na\xEFve \x93quoted\x94 \x80 5",
         U"caf\uFFFD na\uFFFDve \uFFFDquoted\uFFFD \uFFFD 5", U"caf\u00E9 na\u00EFve \u201Cquoted\u201D \u20AC 5"},
        {"the five undefined Windows-1252 bytes", "\x81\x8D\x8F\x90\x9D", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD",
         U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"empty", "", U"", U""},
    };
    for (const DecodeCase& row : rows)
        CheckDecode(row);
}

TEST(Utf8Decode, UnfinishedEndOfAPiece)
{
    // Only trailing bytes that could still open a valid character once more bytes come are
    // counted; an end that is already bad, or a lead byte followed by ASCII, counts 0, so the
    // first piece decodes it itself.
    const struct {
        const char* name;
        std::string bytes;
        size_t unfinished;
    } rows[] = {
        {"empty", "", 0},
        {"ASCII", "ab", 0},
        {"whole characters", "a\xC3\xA9\xF0\x9F\x98\x80", 0},
        {"lead of two", "a\xC3", 1},
        {"two of three", "a\xE2\x82", 2},
        {"three of four", "\xF0\x9F\x98", 3},
        {"already bad: overlong start", "\xE0\x80", 0},
        {"already bad: surrogate start", "\xED\xA0", 0},
        {"lone continuation bytes", "\x80\x80\x80", 0},
        {"a lead byte followed by ASCII", "\xC3 ", 0},
        {"a lead that starts nothing", "\xC0", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8Unfinished(row.bytes), row.unfinished);
    }
}

TEST(Cp1252Encode, OnlyCharactersWindows1252Has)
{
    // EncodeCp1252 answers false as soon as one character has no Windows-1252 byte, C1 controls
    // and U+FFFD included, and the bytes then come out empty.
    const struct {
        const char* name;
        std::u32string text;
        bool encodes;
        std::string bytes;
    } rows[] = {
        {"ASCII, controls and Latin-1", std::u32string(U"a\0\t\u00A0\u00E9\u00FF", 6), true,
         std::string("a\0\t\xA0\xE9\xFF", 6)},
        {"the characters of 80 to 9F", U"\u20AC\u201A\u2019\u2014\u0178", true, "\x80\x82\x92\x97\x9F"},
        {"a C1 control", U"a\u0085", false, ""},
        {"Cyrillic", U"caf\u00E9 \u0436", false, ""},
        {"U+FFFD", U"\uFFFD", false, ""},
        {"beyond U+FFFF", U"\U0001F600", false, ""},
        {"empty", U"", true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting from non-empty bytes shows that the output is replaced, not appended to, on
        // success and on failure alike.
        std::string bytes = "stale";
        EXPECT_EQ(EncodeCp1252(row.text, bytes), row.encodes);
        EXPECT_EQ(bytes, row.bytes);
    }
    // Every byte with a character comes back from it.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t character = Cp1252Character(static_cast<unsigned char>(byte));
        std::string bytes;
        // Cp1252Character answers U+FFFD for the five undefined bytes, which have no character to
        // encode; every other byte must come back as itself.
        if (character != 0xFFFD) {
            EXPECT_TRUE(EncodeCp1252(std::u32string(1, character), bytes)) << byte;
            EXPECT_EQ(bytes, std::string(1, static_cast<char>(byte))) << byte;
        }
    }
}

TEST(Utf8Encode, BackToUtf8AndToLibharusTextStrings)
{
    const struct {
        const char* name;
        std::u32string text;
        std::string utf8;
        // U+1F600 has the surrogates D83D and DE00, which come out as ED A0 BD and ED B8 80.
        std::string haru;
    } rows[] = {
        {"one to three bytes", U"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9\xE2\x82\xAC"},
        // libharu's encoder reads three bytes a UTF-16 unit: a character beyond U+FFFF goes
        // as its surrogates.
        {"beyond U+FFFF", U"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
         "\xED\xA0\xBD\xED\xB8\x80\xED\xAF\xBF\xED\xBF\xBF"},
        {"lone surrogate and a value past U+10FFFF", std::u32string{0xD800, 0x110000}, "\xEF\xBF\xBD\xEF\xBF\xBD",
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        // U+0000 would end libharu's string.
        {"U+0000", std::u32string(U"a\0b", 3), std::string("a\0b", 3),
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A lone surrogate or a value past U+10FFFF has no UTF-8 form, so both encoders write EF
        // BF BD, the encoding of U+FFFD, in its place.
        EXPECT_EQ(EncodeUtf8(row.text), row.utf8);
        EXPECT_EQ(HaruTextString(row.text), row.haru);
    }
    // From UTF-8 bytes, bad ones replaced on the way.
    EXPECT_EQ(HaruTextString(std::string_view("\xF0\x9F\x98\x80 \xFF")), "\xED\xA0\xBD\xED\xB8\x80 \xEF\xBF\xBD");
}

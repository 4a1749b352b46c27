// The PDF options dialog's refusals, in the order it reports them.
#include <string>

#include <gtest/gtest.h>

#include "OptionChecks.h"

namespace {

struct CheckCase {
    const char* name;
    float width, height, up, down, left, right;
    std::string owner;
    std::string user;
    std::string refusal;  // empty: accepted
};

void CheckOne(const CheckCase& c)
{
    SCOPED_TRACE(c.name);
    PageOption option;
    option.width = c.width;
    option.height = c.height;
    option.up = c.up;
    option.down = c.down;
    option.left = c.left;
    option.right = c.right;
    option.owner = wxString::FromUTF8(c.owner);
    option.user = wxString::FromUTF8(c.user);
    EXPECT_EQ(c.refusal, CheckPageOption(option).utf8_string());
}

}  // namespace

// The checks run in a fixed order, height sum, then width sum, then passwords, and each call
// reports only the first one that fails. A margin sum equal to its side gets the "must be smaller"
// text and a larger sum gets "can not bigger": with height 100, 60 + 40 = 100 gives fillsHeight,
// while 61 + 40 = 101 gives tall.
TEST(OptionChecksTest, RefusalsInTheirOrder)
{
    const char* const tall = "Top value add Bottom value can not bigger than 100.";
    const char* const wide = "Left value add Right value can not bigger than 80.";
    const char* const fillsHeight = "Top value add Bottom value must be smaller than 100.";
    const char* const fillsWidth = "Left value add Right value must be smaller than 80.";
    const char* const noOwner = "Tip: if you set user password, you must also set owner password.";
    const char* const same = "Tip: User password must not be the same as owner password.";
    // Row "a full height before a full width" has both sums equal to their sides (60 + 40 = 100,
    // 30 + 50 = 80), yet only fillsHeight is expected, because one refusal is reported per call.
    const CheckCase cases[] = {
        {"defaults", 595, 842, 40, 40, 40, 40, "", "", ""},
        // Margins that meet leave text no room, as margins that cross do.
        {"top and bottom fill the height exactly", 80, 100, 60, 40, 0, 0, "", "", fillsHeight},
        {"left and right fill the width exactly", 80, 100, 0, 0, 30, 50, "", "", fillsWidth},
        {"one point of room each way", 80, 100, 59, 40, 30, 49, "", "", ""},
        {"a full height before a full width", 80, 100, 60, 40, 30, 50, "", "", fillsHeight},
        {"one point too tall", 80, 100, 61, 40, 0, 0, "", "", tall},
        {"one point too wide", 80, 100, 0, 0, 31, 50, "", "", wide},
        {"height is checked before width", 80, 100, 90, 90, 90, 90, "", "u", tall},
        {"width before the passwords", 80, 100, 0, 0, 90, 0, "", "u", wide},
        {"user password without owner", 595, 842, 40, 40, 40, 40, "", "u", noOwner},
        {"user password equal to owner", 595, 842, 40, 40, 40, 40, "pw", "pw", same},
        {"owner password alone", 595, 842, 40, 40, 40, 40, "pw", "", ""},
        {"both passwords, different", 595, 842, 40, 40, 40, 40, "own", "use", ""},
        {"passwords differ only in case", 595, 842, 40, 40, 40, 40, "Pw", "pw", ""},
        {"non-ASCII passwords equal", 595, 842, 40, 40, 40, 40, "pässwört", "pässwört", same},
    };
    for (const CheckCase& c : cases)
        CheckOne(c);
}

// Every PDF made with the passwords opens for each of them as typed: the owner's keeps the
// owner's rights. The same refusals stop a run that finds such passwords stored.
TEST(OptionChecksTest, PasswordsAPdfCannotCarryAsTypedAreRefused)
{
    // Passwords are compared on their first 32 bytes only. x32 + "boss" and x32 + "reader" agree
    // on those bytes and are refused as the same. x32.substr(1) is 31 bytes, so its two passwords
    // first differ at byte 32 and are accepted.
    const std::string x32(32, 'x');
    const std::string same32 =
        "Tip: User password must differ from owner password within their first 32 characters; "
        "a PDF reads no further.";
    // Starts with a space because it is appended directly after the sentence that names the
    // refused character.
    const std::string only = " A PDF password takes only Western European letters, digits and common signs.";
    // UTF-8 bytes that both password checks refuse; each expected refusal names the first such
    // character and its code point.
    const std::string cyrillic = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";
    // Owner characters are checked before user characters, and both before the equality rule, as
    // the "Cyrillic and equal" row shows. A character with no visible glyph, such as the tab, is
    // named by its code point alone, without quotes. The last row shows a margin refusal winning
    // over a bad owner password, and the message uses the page height of 842.
    const CheckCase cases[] = {
        // clang-format off
        {"alike in their first 32 bytes", 595, 842, 40, 40, 40, 40, x32 + "boss", x32 + "reader", same32},
        {"different in the 32nd byte", 595, 842, 40, 40, 40, 40, x32.substr(1) + "a", x32.substr(1) + "b", ""},
        {"forty characters each, different within the first 32", 595, 842, 40, 40, 40, 40,
         "owner-" + std::string(34, 'k'), "user-" + std::string(35, 'k'), ""},
        {"CP1252 letters", 595, 842, 40, 40, 40, 40, "\xC5\x92uvre\xE2\x80\x94\xC5\xA0\xE2\x82\xAC",
         "Zo\xC3\xAB\xE2\x80\xA6", ""},
        {"Latin-1 letters", 595, 842, 40, 40, 40, 40, "\xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9", "reader", ""},
        {"Cyrillic owner password", 595, 842, 40, 40, 40, 40, cyrillic, "reader",
         "Tip: Owner password cannot hold the character \"\xD0\xBF\" (U+043F)." + only},
        {"Cyrillic owner password alone", 595, 842, 40, 40, 40, 40, "boss" + cyrillic, "",
         "Tip: Owner password cannot hold the character \"\xD0\xBF\" (U+043F)." + only},
        {"Cyrillic user password", 595, 842, 40, 40, 40, 40, "boss", cyrillic,
         "Tip: User password cannot hold the character \"\xD0\xBF\" (U+043F)." + only},
        {"Cyrillic and equal: the characters first", 595, 842, 40, 40, 40, 40, cyrillic, cyrillic,
         "Tip: Owner password cannot hold the character \"\xD0\xBF\" (U+043F)." + only},
        {"no-break space", 595, 842, 40, 40, 40, 40, "boss", "read\xC2\xA0me",
         "Tip: User password cannot hold the character \"\xC2\xA0\" (U+00A0)." + only},
        {"a tab", 595, 842, 40, 40, 40, 40, "bo\tss", "reader",
         "Tip: Owner password cannot hold the character U+0009." + only},
        {"the margins first", 595, 842, 800, 100, 40, 40, cyrillic, "",
         "Top value add Bottom value can not bigger than 842."},
        // clang-format on
    };
    // Each row is checked twice: through CheckPageOption, and again through CheckPasswords on an
    // option that holds only the two passwords. CheckPasswords never produces a margin refusal, so
    // the second check runs only on accepted rows and rows whose refusal starts with "Tip:".
    // rfind(x, 0) == 0 is a prefix test.
    for (const CheckCase& c : cases) {
        CheckOne(c);
        PageOption option;
        option.owner = wxString::FromUTF8(c.owner);
        option.user = wxString::FromUTF8(c.user);
        // A run start asks the password rule alone, in the same words.
        if (c.refusal.empty() || c.refusal.rfind("Tip:", 0) == 0) {
            EXPECT_EQ(c.refusal, CheckPasswords(option).utf8_string()) << c.name;
        }
    }
}

// The margins sum to 301, which exceeds the height of 300.75, so the option is refused. The
// message shows the height as the whole number 300: the fraction is cut off, not rounded to 301.
TEST(OptionChecksTest, TheMessageNamesTheWholePointsOfTheSize)
{
    PageOption option;
    option.height = 300.75f;
    option.up = 200;
    option.down = 101;
    EXPECT_EQ("Top value add Bottom value can not bigger than 300.", CheckPageOption(option).utf8_string());
}

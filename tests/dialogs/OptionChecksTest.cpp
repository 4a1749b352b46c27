// The PDF options dialog's refusals, in the order it reports them.
#include <gtest/gtest.h>

#include "OptionChecks.h"

namespace {

struct CheckCase {
    const char* name;
    float width, height, up, down, left, right;
    const char* owner;
    const char* user;
    const char* refusal;  // empty: accepted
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
    EXPECT_EQ(std::string(c.refusal), CheckPageOption(option).utf8_string());
}

}  // namespace

TEST(OptionChecksTest, RefusalsInTheirOrder)
{
    const char* const tall = "Top value add Bottom value can not bigger than 100.";
    const char* const wide = "Left value add Right value can not bigger than 80.";
    const char* const noOwner = "Tip: if you set user password, you must also set owner password.";
    const char* const same = "Tip: User password must not be the same as owner password.";
    const CheckCase cases[] = {
        {"defaults", 595, 842, 40, 40, 40, 40, "", "", ""},
        {"top and bottom fill the height exactly", 80, 100, 60, 40, 0, 0, "", "", ""},
        {"left and right fill the width exactly", 80, 100, 0, 0, 30, 50, "", "", ""},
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

TEST(OptionChecksTest, TheMessageNamesTheWholePointsOfTheSize)
{
    PageOption option;
    option.height = 300.75f;
    option.up = 200;
    option.down = 101;
    EXPECT_EQ("Top value add Bottom value can not bigger than 300.", CheckPageOption(option).utf8_string());
}

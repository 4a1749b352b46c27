// Which of two version texts is newer.
#include <gtest/gtest.h>

#include "VersionCompare.h"

namespace {

struct VersionCase {
    const char* program;
    const char* offered;
    int order;  // -1: the offered version is newer
};

TEST(VersionCompare, OrdersVersionsPartByPart)
{
    const VersionCase cases[] = {
        {"3.4.12", "3.4.12", 0},
        {"3.4.12", "3.4.13", -1},
        {"3.4.12", "3.4.9", 1},  // numbers, not text: 9 is below 12
        {"3.4.9", "3.4.12", -1},
        {"3.4.12", "3.5", -1},
        {"3.4.12", "10.0", -1},
        {"2.1", "2.1.0", 0},
        {"3.4.12", "3.4.12.1", -1},
        {"3.4.012", "3.4.12", 0},
        {"3.4.12", " 3.4.13\n", -1},  // blanks around a server's text do not count
        {"3.4.12", "3.4.12b", -1},    // a part that is not a number compares as text
        {"3.4.12", "123456789012345678901234567890", -1},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " vs " + c.offered);
        EXPECT_EQ(c.order, CompareVersion(c.program, c.offered));
        EXPECT_EQ(-c.order, CompareVersion(c.offered, c.program));
    }
}

}  // namespace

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
        {"2.1.26", "2.1.26", 0},
        {"2.1.26", "2.1.27", -1},
        {"2.1.26", "2.1.9", 1},  // numbers, not text: 9 is below 26
        {"2.1.9", "2.1.26", -1},
        {"2.1.26", "2.2", -1},
        {"2.1.26", "10.0", -1},
        {"2.1", "2.1.0", 0},
        {"2.1.26", "2.1.26.1", -1},
        {"2.1.026", "2.1.26", 0},
        {"2.1.26", " 2.1.27\n", -1},  // blanks around a server's text do not count
        {"2.1.26", "2.1.26b", -1},     // a part that is not a number compares as text
        {"2.1.26", "123456789012345678901234567890", -1},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " vs " + c.offered);
        EXPECT_EQ(c.order, CompareVersion(c.program, c.offered));
        EXPECT_EQ(-c.order, CompareVersion(c.offered, c.program));
    }
}

}  // namespace

// The permission word and the password rule that both PDF writers share.
#include "PdfSecurity.h"

#include <gtest/gtest.h>

using namespace pdfsafe;

TEST(PdfSecurity, PermissionValue) {
    struct Row {
        const char* name;
        unsigned flags;
        unsigned expected;
    } rows[] = {
        {"everything allowed", kAllowPrint | kAllowCopy | kAllowEdit, 0xFFFFFFFCu},
        {"nothing allowed", 0, 0xFFFFF0C0u},
        {"print only: high resolution too", kAllowPrint, 0xFFFFF8C4u},
        {"copy only: accessibility too", kAllowCopy, 0xFFFFF2D0u},
        {"modify contents only: assembly too", 0x08, 0xFFFFF4C8u},
        {"annotations only: forms too", 0x20, 0xFFFFF1E0u},
        {"bits outside the four flags are ignored", 0x3 | 0x40 | 0x80, 0xFFFFF0C0u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PermissionValue(row.flags), row.expected);
    }
}

TEST(PdfSecurity, PasswordsCompareInTheirFirst32Bytes) {
    const std::string x32(32, 'x');
    struct Row {
        const char* name;
        std::string a, b;
        bool same;
    } rows[] = {
        {"equal", "same", "same", true},
        {"different", "boss", "reader", false},
        {"alike in the first 32 bytes", x32 + "boss", x32 + "reader", true},
        {"one a prefix of the other within 32 bytes", "boss", "bossy", false},
        {"differ in byte 32", x32.substr(0, 31) + "a", x32.substr(0, 31) + "b", false},
        {"empty and 32 bytes", "", x32, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SamePdfPassword(row.a, row.b), row.same);
    }
}

TEST(PdfSecurity, RandomHexIsFreshEachTime) {
    const std::string first = RandomHex(32);
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(RandomHex(32), first);
    EXPECT_EQ(RandomHex(11).size(), 11u);
}

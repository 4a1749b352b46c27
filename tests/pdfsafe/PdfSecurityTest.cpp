// The permission word and the password rules that both PDF writers share.
#include "PdfSecurity.h"

#include <gtest/gtest.h>

using namespace pdfsafe;

// Each row pairs the flags asked for with the 32-bit P value expected. Each right granted also
// sets its companion bit: print 0x4 brings high-resolution print 0x800, so 0xFFFFF0C0 + 0x804
// gives 0xFFFFF8C4.
TEST(PdfSecurity, PermissionValue)
{
    struct Row {
        const char* name;
        unsigned flags;
        // With nothing allowed the value is 0xFFFFF0C0: the two lowest bits are clear and the
        // reserved bits are set. With everything allowed, every bit but the two lowest is set.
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
    // SCOPED_TRACE puts the row's name into any failure, since the loop otherwise reports only the
    // two values.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PermissionValue(row.flags), row.expected);
    }
}

TEST(PdfSecurity, PasswordsCompareInTheirFirst32Bytes)
{
    // The standard security handler cuts a password at 32 bytes, so differences past that vanish.
    // A shorter password must still match in full, so "boss" and "bossy" differ.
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

// PDFDocEncoding puts the euro at 0xA0, so U+00A0 cannot be carried. Any unmapped character,
// malformed UTF-8 or control character fails the whole password.
TEST(PdfSecurity, PasswordsGoOverInPdfDocEncoding)
{
    struct Row {
        const char* name;
        std::string utf8;
        bool carried;
        std::string bytes;
    } rows[] = {
        // clang-format off
        {"empty", "", true, ""},
        {"ASCII", "Boss 42 !~", true, "Boss 42 !~"},
        {"Latin-1 letters keep their code", "\xC3\xBC" "n\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9", true, "\xFCn\xEF" "c\xF8" "d\xE9"},
        {"the euro sign", "\xE2\x82\xAC", true, "\xA0"},
        {"CP1252 letters outside Latin-1", "\xC5\x92\xC5\xA0\xC5\xBD\xC5\x93\xC5\xA1\xC5\xBE\xC5\xB8", true,
         "\x96\x97\x99\x9C\x9D\x9E\x98"},
        {"typographic signs", "\xE2\x80\x9C\xE2\x80\x94\xE2\x80\xA2\xE2\x80\xA6\xE2\x84\xA2", true,
         "\x8D\x84\x80\x83\x92"},
        {"spacing accents", "\xCB\x98\xCB\x9C", true, "\x18\x1F"},
        {"y with diaeresis in Latin-1", "\xC3\xBF", true, "\xFF"},
        {"Cyrillic", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", false, ""},
        {"Greek among Latin", "abc\xCE\xB1", false, ""},
        {"CJK", "\xE5\xAF\x86", false, ""},
        {"no-break space: 0xA0 is the euro", "a\xC2\xA0" "b", false, ""},
        {"soft hyphen: 0xAD has no character", "a\xC2\xAD" "b", false, ""},
        {"C1 control", "a\xC2\x85", false, ""},
        {"tab", "a\tb", false, ""},
        {"delete", "a\x7F", false, ""},
        {"emoji", "\xF0\x9F\x98\x80", false, ""},
        {"a lone continuation byte", "a\x80", false, ""},
        {"a cut sequence", "a\xC3", false, ""},
        {"an overlong slash", "\xC0\xAF", false, ""},
        {"an encoded surrogate", "\xED\xA0\x80", false, ""},
        {"CP1252 bytes that are not UTF-8", "\xFC", false, ""},
        // clang-format on
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The output starts non-empty so the check proves it is replaced on success and emptied on
        // failure, never appended to.
        std::string bytes = "left over";
        EXPECT_EQ(ToPdfDocPassword(row.utf8, bytes), row.carried);
        EXPECT_EQ(bytes, row.bytes);
    }
    // PdfDocByte answers the single byte for a code point, or -1 when there is none, U+0000
    // included.
    EXPECT_EQ(PdfDocByte(U'A'), 0x41);
    EXPECT_EQ(PdfDocByte(0x20AC), 0xA0);
    EXPECT_EQ(PdfDocByte(0x00A0), -1);
    EXPECT_EQ(PdfDocByte(0x0000), -1);
}

TEST(PdfSecurity, RandomHexIsFreshEachTime)
{
    const std::string first = RandomHex(32);
    ASSERT_EQ(first.size(), 32u);
    // Only lowercase hex digits are allowed, and an odd count such as 11 is honoured exactly
    // rather than rounded to whole bytes.
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Two draws of 32 hex digits match by chance only once in 2^128, so a repeat means the output
    // is not fresh.
    EXPECT_NE(RandomHex(32), first);
    EXPECT_EQ(RandomHex(11).size(), 11u);
}

// Tests of basekit's string helpers.
#include "BaseKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// VKConcatStr's result is released with std::free, so it must be allocated with malloc.
struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

struct ConcatCase {
    const char* a;
    const char* b;
    const char* expected;
};

struct UpperCase {
    std::string input;
    std::string expected;
};

}  // namespace

TEST(BaseKit, ConcatStr)
{
    // A null argument counts as an empty string, and two nulls still give a non-null empty string.
    const ConcatCase rows[] = {
        {"word/", "media/image1.png", "word/media/image1.png"},
        {"", "x", "x"},
        {nullptr, "x", "x"},
        {"x", nullptr, "x"},
        {nullptr, nullptr, ""},
    };
    for (const ConcatCase& row : rows) {
        // A null side is traced as "(null)" so that a failing row can be told apart.
        SCOPED_TRACE(std::string(row.a ? row.a : "(null)") + "+" + (row.b ? row.b : "(null)"));
        std::unique_ptr<char, FreeDeleter> joined(VKConcatStr(row.a, row.b));
        ASSERT_NE(joined, nullptr);
        EXPECT_STREQ(joined.get(), row.expected);
    }
}

TEST(BaseKit, ToUpperTouchesOnlyAsciiLetters)
{
    const UpperCase rows[] = {
        {"png", "PNG"},
        {"JpEg", "JPEG"},
        {"a1-b_2.z", "A1-B_2.Z"},
        {"caf\xC3\xA9", "CAF\xC3\xA9"},  // UTF-8 bytes stay as they are
        {"", ""},
    };
    for (const UpperCase& row : rows) {
        SCOPED_TRACE(row.input);
        std::string text = row.input;
        // The text is changed in place. Bytes above 127, such as UTF-8 sequences, pass through
        // unchanged.
        VKToUpper(text.data());
        EXPECT_EQ(text, row.expected);
    }
    // A null pointer must be accepted without a crash.
    VKToUpper(nullptr);
}

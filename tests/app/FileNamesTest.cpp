// File names between the file system's bytes and the program's strings: every name comes
// back as the bytes it was read from, UTF-8 or not, and reads as people can read it.
#include <string>

#include <gtest/gtest.h>

#include "FileNames.h"

namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    std::string readable;  // UTF-8
};

// One name: read from its bytes, handed back as the same bytes, shown readably.
void CheckName(const NameCase& c)
{
    const wxString name = platform::PathFromBytes(c.bytes);
    ASSERT_FALSE(name.empty());
    std::string back = "stale";
    EXPECT_TRUE(platform::PathBytes(name, back));
    EXPECT_EQ(back, c.bytes);
    EXPECT_EQ(platform::PathBytes(name), c.bytes);
    EXPECT_EQ(platform::ReadableName(name).utf8_string(), c.readable);
}

}  // namespace

TEST(FileNames, EveryNameComesBackAsItsBytesAndReadsReadably)
{
    // clang-format off
    const NameCase cases[] = {
        {"plain", "/tmp/plain.txt", "/tmp/plain.txt"},
        {"UTF-8", "/tmp/caf\xc3\xa9 \xe6\x96\x87.txt", "/tmp/caf\xc3\xa9 \xe6\x96\x87.txt"},
        {"Latin-1", "/tmp/caf\xe9.txt", "/tmp/caf\\xE9.txt"},
        {"Windows-1252 quotes", "\x93quoted\x94", "\\x93quoted\\x94"},
        {"a lead byte at the end", "name\xc3", "name\\xC3"},
        {"an overlong slash", "a\xc0\xaf" "b", "a\\xC0\\xAFb"},
        {"a surrogate half's bytes", "x\xed\xa0\x80y", "x\\xED\\xA0\\x80y"},
        // The converter's own private-use characters, written as UTF-8, stay bytes too.
        {"UTF-8 of a private-use character", "p\xf4\x80\x83\xa9", "p\\xF4\\x80\\x83\\xA9"},
        {"a line break", "new\nline.txt", "new\\nline.txt"},
        {"return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"other control characters", "\x01\x1f\x7f", "\\x01\\x1F\\x7F"},
        {"next line, a C1 control", "a\xc2\x85" "b", "a\\u0085b"},
        {"line and paragraph separators", "a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\u2028b\\u2029"},
        {"a backslash stays", "a\\xE9", "a\\xE9"},
    };
    // clang-format on
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        CheckName(c);
    }
}

TEST(FileNames, ANameNoFileCanHaveIsRefused)
{
    wxString withNul = "/tmp/a";
    withNul += wxUniChar(0);
    withNul += ".txt";
    std::string bytes = "stale";
    EXPECT_FALSE(platform::PathBytes(withNul, bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(platform::PathBytes(withNul), "");
    EXPECT_TRUE(platform::PathBytes(wxString(), bytes));
    EXPECT_EQ(bytes, "");
}

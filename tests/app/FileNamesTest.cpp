// File names between the file system's bytes and the program's strings: every name comes
// back as the bytes it was read from, UTF-8 or not, wxWidgets reads and writes it alike,
// and it reads as people can read it.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/strconv.h>

#include "FileNames.h"

namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    std::string readable;  // UTF-8
};

// The name read from `bytes` comes back as them, also where wxWidgets reads a name itself
// (a drop) or writes one to open or test a file.
wxString CheckRoundTrip(const std::string& bytes)
{
    const wxString name = platform::PathFromBytes(bytes);
    std::string back = "stale";
    EXPECT_TRUE(platform::PathBytes(name, back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(wxString(bytes.c_str(), *wxConvFileName), name);
    EXPECT_EQ(std::string(name.fn_str()), bytes);
    return name;
}

// One name: read from its bytes, handed back as the same bytes, shown readably.
void CheckName(const NameCase& c)
{
    const wxString name = CheckRoundTrip(c.bytes);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(platform::PathBytes(name), c.bytes);
    EXPECT_EQ(platform::ReadableName(name).utf8_string(), c.readable);
}

// Counts wxWidgets' assertions while it lives.
class AssertCounter {
public:
    AssertCounter() : m_previous(wxSetAssertHandler(&Count)) { s_count = 0; }
    ~AssertCounter() { wxSetAssertHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void Count(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++s_count; }
    static int s_count;
    wxAssertHandler_t m_previous;
};

int AssertCounter::s_count = 0;

// A name's bytes, none NUL or "/": pieces of any byte, whole characters, the forms a
// lenient reader takes for characters, and lead bytes with runs of continuation bytes.
std::string RandomName(std::mt19937& random)
{
    static const char* const kForms[] = {
        "\xfe\xa6\x80\x80\x80\x90\x80",
        "\xfe\xa6\x80\x80\x80\x80\x80",
        "\xf8\x88\x80\x80\x80",
        "\xfc\x84\x80\x80\x80\x80",
        "\xf4\x90\x80\x80",
        "\xc0\xaf",
        "\xe0\x80\xaf",
        "\xed\xa0\x80",
        "\xf4\x80\x83\xa9",
        "\xf4\x80\x80\xaf",
        "\xc2\x85",
        "\xe2\x80\xa8",
    };
    auto below = [&random](unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random); };
    std::string name;
    for (unsigned piece = 0, pieces = below(12); piece < pieces; ++piece) {
        switch (below(4)) {
        case 0: name += static_cast<char>(1 + below(255)); break;
        case 1: {
            wxUint32 c = 1 + below(0x10FFFF);
            if (c >= 0xD800 && c <= 0xDFFF)
                c -= 0x800;
            name += wxString(wxUniChar(c)).utf8_string();
            break;
        }
        case 2: name += kForms[below(sizeof kForms / sizeof kForms[0])]; break;
        default:
            name += static_cast<char>(0xC0 + below(64));
            for (unsigned run = below(8); run > 0; --run)
                name += static_cast<char>(0x80 + below(64));
        }
    }
    for (char& byte : name)
        if (byte == '/')
            byte = 'a';
    return name;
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
        {"a stray continuation byte", "a\x80" "b", "a\\x80b"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        // Forms UTF-8 does not have, which a lenient reader takes for one character each.
        {"seven bytes from FE", "x\xfe\xa6\x80\x80\x80\x90\x80.txt", "x\\xFE\\xA6\\x80\\x80\\x80\\x90\\x80.txt"},
        {"seven bytes from FE read as ending in NUL", "x\xfe\xa6\x80\x80\x80\x80\x80", "x\\xFE\\xA6\\x80\\x80\\x80\\x80\\x80"},
        {"five bytes from F8", "y\xf8\x88\x80\x80\x80.txt", "y\\xF8\\x88\\x80\\x80\\x80.txt"},
        {"six bytes from FC", "\xfc\x84\x80\x80\x80\x80", "\\xFC\\x84\\x80\\x80\\x80\\x80"},
        {"four bytes past U+10FFFF", "z\xf4\x90\x80\x80", "z\\xF4\\x90\\x80\\x80"},
        {"the last character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"a character of four bytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        // The converter's own private-use characters, written as UTF-8, stay bytes too.
        {"UTF-8 of a private-use character", "p\xf4\x80\x83\xa9", "p\\xF4\\x80\\x83\\xA9"},
        {"UTF-8 of one that would stand for a slash", "p\xf4\x80\x80\xaf", "p\\xF4\\x80\\x80\\xAF"},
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

TEST(FileNames, RandomNamesComeBackAsTheirBytesAndReadAsUtf8)
{
    AssertCounter asserts;
    std::mt19937 random(20261213);
    for (int i = 0; i < 3000; ++i) {
        const std::string bytes = RandomName(random);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const wxString name = CheckRoundTrip(bytes);
        // What people read converts to UTF-8 whole and holds no control character, so it
        // shows in the list and keeps to one line of the log.
        const wxString readable = platform::ReadableName(name);
        EXPECT_EQ(wxString::FromUTF8(readable.utf8_string()), readable);
        EXPECT_EQ(readable.empty(), bytes.empty());
        for (const wxUniChar c : readable) {
            const wxUint32 value = c.GetValue();
            EXPECT_FALSE(value < 0x20 || (value >= 0x7F && value <= 0x9F) || value == 0x2028 || value == 0x2029)
                << value;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_EQ(asserts.count(), 0);
}

TEST(FileNames, ANameNoFileCanHaveIsRefused)
{
    struct Refused {
        const char* what;
        wxUint32 value;
        const char* readable;
    };
    // Characters no name is read as: writing them would name another file or none.
    const Refused cases[] = {
        {"NUL", 0, "\\x00"},
        {"a surrogate half", 0xD800, "\\uD800"},
        {"past U+10FFFF", 0x110000, "\\U00110000"},
        {"far past it", 0x80000400, "\\U80000400"},
        {"a byte character's place for NUL", 0x100000, "\xf4\x80\x80\x80"},
        {"and for a slash", 0x10002F, "\xf4\x80\x80\xaf"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        wxString name = "/tmp/a";
        name += wxUniChar(c.value);
        name += ".txt";
        std::string bytes = "stale";
        EXPECT_FALSE(platform::PathBytes(name, bytes));
        EXPECT_EQ(bytes, "");
        EXPECT_EQ(platform::PathBytes(name), "");
        EXPECT_EQ(platform::ReadableName(name).utf8_string(), std::string("/tmp/a") + c.readable + ".txt");
    }
    std::string bytes = "stale";
    EXPECT_TRUE(platform::PathBytes(wxString(), bytes));
    EXPECT_EQ(bytes, "");
    // Bytes with a NUL inside name nothing.
    EXPECT_EQ(platform::PathFromBytes(std::string("a\0b", 3)), wxString());
}

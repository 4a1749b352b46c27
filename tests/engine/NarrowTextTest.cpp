// Texts for the converter libraries are UTF-8 also in the C locale; a path goes over as the
// file system's own bytes, also those that are no UTF-8, and one that no file can have is
// refused rather than passed on changed or empty.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "NarrowText.h"

namespace {

// Runs the case in the C locale, where the system's narrow conversion knows no accents.
class CLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* current = setlocale(LC_ALL, nullptr);
        m_saved = current ? current : "C";
        setlocale(LC_ALL, "C");
    }
    void TearDown() override { setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

struct PathCase {
    wxString text;
    bool ok;
    std::string narrow;
};

void CheckPath(const PathCase& c)
{
    std::string out = "stale";
    EXPECT_EQ(ToNarrowPath(c.text, out), c.ok);
    EXPECT_EQ(out, c.narrow);
}

wxString WithChar(const wxString& head, wxUniChar c, const wxString& tail)
{
    wxString text = head;
    text += c;
    return text + tail;
}

}  // namespace

TEST_F(CLocale, PathsAreTheFileSystemsBytesOrRefused)
{
    // The names as the file-name converter reads them from the file system.
    const wxString latin = wxString("/tmp/caf\xe9.txt", *wxConvFileName);
    const wxString surrogate = wxString("/tmp/\xed\xa0\x80.txt", *wxConvFileName);
    const PathCase cases[] = {
        {"/tmp/plain.txt", true, "/tmp/plain.txt"},
        {wxString::FromUTF8("/tmp/Bücher/é.txt"), true,
         "/tmp/B\xc3\xbc"
         "cher/\xc3\xa9.txt"},
        {wxString::FromUTF8("/tmp/\xe6\x96\x87.txt"), true, "/tmp/\xe6\x96\x87.txt"},
        {wxString::FromUTF8("/tmp/\xf0\x9f\x98\x80.txt"), true, "/tmp/\xf0\x9f\x98\x80.txt"},
        {"", true, ""},
        // A Latin-1 name keeps its byte: UTF-8 of the string would name café.txt instead.
        {latin, true, "/tmp/caf\xe9.txt"},
        // So does a name holding the bytes of a surrogate half, which UTF-8 has no place for.
        {surrogate, true, "/tmp/\xed\xa0\x80.txt"},
        // A NUL would cut the path short and name another file.
        {WithChar("/tmp/a", wxUniChar(0), ".txt"), false, ""},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        CheckPath(cases[i]);
    }
}

TEST_F(CLocale, TextsThatCannotBeConvertedGoOverEmpty)
{
    EXPECT_EQ(ToNarrowText(wxString::FromUTF8("Zoë")), "Zo\xc3\xab");
    EXPECT_EQ(ToNarrowText(""), "");
    EXPECT_EQ(ToNarrowText(WithChar("bad", wxUniChar(0xDC00), "")), "");
    EXPECT_EQ(ToNarrowText(WithChar("title", wxUniChar(0), "rest")), "title");
}

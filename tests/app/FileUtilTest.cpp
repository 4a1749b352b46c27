// File helpers: listing a folder by extension, sizes, and the daily log.
#include <algorithm>
#include <regex>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>
#include <wx/datetime.h>

#include "FileUtil.h"
#include "ProductInfo.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

// Gives names relative to `folder`: substr(size + 1) drops the folder and its slash. The result is
// sorted so cases compare regardless of listing order.
std::vector<std::string> Listed(const std::string& folder, const char* pattern)
{
    wxArrayString list;
    FileUtil::ListFiles(wxString::FromUTF8(folder), list, pattern);
    std::vector<std::string> names;
    for (const wxString& path : list)
        names.push_back(std::string(path.utf8_str()).substr(folder.size() + 1));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Only plain files directly in the folder are listed: the sub.txt folder and inner.txt inside it
// are not. A file named just "txt" matches "*.txt", while ".hidden.txt" does not.
TEST(FileUtil, ListFilesMatchesLowerCasedExtensionOnly)
{
    TempDir dir;
    for (const char* name : {"a.txt", "B.TXT", "c.Txt", "txt", "d.txt.bak", ".hidden.txt", "e.doc"})
        WriteFile(dir / name, "x");
    MakeDirs(dir / "sub.txt");
    WriteFile(dir / "sub.txt/inner.txt", "x");

    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.txt", {"B.TXT", "a.txt", "c.Txt", "txt"}},
        {"*.TXT", {}},  // only the file's extension is lower-cased
        {"*.doc", {"e.doc"}},
        {"bak", {"d.txt.bak"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Listed(dir.path(), c.pattern), c.names);
    }

    // The list is appended to, not replaced; a missing folder adds nothing.
    wxArrayString list;
    list.Add("kept");
    FileUtil::ListFiles(wxString::FromUTF8(dir / "missing"), list, "*.txt");
    FileUtil::ListFiles(wxString::FromUTF8(dir.path()), list, "*.doc");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "kept");
    EXPECT_EQ(list[1], wxString::FromUTF8(dir / "e.doc"));
}

// IsFileExists accepts only plain files, while IsExists accepts folders too. GetFileSize gives -1
// for both a missing path and a folder.
TEST(FileUtil, ExistsAndSizes)
{
    TempDir dir;
    WriteFile(dir / "five", "12345");
    const wxString file = wxString::FromUTF8(dir / "five");
    const wxString folder = wxString::FromUTF8(dir.path());
    const wxString missing = wxString::FromUTF8(dir / "none");

    EXPECT_TRUE(FileUtil::IsFileExists(file));
    EXPECT_FALSE(FileUtil::IsFileExists(folder));
    EXPECT_TRUE(FileUtil::IsExists(folder));
    EXPECT_FALSE(FileUtil::IsExists(missing));
    EXPECT_EQ(FileUtil::GetFileSize(file), 5);
    EXPECT_EQ(FileUtil::GetFileSize(missing), -1);
    EXPECT_EQ(FileUtil::GetFileSize(folder), -1);

    // Backslashes are ordinary characters here: no other file is meant.
    WriteFile(dir / "a\\b.txt", "abc");
    EXPECT_EQ(FileUtil::GetFileSize(wxString::FromUTF8(dir / "a\\b.txt")), 3);
}

// The log goes to Log/YYYYMMDD.log under the user data folder. An empty message writes a
// separator, "# " and 45 dots. Every other message is prefixed "# HH:MM:SS ", and its trailing
// newline is not doubled.
TEST(FileUtil, LogLinesAndSeparator)
{
    TempHome home;
    const wxString path = FileUtil::GetLogPath();
    wxString day = wxDateTime::Now().Format("%Y%m%d");
    EXPECT_EQ(path, ProductInfo::GetUserDataDir() + "/Log/" + day + ".log");

    FileUtil::WriteLog("");
    FileUtil::WriteLog("Converting [/tmp/a.txt] [0]\n");
    FileUtil::WriteLog(wxString::FromUTF8("Finished [/tmp/é€.txt] [0]\n"));

    const std::vector<std::string> lines = Lines(ReadFile(std::string(path.utf8_str())));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "# " + std::string(45, '.'));
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(# \d\d:\d\d:\d\d Converting \[/tmp/a\.txt\] \[0\])")))
        << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(# \d\d:\d\d:\d\d Finished \[/tmp/é€\.txt\] \[0\])")))
        << lines[2];
}

// Names whose bytes are no UTF-8, or that hold a line break, are listed, measured and
// logged like any other; the log keeps one entry a line and shows them readably.
TEST(FileUtil, EveryNameIsListedSizedAndLoggedOnItsOwnLine)
{
    TempHome home;
    TempDir dir;
    struct Case {
        std::string name;
        std::string logged;
    };
    const Case cases[] = {
        {"caf\xe9.txt", "caf\\xE9.txt"},
        {"caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},
        {"new\nline.txt", "new\\nline.txt"},
        {"back\rstep\x01.txt", "back\\rstep\\x01.txt"},
    };
    for (const Case& c : cases)
        WriteFile(dir / c.name, "eleven byte");

    wxArrayString list;
    FileUtil::ListFiles(wxString::FromUTF8(dir.path()), list, "*.txt");
    // All four names, including the one with a line break, are listed.
    ASSERT_EQ(list.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        const auto listed = std::find_if(
            list.begin(), list.end(), [&](const wxString& path) { return std::string(path.fn_str()) == dir / c.name; });
        ASSERT_NE(listed, list.end());
        EXPECT_TRUE(FileUtil::IsFileExists(*listed));
        EXPECT_EQ(FileUtil::GetFileSize(*listed), 11);
        FileUtil::WriteLog("Converting [" + *listed + "] [0]\n");
        const std::vector<std::string> lines = Lines(ReadFile(std::string(FileUtil::GetLogPath().utf8_str())));
        ASSERT_FALSE(lines.empty());
        // substr(11) skips the stamp: "# " is 2 characters, HH:MM:SS is 8, and the space is 1. The
        // rest must show the name escaped, with \n and \x01 spelled out.
        EXPECT_EQ(lines.back().substr(11), "Converting [" + dir.path() + "/" + c.logged + "] [0]");
    }
    const std::vector<std::string> lines = Lines(ReadFile(std::string(FileUtil::GetLogPath().utf8_str())));
    // Even the name holding a line break adds exactly one line.
    EXPECT_EQ(lines.size(), std::size(cases));
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, std::regex(R"(# \d\d:\d\d:\d\d Converting \[.*\] \[0\])"))) << line;
}

// Four writers each add 200 long lines at once; the log must hold exactly 800, none split or
// interleaved.
TEST(FileUtil, LogFromSeveralThreadsKeepsEveryLineWhole)
{
    TempHome home;
    const int kThreads = 4, kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                FileUtil::WriteLog(wxString::Format("writer %d line %d %s\n", t, i, wxString('x', 100)));
        });
    for (std::thread& writer : writers)
        writer.join();

    const std::vector<std::string> lines = Lines(ReadFile(std::string(FileUtil::GetLogPath().utf8_str())));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    const std::regex shape(R"(# \d\d:\d\d:\d\d writer \d line \d+ x{100})");
    for (const std::string& line : lines)
        ASSERT_TRUE(std::regex_match(line, shape)) << line;
}

TEST(FileUtil, SizeOfSpecialFilesDoesNotBlock)
{
    TempDir dir;
    const std::string fifo = dir / "pipe.txt";
    // A FIFO named like a text file; opening it to read would wait for a writer. GetFileSize must
    // return -1 rather than hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(FileUtil::GetFileSize(wxString::FromUTF8(fifo)), -1);
}

// The per-user settings file: default content, folders kept between runs, broken files.
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "DomainConfig.h"
#include "FileNames.h"
#include "ProductInfo.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

const char* const kDefaultFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<setting>\n"
    "   <last-convert-dir></last-convert-dir>\n"
    "   <last-output-dir></last-output-dir>\n"
    "</setting>\n";

class SettingsFile : public ::testing::Test {
protected:
    TempHome home;
    std::string path = home.path() + "/settings.cfg";
    wxString Path() const { return wxString::FromUTF8(path); }
};

}  // namespace

TEST_F(SettingsFile, FirstStartWritesTheFiveDefaultLines)
{
    DomainConfig config(Path());
    EXPECT_EQ(ReadFile(path), kDefaultFile);
    EXPECT_EQ(config.GetLastConvertDir(), "");
    EXPECT_EQ(config.GetLastOutputDir(), ProductInfo::GetDefaultOutputDir());
    EXPECT_TRUE(Exists(std::string(config.GetLastOutputDir().utf8_str())));
}

TEST_F(SettingsFile, BrokenFilesAreReplacedByTheDefault)
{
    const char* const broken[] = {
        "<setting><only-one>/x</only-one></setting>",
        "not xml at all",
        "",
        "<setting/>",
    };
    for (const char* content : broken) {
        SCOPED_TRACE(content);
        WriteFile(path, content);
        DomainConfig config(Path());
        EXPECT_EQ(ReadFile(path), kDefaultFile);
        EXPECT_EQ(config.GetLastConvertDir(), "");
        EXPECT_EQ(config.GetLastOutputDir(), ProductInfo::GetDefaultOutputDir());
    }
}

TEST_F(SettingsFile, FoldersSurviveARestartAndTheProxyDoesNot)
{
    const std::string output = home.path() + "/out & <more> é";
    MakeDirs(output);
    {
        DomainConfig config(Path());
        config.SetLastConvertDir(wxString::FromUTF8(home.path() + "/in"));
        config.SetLastOutputDir(wxString::FromUTF8(output));
        config.SetProxy({"proxy.example", "8080", "ann", "pw"});
        EXPECT_EQ(config.GetProxy().port, "8080");
    }
    const std::string saved = ReadFile(path);
    EXPECT_EQ(saved.find("proxy.example"), std::string::npos);
    EXPECT_EQ(saved.find("8080"), std::string::npos);

    DomainConfig again(Path());
    EXPECT_EQ(again.GetLastConvertDir(), wxString::FromUTF8(home.path() + "/in"));
    EXPECT_EQ(again.GetLastOutputDir(), wxString::FromUTF8(output));
    EXPECT_TRUE(again.GetProxy().address.empty());
    EXPECT_TRUE(again.GetProxy().port.empty());
}

TEST_F(SettingsFile, DeletedOutputFolderComesBackAsTheDefault)
{
    const std::string output = home.path() + "/gone";
    MakeDirs(output);
    {
        DomainConfig config(Path());
        config.SetLastConvertDir("/nowhere/in");
        config.SetLastOutputDir(wxString::FromUTF8(output));
    }
    std::filesystem::remove(output);
    DomainConfig again(Path());
    EXPECT_EQ(again.GetLastOutputDir(), ProductInfo::GetDefaultOutputDir());
    EXPECT_EQ(again.GetLastConvertDir(), "/nowhere/in");  // the input folder is kept as stored
}

// A relative folder would be taken below whatever folder the program was started from,
// even when one of that name happens to be there: it counts as missing.
TEST_F(SettingsFile, RelativeOutputFolderComesBackAsTheDefault)
{
    TempDir work;
    MakeDirs(work / "relout");
    WorkingFolder here(work.path());
    for (const char* stored : {"relout", "./relout", "relout/../relout"}) {
        SCOPED_TRACE(stored);
        WriteFile(path, std::string("<setting><last-convert-dir>in</last-convert-dir><last-output-dir>") + stored +
                            "</last-output-dir></setting>");
        DomainConfig config(Path());
        EXPECT_EQ(config.GetLastOutputDir(), ProductInfo::GetDefaultOutputDir());
        EXPECT_EQ(config.GetLastConvertDir(), "in");  // the input folder is kept as stored
    }
}

TEST_F(SettingsFile, FileBrokenWhileRunningIsNotHalfWritten)
{
    {
        DomainConfig config(Path());
        config.SetLastConvertDir("/in");
        WriteFile(path, "<setting><one/></setting>");
    }
    EXPECT_EQ(ReadFile(path), "<setting><one/></setting>");
}

TEST_F(SettingsFile, EverySaveLeavesOneOwnerOnlyFile)
{
    // First start, then a save over a file that others could read.
    struct Case {
        const char* name;
        bool existingReadable;
    };
    for (const Case& c : {Case{"first start", false}, Case{"save over a readable file", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        if (c.existingReadable) {
            WriteFile(path, kDefaultFile);
            std::filesystem::permissions(path, std::filesystem::perms(0644));
        }
        {
            DomainConfig config(Path());
            config.SetLastConvertDir("/in");
        }
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NE(ReadFile(path).find("<last-convert-dir>/in</last-convert-dir>"), std::string::npos);
        // No temporary file is left beside it.
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(home.path()))
            files += entry.path().filename().string().rfind("settings.cfg", 0) == 0;
        EXPECT_EQ(files, 1);
    }
}

// Folder names that XML cannot carry as they are: a control character, or bytes that are
// no UTF-8. Each comes back as the same bytes at the next start, and the file stays
// readable, so neither folder falls back to its default; ordinary names are stored as text.
TEST_F(SettingsFile, EveryFolderNameComesBackAfterARestart)
{
    struct Case {
        const char* name;
        std::string input;   // the last input folder's bytes
        std::string output;  // the last output folder's bytes, made as a folder
        std::string stored;  // what the file holds for the output folder
    };
    const std::string h = home.path();
    const Case cases[] = {
        {"a control character", h + "/in\x01put", h + "/out\x01put", "file://" + h + "/out%01put"},
        {"bytes that are no UTF-8", h + "/caf\xE9", h + "/\xE9t\xE9", "file://" + h + "/%E9t%E9"},
        {"both, a line break and a percent sign", h + "/a\x01\xE9\n%", h + "/b\x01\xE9\n%",
         "file://" + h + "/b%01%E9%0A%25"},
        {"ordinary names", h + "/in", h + "/out & <more> \xC3\xA9", h + "/out &amp; &lt;more&gt; \xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        MakeDirs(c.output);
        {
            DomainConfig config(Path());
            config.SetLastConvertDir(platform::PathFromBytes(c.input));
            config.SetLastOutputDir(platform::PathFromBytes(c.output));
        }
        EXPECT_NE(ReadFile(path).find("<last-output-dir>" + c.stored + "</last-output-dir>"), std::string::npos)
            << ReadFile(path);
        DomainConfig again(Path());
        EXPECT_EQ(platform::PathBytes(again.GetLastConvertDir()), c.input);
        EXPECT_EQ(platform::PathBytes(again.GetLastOutputDir()), c.output);
    }
}

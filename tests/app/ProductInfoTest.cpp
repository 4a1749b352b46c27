// Product identity, program folders, per-user folders and the file-size text.
#include <gtest/gtest.h>

#include "AppUtil.h"
#include "ProductInfo.h"
#include "TestSupport.h"

using testsupport::Exists;
using testsupport::TempHome;

// The identity strings are fixed text, and the version must equal the CD_PROJECT_VERSION macro the
// tests are built with, so a release changes it in one place only.
TEST(ProductInfo, NamesAndTitles)
{
    EXPECT_EQ(ProductInfo::GetAppName(), "Brivexa Folionix");
    EXPECT_EQ(ProductInfo::GetWindowTitle(), "Brivexa Folionix");
    EXPECT_EQ(ProductInfo::GetProductId(), "FOLIONIX_BRIVEXA");
    EXPECT_EQ(ProductInfo::GetVersion(), CD_PROJECT_VERSION);
}

TEST(ProductInfo, FormatFileSize)
{
    // Each row pairs a byte count with the exact text expected, including its single decimal and a
    // unit with no space before it.
    struct Case {
        int64_t bytes;
        const char* text;
    };
    // Units step by 1024 and stop at GB, so 2048 GB stays "2048.0GB". 1048575 bytes is 1023.999
    // KB: it is kept in KB and rounds to "1024.0KB", so the unit is chosen before rounding. A
    // negative size shows as zero.
    const Case cases[] = {
        {0, "0.0B"},           {1023, "1023.0B"},  {1024, "1.0KB"},       {1536, "1.5KB"},
        {1048575, "1024.0KB"}, {1048576, "1.0MB"}, {1073741824, "1.0GB"}, {2048LL * 1073741824, "2048.0GB"},
        {-1, "0.0B"},  // unreadable file: never a huge number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ProductInfo::FormatFileSize(c.bytes), c.text);
    }
}

TEST(AppUtil, DirOfPath)
{
    struct Case {
        const char* program;
        const char* dir;
    };
    // Backslashes come back as forward slashes. A bare program name and a program in the root
    // folder both give an empty folder, not "/".
    const Case cases[] = {
        {"D:\\Prog\\App\\bin\\x.exe", "D:/Prog/App/bin"},
        {"/opt/convertdesk/bin/convertdesk", "/opt/convertdesk/bin"},
        {"convertdesk", ""},
        {"/convertdesk", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(AppUtil::DirOfPath(c.program), c.dir);
    }
    // The install folder is the parent of the program folder.
    wxString app = AppUtil::GetAppDir();
    // The program folder is the folder holding the test binary itself.
    EXPECT_EQ(app, wxString::FromUTF8(testsupport::SelfDir()));
    // Appending the program folder's last name to the install folder rebuilds the program folder.
    EXPECT_EQ(AppUtil::GetInstallDir() + "/" + app.AfterLast('/'), app);
}

TEST(ProductInfo, UserFoldersAreCreatedUnderDocuments)
{
    // TempHome points the home folder at a scratch folder, so the folders created below land there
    // and not in the real home.
    TempHome home;
    const wxString docs = ProductInfo::GetDocumentsDir();
    EXPECT_EQ(docs, wxString::FromUTF8(home.documents()));

    // Asking for the data folder also creates it on disk, as the Exists check shows; the output
    // folder below works the same way.
    const wxString data = ProductInfo::GetUserDataDir();
    EXPECT_EQ(data, docs + "/Brivexa files/Brivexa Folionix");
    EXPECT_TRUE(Exists(std::string(data.utf8_str())));

    const wxString output = ProductInfo::GetDefaultOutputDir();
    EXPECT_EQ(output, docs + "/Brivexa/Brivexa Folionix");
    EXPECT_TRUE(Exists(std::string(output.utf8_str())));

    // Settings and the user's page file live in the data folder; GetPagePath(false) gives the
    // template in the install folder instead.
    EXPECT_EQ(ProductInfo::GetSettingsPath(), data + "/FOLIONIX_BRIVEXA.cfg");
    EXPECT_EQ(ProductInfo::GetPagePath(true), data + "/page.xml");
    EXPECT_EQ(ProductInfo::GetPagePath(false), AppUtil::GetInstallDir() + "/page.xml");
    EXPECT_EQ(ProductInfo::GetFacePath(), AppUtil::GetInstallDir() + "/Themes/face.xml");
    EXPECT_EQ(ProductInfo::GetOptionPath(), AppUtil::GetInstallDir() + "/option.cfg");
}

TEST(ProductInfo, DocumentsFolderFollowsXdgUserDirs)
{
    TempHome home;
    const std::string custom = home.path() + "/Papers";
    testsupport::MakeDirs(custom);
    testsupport::MakeDirs(home.path() + "/.config");
    // The file uses $HOME, so the test shows the value is expanded against the home folder before
    // it is used.
    testsupport::WriteFile(home.path() + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ(ProductInfo::GetDocumentsDir(), wxString::FromUTF8(custom));
}

// The Linux platform layer: running programs hidden, making folders, the own executable.
#include <gtest/gtest.h>

#include "Platform.h"
#include "TestSupport.h"

using namespace testsupport;

TEST(Platform, RunHiddenAndWaitAnswersTheExitStatus)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        int status;
    };
    const std::string marker = dir / "it ran \"quoted\"";
    const Case cases[] = {
        {"success", {"true"}, 0},
        {"failure", {"sh", "-c", "exit 3"}, 3},
        {"stdin is empty, not the terminal", {"cat"}, 0},
        {"arguments pass unchanged, no shell", {"touch", marker}, 0},
        {"missing program", {"/nonexistent/program"}, -1},
        {"killed", {"sh", "-c", "kill -9 $$"}, -1},
        {"nothing to run", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::RunHiddenAndWait(c.argv), c.status);
    }
    EXPECT_TRUE(Exists(marker));
}

TEST(Platform, MakeFolderAndExecutablePath)
{
    TempDir dir;
    EXPECT_TRUE(platform::MakeFolder(dir / "new"));
    EXPECT_FALSE(platform::MakeFolder(dir / "new"));  // exists: quietly refused
    EXPECT_FALSE(platform::MakeFolder(dir / "a/b"));   // parents are not made
    EXPECT_TRUE(Exists(dir / "new"));
    EXPECT_EQ(platform::GetExecutablePath(), SelfDir() + "/test_app");
}

// The Linux platform layer: running programs hidden, making folders, the own executable.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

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
        // The cancellable wait answers the same while nobody cancels.
        EXPECT_EQ(platform::RunHiddenAndWait(c.argv, [] { return false; }), c.status);
    }
    EXPECT_TRUE(Exists(marker));
}

// Cancelled once the child has written its process id, the wait returns with the child gone,
// whether it ends on the polite request or has to be killed.
TEST(Platform, CancelledWaitEndsTheProgram)
{
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"ends when asked", "echo $$ > \"$0\"; exec sleep 30"},
        {"ignores the request", "trap '' TERM; echo $$ > \"$0\"; while :; do sleep 0.05; done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pidFile = dir / "pid";
        const int status =
            platform::RunHiddenAndWait({"sh", "-c", c.script, pidFile}, [&] { return !ReadFile(pidFile).empty(); });
        EXPECT_EQ(status, platform::kRunCancelled);
        const pid_t pid = static_cast<pid_t>(std::atol(ReadFile(pidFile).c_str()));
        ASSERT_GT(pid, 0);
        errno = 0;
        EXPECT_EQ(kill(pid, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST(Platform, MakeFolderAndExecutablePath)
{
    TempDir dir;
    EXPECT_TRUE(platform::MakeFolder(dir / "new"));
    EXPECT_FALSE(platform::MakeFolder(dir / "new"));  // exists: quietly refused
    EXPECT_FALSE(platform::MakeFolder(dir / "a/b"));  // parents are not made
    EXPECT_TRUE(Exists(dir / "new"));
    EXPECT_EQ(platform::GetExecutablePath(), SelfDir() + "/test_app");
}

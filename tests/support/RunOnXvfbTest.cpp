// The GUI tests' launcher: the test program's status is its answer, and an X server that
// does not end on SIGTERM is killed instead of keeping it waiting.
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"

namespace {

// Stands in for Xvfb: tells display 97 on -displayfd's descriptor like the real one,
// notes its process id, and ignores SIGTERM.
const char kStubbornServer[] = R"(#!/bin/sh
trap '' TERM
echo $$ >"$(dirname "$0")/pid"
echo 97 >&3
exec sleep 600
)";

struct Case {
    const char* name;
    int status;
};

void CheckCase(const Case& c)
{
    testsupport::TempDir dir;
    const std::string server = dir / "server";
    testsupport::WriteFile(server, kStubbornServer);
    ASSERT_EQ(chmod(server.c_str(), 0755), 0);

    // Ended from outside well after the launcher's own bound, so a launcher that waits
    // for ever answers 124 here instead of hanging the test.
    const std::string command = "CD_XVFB=" + testsupport::ShellQuote(server) + " timeout 60 " +
                                testsupport::ShellQuote(CD_XVFB_LAUNCHER) + " sh -c 'echo \"$DISPLAY\"; exit " +
                                std::to_string(c.status) + "'";
    int status = -1;
    const std::string output = testsupport::RunCommand(command, &status);
    EXPECT_EQ(output, ":97\n");
    EXPECT_EQ(status, c.status);

    // The server is gone, not left behind.
    const std::string pid = testsupport::ReadFile(dir / "pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !testsupport::Exists("/proc/" + pid.substr(0, pid.size() - 1)); }));
}

}  // namespace

TEST(RunOnXvfb, ATestsStatusIsTheAnswerWhenTheServerIgnoresSigterm)
{
    const Case cases[] = {
        {"a test that passes", 0},
        {"a test that fails", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckCase(c);
    }
}

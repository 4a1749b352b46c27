// The start-up clean-up of the per-user folder: what a killed run left there goes, what a
// running program holds stays. The runs are child processes that make their work folder and
// an interrupted save's temporary file and wait; a killed one leaves them behind unlocked.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "FileUtil.h"
#include "LockedFolder.h"
#include "ProductInfo.h"
#include "TestSupport.h"

using testsupport::Exists;
using testsupport::ListFolder;

namespace {

// A child process holding a locked work folder and an unfinished save in `folder`.
class ProgramRun {
public:
    ProgramRun(const std::string& folder, const std::string& prefix)
    {
        int report[2], hold[2];
        EXPECT_EQ(pipe(report), 0);
        EXPECT_EQ(pipe(hold), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(report[0]);
            close(hold[1]);
            platform::LockedFolder work;
            platform::AtomicFile save(folder + "/FOLIONIX_BRIVEXA.cfg", 0600);
            const bool made = work.Create(folder, prefix) && save.IsOpen() && save.Write("<setting>", 9);
            const std::string names = made ? work.Path() + "\n" + save.TempPath() : std::string();
            if (!platform::WriteAll(report[1], names.data(), names.size()))
                _exit(1);
            close(report[1]);
            char byte;
            while (read(hold[0], &byte, 1) < 0) {
            }
            _exit(0);
        }
        close(report[1]);
        close(hold[0]);
        m_hold = hold[1];
        std::string names;
        char buffer[4096];
        ssize_t got;
        while ((got = read(report[0], buffer, sizeof buffer)) > 0)
            names.append(buffer, static_cast<size_t>(got));
        close(report[0]);
        const size_t line = names.find('\n');
        EXPECT_NE(line, std::string::npos) << "the run could not make its files";
        if (line != std::string::npos) {
            work = names.substr(0, line);
            temporary = names.substr(line + 1);
        }
    }

    ~ProgramRun()
    {
        if (m_pid > 0)
            Kill();
    }

    // Ends the run as a crash does: no clean-up of its own.
    void Kill()
    {
        close(m_hold);
        kill(m_pid, SIGKILL);
        int status;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    std::string work;
    std::string temporary;

private:
    pid_t m_pid = -1;
    int m_hold = -1;
};

}  // namespace

TEST(Leftovers, AKilledRunsFilesGoAndARunningOnesStay)
{
    testsupport::TempHome home;
    const std::string folder(ProductInfo::GetUserDataDir().utf8_str());
    testsupport::WriteFile(folder + "/page.xml", "<page/>");
    testsupport::WriteFile(folder + "/FOLIONIX_BRIVEXA.cfg", "<setting/>");
    testsupport::MakeDirs(folder + "/Log");
    // The user's own things whose names only look like ours.
    testsupport::WriteFile(folder + "/docreader-notes", "a file, not a work folder");
    testsupport::MakeDirs(folder + "/report");

    ProgramRun running(folder, "docreader-");
    ProgramRun killed(folder, "ebookrender-");
    ASSERT_FALSE(running.work.empty());
    ASSERT_FALSE(killed.work.empty());
    testsupport::WriteFile(killed.work + "/picture", "scratch");
    killed.Kill();
    ASSERT_TRUE(Exists(killed.work));
    ASSERT_TRUE(Exists(killed.temporary));

    FileUtil::RemoveAbandonedWork();
    EXPECT_FALSE(Exists(killed.work));
    EXPECT_FALSE(Exists(killed.temporary));
    EXPECT_TRUE(Exists(running.work));
    EXPECT_TRUE(Exists(running.temporary));

    running.Kill();
    FileUtil::RemoveAbandonedWork();
    EXPECT_EQ(ListFolder(folder),
              (std::vector<std::string>{"FOLIONIX_BRIVEXA.cfg", "Log", "docreader-notes", "page.xml", "report"}));
    EXPECT_EQ(testsupport::ReadFile(folder + "/FOLIONIX_BRIVEXA.cfg"), "<setting/>");
}

// The start-up clean-up of the per-user folder: what a killed run left there goes, what a
// running program holds stays. The runs are child processes that make their work folder and
// an interrupted save's temporary file and wait; a killed one leaves them behind unlocked.
#include <gtest/gtest.h>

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
class ProgramRun : public testsupport::WaitingChild {
public:
    ProgramRun(const std::string& folder, const std::string& prefix)
        : WaitingChild([&]() -> std::string {
              // They live until the child is ended.
              static platform::LockedFolder work;
              static platform::AtomicFile save(folder + "/FOLIONIX_BRIVEXA.cfg", 0600);
              const bool made = work.Create(folder, prefix) && save.IsOpen() && save.Write("<setting>", 9);
              return made ? work.Path() + "\n" + save.TempPath() : std::string();
          })
    {
        const size_t line = Report().find('\n');
        EXPECT_NE(line, std::string::npos) << "the run could not make its files";
        if (line != std::string::npos) {
            work = Report().substr(0, line);
            temporary = Report().substr(line + 1);
        }
    }

    std::string work;
    std::string temporary;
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

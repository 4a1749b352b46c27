// The output folders of a run, through the real worker and textmill: the temporary files
// that killed runs left in a folder go when a run first writes into it, while one a living
// writer holds and every other name stay; each folder is synced once when the run ends,
// after its last output and before the run reports finished, and a folder that refuses the
// sync fails no row. The sync calls are seen and steered through the sync shim.
#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DriverTestSupport.h"
#include "SyncRecorder.h"

using testsupport::ListFolder;
using testsupport::SyncCall;

namespace {

// Another program's writer: a child process that holds `path` locked as a writer does.
class LockHolder : public testsupport::WaitingChild {
public:
    explicit LockHolder(const std::string& path)
        : WaitingChild([&] {
              // Left open: the lock lasts until the child is ended.
              const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
              return std::string(fd >= 0 && flock(fd, LOCK_EX) == 0 ? "locked" : "");
          })
    {
        EXPECT_EQ(Report(), "locked") << path;
    }
};

class OutputFolderTest : public DriverFixture {
protected:
    void TearDown() override
    {
        top.onQueued = nullptr;
        DriverFixture::TearDown();
    }

    // Runs the snapshot on the conversion worker as Start does, until it has finished.
    void RunToTheEnd()
    {
        ASSERT_EQ(StartConvertRun(snapshot), wxTHREAD_NO_ERROR);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return top.CountOf(EVT_CONVERT_FINISHED) == 1; }, 30000));
        ASSERT_TRUE(testsupport::WaitUntil([] { return WorkerIdle == 1; }));
    }

    // The same run, one PDF each or merged into "all"; row 6 writes into `lastFolder`.
    void PrepareRun(bool merged, const std::string& lastFolder)
    {
        snapshot = std::make_shared<RunSnapshot>();
        for (const auto& [row, name] : {std::pair<int, std::string>{1, "b"}, {4, "e"}, {6, "g"}})
            snapshot->AddRow(row, wxString::FromUTF8(in + "/" + name + ext), name,
                             wxString::FromUTF8(row == 6 ? lastFolder : out));
        snapshot->SetRunFileCount(3);
        snapshot->SetStatusColumn(5);
        snapshot->SetMode(&ConvertMode::Text());
        snapshot->SetMerge(merged);
        snapshot->SetMergedName("all");
        snapshot->SetHandlers(&list, &top, ID_MAIN_FRAME);
    }

    void ExpectEveryRowDone()
    {
        for (const auto& [row, cell] : Cells())
            EXPECT_EQ(cell, "100%/100") << "row " << row;
    }
};

}  // namespace

TEST_F(OutputFolderTest, ARunClearsTheTemporaryFilesKilledRunsLeftInItsFolder)
{
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "one each");
        ResetRun();
        PrepareRun(merged, out);
        // A killed run's, a living writer's, and the user's own file of a like name.
        for (const char* name : {".0123456789ab.part", ".fedcba987654.part", ".mine.part"})
            testsupport::WriteFile(outDir / name, "partial");
        const LockHolder writer(outDir / ".fedcba987654.part");

        RunToTheEnd();
        ExpectEveryRowDone();
        const std::vector<std::string> pdfs =
            merged ? std::vector<std::string>{"all.pdf"} : std::vector<std::string>{"b.pdf", "e.pdf", "g.pdf"};
        std::vector<std::string> expected{".fedcba987654.part", ".mine.part"};
        expected.insert(expected.end(), pdfs.begin(), pdfs.end());
        EXPECT_EQ(ListFolder(out), expected);
        EXPECT_EQ(testsupport::ReadFile(outDir / ".mine.part"), "partial");
    }
}

// Per file the rows write into two folders, merged into one; the outcome is the same
// whether the folders take their sync or refuse it.
TEST_F(OutputFolderTest, EachFolderIsSyncedOnceWhenTheRunEndsAndARefusalFailsNoRow)
{
    const std::string second = inDir / "second";
    testsupport::MakeDirs(second);
    for (const bool merged : {false, true}) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string(merged ? "merged" : "one each") + (refused ? ", folders refuse" : ""));
            ResetRun();
            testsupport::RunCommand("rm -f " + testsupport::ShellQuote(second) + "/*");
            PrepareRun(merged, second);
            std::vector<SyncCall> calls;
            std::vector<SyncCall> atFinish;
            {
                testsupport::SyncRecorder syncs;
                if (refused)
                    syncs.Refuse("folder");
                top.onQueued = [&](const wxEvent& event) {
                    if (event.GetEventType() == EVT_CONVERT_FINISHED)
                        atFinish = syncs.Calls();
                };
                RunToTheEnd();
                top.onQueued = nullptr;
                calls = syncs.Calls();
            }
            // All of it before the run reported finished: first each output's own file, then
            // each folder once, in the order the run first wrote into them.
            EXPECT_EQ(calls, atFinish);
            const std::vector<std::string> folders =
                merged ? std::vector<std::string>{out} : std::vector<std::string>{out, second};
            const size_t files = merged ? 1 : 3;
            ASSERT_EQ(calls.size(), files + folders.size());
            for (size_t i = 0; i < files; ++i) {
                EXPECT_EQ(calls[i].kind, "file");
                const std::string folder = calls[i].path.substr(0, calls[i].path.rfind('/'));
                EXPECT_EQ(folder, i < 2 || merged ? out : second);
            }
            for (size_t i = 0; i < folders.size(); ++i)
                EXPECT_EQ(calls[files + i], (SyncCall{"fsync", "folder", folders[i]}));

            ExpectEveryRowDone();
            EXPECT_EQ(Log().back(), "# Finished [] [0]");
            if (merged) {
                EXPECT_EQ(ListFolder(out), std::vector<std::string>{"all.pdf"});
            } else {
                EXPECT_EQ(ListFolder(out), (std::vector<std::string>{"b.pdf", "e.pdf"}));
                EXPECT_EQ(ListFolder(second), std::vector<std::string>{"g.pdf"});
            }
        }
    }
}

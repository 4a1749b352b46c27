// The MOBI/PRC driver against a stand-in ebookrender: a shell script that records its
// arguments and, by what the input file holds, writes a PDF, fails, writes nothing, or
// holds until released (for stop and closing).
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "AppUtil.h"
#include "DriverTestSupport.h"
#include "MobiMode.h"
#include "ProductInfo.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Input contents the stand-in understands.
constexpr char kWrites[] = "book";         // writes "%PDF stand-in" to the output, exits 0
constexpr char kFails[] = "fail";          // one error line, exit 6
constexpr char kWritesNothing[] = "none";  // exits 0 without an output
constexpr char kEmpty[] = "empty";         // an empty output, exit 0
constexpr char kCrashes[] = "crash";       // killed by a signal
constexpr char kHolds[] = "hold";          // writes its pid, waits for "release", then writes

class MobiModeTest : public DriverFixture {
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        // Installs the Mobi mode after the base SetUp, because the fixture's `snapshot` is used on
        // the next line.
        ConvertMode::Install(&ConvertMode::Mobi());
        snapshot->SetMode(&ConvertMode::Mobi());
        record = tools / "arguments";
        const std::string script = tools / "ebookrender";
        // The loop appends $0 and each argument to the record, one per line, and "--" closes that
        // call. The case then reads input $1. In the hold branch, TERM touches "terminated" and
        // exits 143 before any PDF is written. Otherwise it polls for "release" every 0.02 s and
        // falls through to the write. Any unmatched content, such as "book", also falls through
        // and writes to output $2.
        WriteFile(script,
                  "#!/bin/sh\n"
                  "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                      record +
                      "'\n"
                      "echo -- >> '" +
                      record +
                      "'\n"
                      "case \"$(cat \"$1\")\" in\n"
                      "fail) echo 'ebookrender: damaged' >&2; exit 6 ;;\n"
                      "none) exit 0 ;;\n"
                      "empty) : > \"$2\"; exit 0 ;;\n"
                      "crash) kill -9 $$ ;;\n"
                      "hold) trap 'touch \"" +
                      tools.path() +
                      "/terminated\"; exit 143' TERM\n"
                      "      echo $$ > '" +
                      tools.path() +
                      "/pid'\n"
                      "      while [ ! -e '" +
                      tools.path() +
                      "/release' ]; do sleep 0.02; done ;;\n"
                      "esac\n"
                      "echo '%PDF stand-in' > \"$2\"\n");
        // Without the execute bit the driver could not start the script as a program.
        chmod(script.c_str(), 0755);
        MobiMode::SetProgramPath(wxString::FromUTF8(script));
    }

    void TearDown() override
    {
        // An empty path makes MakeArguments fall back to the app folder's ebookrender, as
        // ArgumentsAndTheirCommandLine checks.
        MobiMode::SetProgramPath(wxString());
        DriverFixture::TearDown();
    }

    // The tests expect these three inputs as rows 1, 4 and 6, logged as "C b", "C e" and "C g".
    void SetBooks(const std::string& b, const std::string& e, const std::string& g)
    {
        WriteFile(in + "/b.txt", b);
        WriteFile(in + "/e.txt", e);
        WriteFile(in + "/g.txt", g);
    }

    // The argument vectors the stand-in was started with, in order.
    std::vector<std::vector<std::string>> Calls() const
    {
        // Starts with one open call so the first lines have a vector to go into.
        std::vector<std::vector<std::string>> calls(1);
        std::istringstream lines(ReadFile(record));
        std::string line;
        while (std::getline(lines, line)) {
            // Each "--" closes a call and opens the next, so a trailing empty vector always
            // remains. For example, "a b -- c --" gives {{a,b},{c},{}}, and the pop leaves
            // {{a,b},{c}}.
            if (line == "--")
                calls.emplace_back();
            else
                calls.back().push_back(line);
        }
        calls.pop_back();
        return calls;
    }

    // Waits until the held stand-in has written its process id.
    pid_t HeldPid() const
    {
        std::string text;
        // Requires a trailing newline so a half-written pid is never parsed. atol stops at that
        // newline.
        if (testsupport::WaitUntil([&] { return !(text = ReadFile(tools / "pid")).empty() && text.back() == '\n'; },
                                   10000))
            return static_cast<pid_t>(std::atol(text.c_str()));
        ADD_FAILURE() << "the stand-in never started";
        return -1;
    }

    // Holds the script, the argument record and the pid, release and terminated marker files.
    testsupport::TempDir tools;
    std::string record;
};

}  // namespace

// Plain test without the fixture: the arguments are the program, input, output and a work folder
// ending in '/'.
TEST(MobiModeCommand, ArgumentsAndTheirCommandLine)
{
    testsupport::TempHome home;
    MobiMode::SetProgramPath(wxString());
    const std::vector<wxString> arguments = MobiMode::MakeArguments("/books/a b.mobi", "/out/a b.pdf");
    const wxString work = ProductInfo::GetUserDataDir() + "/";
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[0], AppUtil::GetAppDir() + "/ebookrender");
    EXPECT_EQ(arguments[3], work);
    // Each argument is double-quoted, so "a b.mobi" stays one argument on the command line.
    EXPECT_EQ(MobiMode::MakeCommandLine(arguments),
              "\"" + AppUtil::GetAppDir() + "/ebookrender\" \"/books/a b.mobi\" \"/out/a b.pdf\" \"" + work + "\"");
    // On this system a backslash is part of a name and stays.
    EXPECT_EQ(MobiMode::MakeArguments("/books/x\\y.mobi", "/o.pdf")[1], "/books/x\\y.mobi");
}

TEST_F(MobiModeTest, EachBookGoesToItsOwnFolderThroughTheConverter)
{
    SetBooks(kWrites, kWrites, kWrites);
    // Rows 1 and 4 share their output name but not their folder (source-folder choice).
    testsupport::TempDir other;
    // A fresh snapshot replaces the fixture's, so only rows 1 and 4 run, each writing "book.pdf"
    // into a different folder.
    snapshot = std::make_shared<RunSnapshot>();
    snapshot->AddRow(1, wxString::FromUTF8(in + "/b.txt"), "book", wxString::FromUTF8(out));
    snapshot->AddRow(4, wxString::FromUTF8(in + "/e.txt"), "book", wxString::FromUTF8(other.path()));
    snapshot->SetStatusColumn(5);
    snapshot->SetMode(&ConvertMode::Mobi());
    snapshot->SetHandlers(&list, &top, ID_MAIN_FRAME);
    SetRunView(snapshot);

    MobiMode::Start(snapshot->GetRunRows());

    const std::string work = std::string(ProductInfo::GetUserDataDir().utf8_str()) + "/";
    const std::vector<std::vector<std::string>> expectedCalls = {
        {tools / "ebookrender", in + "/b.txt", out + "/book.pdf", work},
        {tools / "ebookrender", in + "/e.txt", other.path() + "/book.pdf", work},
    };
    EXPECT_EQ(Calls(), expectedCalls);
    EXPECT_EQ(ReadFile(out + "/book.pdf"), "%PDF stand-in\n");
    EXPECT_EQ(ReadFile(other / "book.pdf"), "%PDF stand-in\n");
    // Each book reports 50 when it starts and 100 only after a successful conversion.
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "percent 1 50", "percent 1 100", "started 4",
                                                     "percent 4 50", "percent 4 100"}));
    EXPECT_EQ(Log(), ExpectedLog({"C b", "OK", "C e", "OK"}));
    EXPECT_TRUE(prompt.Asked().empty());
}

TEST_F(MobiModeTest, AFailedConversionFailsItsRowAndTheRunGoesOn)
{
    struct Case {
        const char* name;
        std::string book;
        bool missingProgram;
        bool oldOutput;  // a PDF from an earlier run is in place
        int code;
    };
    // A crash and a missing program both count as not started. A missing, empty or pre-existing
    // PDF all count as no output, so an old b.pdf is not taken as this run's result.
    const Case cases[] = {
        {"converter fails", kFails, false, false, 6},
        {"no output", kWritesNothing, false, false, MobiMode::kNoOutput},
        {"old output left as it was", kWritesNothing, false, true, MobiMode::kNoOutput},
        {"empty output", kEmpty, false, false, MobiMode::kNoOutput},
        {"converter crashes", kCrashes, false, false, MobiMode::kNotStarted},
        {"converter missing", kWrites, true, false, MobiMode::kNotStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRun();
        // Book e always converts, so each case expects rows 1 and 6 to fail around a successful
        // row 4.
        SetBooks(c.book, kWrites, c.book);
        if (c.oldOutput)
            WriteFile(out + "/b.pdf", "%PDF old");
        if (c.missingProgram)
            MobiMode::SetProgramPath(wxString::FromUTF8(tools / "missing"));

        MobiMode::Start(Rows());

        if (c.missingProgram) {
            MobiMode::SetProgramPath(wxString::FromUTF8(tools / "ebookrender"));
            EXPECT_EQ(Log(), ExpectedLog({"C b", "F " + std::to_string(c.code), "C e", "F " + std::to_string(c.code),
                                          "C g", "F " + std::to_string(c.code)}));
            continue;
        }
        const std::string code = "F " + std::to_string(c.code);
        EXPECT_EQ(Log(), ExpectedLog({"C b", code, "C e", "OK", "C g", code}));
        // A failed row gets its 50 but no 100, and a "failed" event takes its place.
        EXPECT_EQ(RowEvents(),
                  (std::vector<std::string>{"started 1", "percent 1 50", "failed 1 0", "started 4", "percent 4 50",
                                            "percent 4 100", "started 6", "percent 6 50", "failed 6 0"}));
        // e.pdf shows the run went on past the first failure.
        EXPECT_EQ(ReadFile(out + "/e.pdf"), "%PDF stand-in\n");
    }
}

TEST_F(MobiModeTest, StopIsSeenBetweenBooks)
{
    SetBooks(kHolds, kWrites, kWrites);
    std::thread worker([&] { MobiMode::Start(Rows()); });
    HeldPid();
    // The stop is requested while book b is still running, before the release, so the driver sees
    // it only once b ends.
    RunState = RUN_STOP_REQUESTED;
    WriteFile(tools / "release", "");
    worker.join();

    // The held book still finishes; its 100 % is not sent once a stop is requested.
    EXPECT_EQ(ReadFile(out + "/b.pdf"), "%PDF stand-in\n");
    // Books e and g were never started.
    EXPECT_EQ(Calls().size(), 1u);
    // Row 4 is reported started and then stopped; row 6 gets no event at all.
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "percent 1 50", "started 4", "stopped 4 0"}));
    EXPECT_EQ(Log(), ExpectedLog({"C b", "OK"}));
    EXPECT_FALSE(testsupport::Exists(out + "/e.pdf"));
}

TEST_F(MobiModeTest, AnExistingPdfIsReplacedOnlyAfterAYes)
{
    SetBooks(kWrites, kWrites, kWrites);
    // No comes first, then Yes; each pass rewrites e.pdf after ResetRun.
    for (int answer : {wxNO, wxYES}) {
        SCOPED_TRACE(answer == wxYES ? "Yes" : "No");
        ResetRun();
        WriteFile(out + "/e.pdf", "%PDF the user's own");
        prompt.Script({answer});
        MobiMode::Start(Rows());

        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].message, " This file or directory " + wxString::FromUTF8(out) +
                                                 "/e.pdf already exists.\n Are you sure you want to replace it? ");
        EXPECT_EQ(prompt.Asked()[0].style, wxYES_NO | wxICON_INFORMATION);
        EXPECT_EQ(ReadFile(out + "/e.pdf"), answer == wxYES ? "%PDF stand-in\n" : "%PDF the user's own");
        EXPECT_EQ(Log(), ExpectedLog(answer == wxYES ? std::vector<std::string>{"C b", "OK", "C e", "OK", "C g", "OK"}
                                                     : std::vector<std::string>{"C b", "OK", "C e", "C g", "OK"}));
        EXPECT_EQ(Calls().size(), answer == wxYES ? 3u : 2u);
        // Removes the record so the Yes pass counts only its own calls.
        testsupport::RunCommand("rm -f " + testsupport::ShellQuote(record));
    }
}

TEST_F(MobiModeTest, ClosingEndsTheRunningConverter)
{
    SetBooks(kHolds, kWrites, kWrites);
    std::thread worker([&] { MobiMode::Start(Rows()); });
    const pid_t pid = HeldPid();
    ClosingFlag = true;
    worker.join();

    // The converter was asked to end, not waited for, and is gone.
    EXPECT_TRUE(testsupport::Exists(tools / "terminated"));
    // errno is cleared so ESRCH proves the process no longer exists at all. A child left unreaped
    // would still answer kill(pid, 0).
    errno = 0;
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(testsupport::Exists(out + "/b.pdf"));
    EXPECT_EQ(Calls().size(), 1u);
    // On closing, row 1 ends with neither a failure nor a stop event.
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "percent 1 50"}));
    EXPECT_EQ(Log(), ExpectedLog({"C b"}));
}

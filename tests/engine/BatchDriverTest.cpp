// The shared driver operations: the output-folder check, the replace question, the run
// log lines and the per-file loop with its skip test, hooks, stop and closing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BatchDriver.h"
#include "ConvertJob.h"
#include "DriverTestSupport.h"
#include "RunRow.h"
#include "WindowIds.h"

namespace {

struct FolderCheckCase {
    const char* name;
    bool customDir;
    const char* pathText;  // "@" stands for an existing folder
    bool refused;
    const char* message;  // the one notice shown, or null
};

void CheckFolderCase(const FolderCheckCase& c, const std::string& existing, ScriptedPrompt& prompt)
{
    // Compares only the notices added since this case began, because the prompt keeps every
    // request across the loop's cases in one fixture; "@" is swapped for the fixture's real output
    // folder.
    SCOPED_TRACE(c.name);
    const size_t toldBefore = prompt.Told().size();
    const wxString text = std::string(c.pathText) == "@" ? wxString::FromUTF8(existing) : wxString(c.pathText);
    // CheckOutputDir answers true when it refuses the folder, so `refused` is compared directly to
    // its result.
    EXPECT_EQ(ConvertJob::CheckOutputDir(c.customDir, text), c.refused);
    const std::vector<PromptRequest> told = prompt.Told();
    // One notice is expected exactly when the case names a message; "custom, empty box", for
    // example, must add one notice and the three accepted cases none.
    ASSERT_EQ(told.size() - toldBefore, c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(told.back().message, c.message);
        // OK and centred only: no icon, no parent.
        EXPECT_EQ(told.back().style, wxOK | wxCENTRE);
        EXPECT_FALSE(told.back().topWindowParent);
    }
    // Checking a folder only tells and never asks a question.
    EXPECT_TRUE(prompt.Asked().empty());
}

}  // namespace

TEST_F(DriverFixture, OutputFolderCheck)
{
    // With source folders (customDir false) the box text is never checked, so even an empty or
    // missing path passes; only a custom choice with an existing folder passes.
    const FolderCheckCase cases[] = {
        {"source folders, empty box", false, "", false, nullptr},
        {"source folders, missing folder", false, "/no/such/folder", false, nullptr},
        {"custom, empty box", true, "", true, "Please click [browse] button to choose an output directory."},
        {"custom, missing folder", true, "/no/such/folder", true, "Output directory doesn't exist."},
        {"custom, existing folder", true, "@", false, nullptr},
    };
    for (const FolderCheckCase& c : cases)
        CheckFolderCase(c, out, prompt);
}

TEST_F(DriverFixture, ReplaceIsAskedOnlyForAnExistingOutputAndOnlyYesReplaces)
{
    const wxString missing = wxString::FromUTF8(out + "/none.pdf");
    // A missing output is accepted without asking anything.
    const bool refused = ConvertJob::ConfirmReplace(missing);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(prompt.Asked().empty());

    const std::string existing = out + "/old.pdf";
    testsupport::WriteFile(existing, "old");
    const struct {
        int answer;
        bool refused;
    } answers[] = {{wxYES, false}, {wxNO, true}, {wxCANCEL, true}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        // One scripted answer per pass, so each ConfirmReplace call takes exactly its own answer.
        prompt.Script({a.answer});
        EXPECT_EQ(ConvertJob::ConfirmReplace(wxString::FromUTF8(existing)), a.refused);
        // Asked() keeps every earlier question, so back() is this pass's.
        const PromptRequest asked = prompt.Asked().back();
        EXPECT_EQ(asked.message, " This file or directory " + wxString::FromUTF8(existing) +
                                     " already exists.\n Are you sure you want to replace it? ");
        EXPECT_EQ(asked.style, wxYES_NO | wxICON_INFORMATION);
        EXPECT_TRUE(asked.topWindowParent);
        // A closing program answers for the user: nothing is overwritten.
        EXPECT_EQ(asked.closingAnswer, wxNO);
    }
    // ConfirmReplace only asks: the old output is still untouched after all three answers.
    EXPECT_EQ(testsupport::ReadFile(existing), "old");
}

TEST_F(DriverFixture, LogLineShapes)
{
    // LogRunStart writes the separator and the "Output Dir" line; each LogStatus writes "# <label>
    // [path] [code]", with the path kept verbatim (spaces, backslashes) and an empty path as "[]".
    ConvertJob::LogRunStart(wxString::FromUTF8(out));
    ConvertJob::LogStatus(kLogConverting, "/in/a b\\c.txt", 0);
    ConvertJob::LogStatus(kLogFail, wxString(), -7);
    ConvertJob::LogStatus(kLogStop, wxString(), 0);
    ConvertJob::LogStatus(kLogFinished, wxString(), 0);
    EXPECT_EQ(Log(), (LogLines{kSeparator, OutputDirLine(), "# Converting [/in/a b\\c.txt] [0]", "# Fail [] [-7]",
                               "# Stop [] [0]", "# Finished [] [0]"}));
}

namespace {

// One scripted per-file run; log entries as DriverFixture::ExpectedLog reads them.
struct PerFileCase {
    const char* name;
    std::vector<std::string> existing;  // outputs already there
    std::vector<int> answers;           // the replace questions' answers
    std::vector<int> results;           // convertOne's answer per call
    // Counts skip-test calls from 0; -1 never skips.
    int skipAtTest = -1;                // the skip test answers true on this call
    // Counts convertOne calls from 0, like closeAtCall.
    int stopAtCall = -1;                // Stop pressed during this convert call
    int closeAtCall = -1;               // the window closed during this convert call
    // When true, a row that converts with 0 also gets a "percent <row> 100" event.
    bool reportDone = false;
    std::vector<std::string> log;
    std::vector<std::string> events;
    std::vector<std::string> outputs;  // convertOne's output names, in call order
    // Last field, so the earlier cases may leave it out of their brace lists.
    bool closeAtQuestion = false;      // the window closed while a replace question is open
};

class RunPerFileTest : public DriverFixture {
protected:
    void Check(const PerFileCase& c)
    {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the previous case's log, outputs, events and prompt
        // requests are cleared first.
        ResetRun();
        for (const std::string& name : c.existing)
            testsupport::WriteFile(outDir / name, "old");
        prompt.Script(c.answers);
        if (c.closeAtQuestion)
            prompt.whenAsked = [] { ClosingFlag = true; };

        int calls = 0;
        int skipTests = 0;
        std::vector<std::string> outputs;
        std::vector<std::string> beforeInputs;
        std::vector<int> currentRows;
        int afterCalls = 0;
        auto convertOne = [&](RunRow& row, const wxString& input, const wxString& outPath) {
            EXPECT_TRUE(row.IsStarted());
            EXPECT_EQ(input, snapshot->GetFilePath(row.GetRow()));
            outputs.push_back(outPath.utf8_string());
            currentRows.push_back(snapshot->GetCurrentRow());
            const int call = calls++;
            if (call == c.stopAtCall)
                RunState = RUN_STOP_REQUESTED;
            if (call == c.closeAtCall)
                ClosingFlag = true;
            // Calls beyond the scripted results return 0; a nonzero result is logged as "F n" and
            // marks the row failed.
            return call < static_cast<int>(c.results.size()) ? c.results[call] : 0;
        };
        // True on exactly one call: in "skipped row leaves no trace" skipAtTest is 1, so row 4
        // ("e") gets no log line, no event and no convert call.
        auto skipTest = [&] { return skipTests++ == c.skipAtTest; };
        auto before = [&](const wxString& input) { beforeInputs.push_back(input.utf8_string()); };
        auto after = [&] { ++afterCalls; };
        BatchDriver::RunPerFile(Rows(), convertOne, skipTest, before, after, c.reportDone);

        EXPECT_EQ(Log(), ExpectedLog(c.log));
        EXPECT_EQ(RowEvents(), c.events);
        std::vector<std::string> wanted;
        std::vector<std::string> wantedInputs;
        std::vector<int> wantedRows;
        for (const std::string& name : c.outputs) {
            wanted.push_back(out + "/" + name + ".pdf");
            wantedInputs.push_back(in + "/" + name + ".txt");
            // Maps an output name to its list row: "b" to 1, "e" to 4, anything else ("g") to 6.
            wantedRows.push_back(name == "b" ? 1 : name == "e" ? 4 : 6);
        }
        // Each file converts with its own row current.
        EXPECT_EQ(currentRows, wantedRows);
        EXPECT_EQ(outputs, wanted);
        // The before hook runs only for files actually converted: a refused replacement still logs
        // "C e" but calls neither the hook nor convertOne.
        EXPECT_EQ(beforeInputs, wantedInputs);
        // The after hook runs once per convertOne call, failed calls included.
        EXPECT_EQ(afterCalls, calls);
        EXPECT_EQ(prompt.Asked().size(), c.answers.size());
        // The per-file loop sends nothing to the top window; run events are not its business.
        EXPECT_EQ(top.Count(), 0u);
    }
};

// In "stop during a failing file", call 0 requests a stop and returns 5: row 1 is logged and
// marked failed, then row 4 is logged and started and marked stopped without converting. A close
// during a convert call ends the run with no finish line and no stopped event.
const PerFileCase kPerFileCases[] = {
    // clang-format off
    {"replace refused on row 2 of 3", {"e.pdf"}, {wxNO}, {0, 0}, -1, -1, -1, true,
     {"C b", "OK", "C e", "C g", "OK"},
     {"started 1", "percent 1 100", "started 6", "percent 6 100"},
     {"b", "g"}},
    {"replace accepted, no progress reported", {"e.pdf"}, {wxYES}, {0, 0, 0}, -1, -1, -1, false,
     {"C b", "OK", "C e", "OK", "C g", "OK"},
     {"started 1", "started 4", "started 6"},
     {"b", "e", "g"}},
    {"every row fails and the run goes on", {}, {}, {7, -3, 12}, -1, -1, -1, true,
     {"C b", "F 7", "C e", "F -3", "C g", "F 12"},
     {"started 1", "failed 1 0", "started 4", "failed 4 0", "started 6", "failed 6 0"},
     {"b", "e", "g"}},
    {"stop during file 1", {}, {}, {0}, -1, 0, -1, true,
     {"C b"},
     {"started 1", "stopped 1 0"},
     {"b"}},
    {"stop during a failing file stops at the next row", {}, {}, {5}, -1, 0, -1, true,
     {"C b", "F 5", "C e"},
     {"started 1", "failed 1 0", "started 4", "stopped 4 0"},
     {"b"}},
    {"closing during file 2 ends silently", {}, {}, {0, 0}, -1, -1, 1, true,
     {"C b", "OK", "C e"},
     {"started 1", "percent 1 100", "started 4"},
     {"b", "e"}},
    {"skipped row leaves no trace", {}, {}, {0, 0}, 1, -1, -1, false,
     {"C b", "OK", "C g", "OK"},
     {"started 1", "started 6"},
     {"b", "g"}},
    // Closing answers the open question No; no further file is converted behind the
    // closing window.
    {"closing during the replace question on row 2 ends silently", {"e.pdf"}, {wxNO}, {0, 0}, -1, -1, -1, true,
     {"C b", "OK", "C e"},
     {"started 1", "percent 1 100"},
     {"b"}, true},
    // clang-format on
};

}  // namespace

TEST_F(RunPerFileTest, Cases)
{
    for (const PerFileCase& c : kPerFileCases)
        Check(c);
}

// MakeOutputPath refuses empty, ".", "..", and any name holding "/"; backslashes and names merely
// starting with dots are kept.
TEST_F(DriverFixture, OutputNamesThatLeaveTheFolderFailTheirRow)
{
    std::string accented;
    for (int i = 0; i < 126; ++i)
        accented += "\xC3\xA9";
    const struct {
        std::string name;
        bool usable;
    } cases[] = {
        {"", false},
        {".", false},
        {"..", false},
        {"../escape", false},
        {"sub/name", false},
        {"b", true},
        {"a\\b", true},
        {"..b", true},
        {"report.final", true},
        // The file name with ".pdf" may have as many bytes as the file system allows, 255.
        {std::string(251, 'n'), true},
        {std::string(252, 'n'), false},
        {accented, false},  // 126 characters, 252 bytes
    };
    for (const auto& c : cases) {
        // Long names are traced by byte count to keep the trace short.
        SCOPED_TRACE(c.name.size() > 20 ? std::to_string(c.name.size()) + " bytes" : c.name);
        wxString output;
        EXPECT_EQ(ConvertJob::MakeOutputPath("/out", wxString::FromUTF8(c.name), output), c.usable);
        if (c.usable) {
            EXPECT_EQ(output, "/out/" + wxString::FromUTF8(c.name) + ".pdf");
        }
    }

    // A name typed into the list that points elsewhere fails its row; the run goes on.
    auto view = std::make_shared<RunSnapshot>();
    // Row 1's typed output name points outside the folder; this view replaces the fixture's run.
    view->AddRow(1, wxString::FromUTF8(in + "/b.txt"), "../escape", wxString::FromUTF8(out));
    view->AddRow(6, wxString::FromUTF8(in + "/g.txt"), "g", wxString::FromUTF8(out));
    // Column 5 is the column RowEvents expects on every status event.
    view->SetStatusColumn(5);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    SetRunView(view);
    std::vector<std::string> outputs;
    auto convertOne = [&](RunRow&, const wxString&, const wxString& outPath) {
        outputs.push_back(outPath.utf8_string());
        return 0;
    };
    // Only rows and convertOne are passed; convertOne never sees the escaping name.
    BatchDriver::RunPerFile(view->GetRunRows(), convertOne);
    EXPECT_EQ(outputs, std::vector<std::string>{out + "/g.pdf"});
    // The refused row is logged as a failure with code 2 without any convert call, and row 6 still
    // converts; with no other arguments given, it gets no percent event.
    EXPECT_EQ(Log(), ExpectedLog({"C b", "F 2", "C g", "OK"}));
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "failed 1 0", "started 6"}));
}

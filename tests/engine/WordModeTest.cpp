// The Word driver against a captured run and a recording docmill record: the record's
// settings, passwords and titles, the progress answers and row events, stop and closing,
// the merged run and its replace question, and what is removed from the work folder.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppGlobals.h"
#include "AppUtil.h"
#include "DocmillService.h"
#include "DomainOption.h"
#include "DriverTestSupport.h"
#include "ProductInfo.h"
#include "RunRow.h"
#include "WordMode.h"

namespace {

// What one convert call saw in its record.
struct SeenConvert : SeenSettings {
    std::vector<std::string> inputs;
    std::string workFolder;
    std::string output;
    SeenText fontFolder;
    int bits = -1;
};

// The recording stand-in for docmill, shared by the fake entry points.
struct FakeDocmill {
    int created = 0;
    int freed = 0;
    std::vector<SeenConvert> converts;
    // A document that cannot be read: convert call, input position, docmill's answer.
    struct Failure {
        int call;
        int input;
        int code;
    };
    std::vector<Failure> failures;
    std::function<void(int call)> during;  // inside each convert call, before any progress
    std::function<void(int call)> after;   // inside each convert call, after all progress
};
FakeDocmill* g_fake = nullptr;

struct FakeService {
    DocmillService base;  // first: the driver sees only this
    std::vector<std::string> inputs;
};

int FakeAddInput(DocmillService* self, const char* path)
{
    reinterpret_cast<FakeService*>(self)->inputs.push_back(path);
    return 0;
}

// As the Word reading service calls it: per document a flag-0 call before it is read, then
// two flag-1 calls as its two blocks are laid out; -2 stops with code 10. A document that
// cannot be read is told with its code once it is opened and left out; the PDF is written
// when any document was laid out, else convert answers the first document's code.
int FakeConvert(DocmillService* self, const char* workFolder, const char* outputPath, DrProgressFn progress, void* data)
{
    auto* fake = reinterpret_cast<FakeService*>(self);
    SeenConvert seen;
    seen.inputs = fake->inputs;
    seen.workFolder = workFolder;
    seen.output = outputPath;
    seen.ReadShared(*self);
    seen.fontFolder = ReadText(self->fontFolder);
    seen.bits = self->permissionBits;
    seen.left = self->leftMargin;
    seen.top = self->topMargin;
    seen.right = self->rightMargin;
    seen.bottom = self->bottomMargin;
    const int call = static_cast<int>(g_fake->converts.size());
    g_fake->converts.push_back(seen);
    if (g_fake->during)
        g_fake->during(call);
    int firstFailure = 0;
    bool laidOut = false;
    for (int index = 0; index < static_cast<int>(fake->inputs.size()); ++index) {
        if (progress(data, index, 0, 1, DR_PROGRESS_ASK) == -2)
            return DR_ERROR_STOPPED;
        int code = 0;
        for (const FakeDocmill::Failure& failure : g_fake->failures) {
            if (failure.call == call && failure.input == index)
                code = failure.code;
        }
        if (code != 0) {
            firstFailure = firstFailure ? firstFailure : code;
            if (progress(data, index, code, 1, DR_PROGRESS_FAILED) == -2)
                return DR_ERROR_STOPPED;
            continue;
        }
        laidOut = true;
        for (int done = 1; done <= 2; ++done) {
            if (progress(data, index, done, 2, DR_PROGRESS_DONE) == -2)
                return DR_ERROR_STOPPED;
        }
    }
    if (!laidOut)
        return firstFailure;
    if (g_fake->after)
        g_fake->after(call);
    testsupport::WriteFile(outputPath, "new");
    return 0;
}

DocmillService* FakeCreate()
{
    auto* service = new FakeService();
    std::memset(&service->base, 0, sizeof service->base);
    service->base.addInput = &FakeAddInput;
    service->base.convert = &FakeConvert;
    service->base.allowCopy = service->base.allowPrint = service->base.allowEdit = 1;
    service->base.permissionBits = 60;
    ++g_fake->created;
    return &service->base;
}

void FakeFree(DocmillService* service)
{
    ++g_fake->freed;
    delete reinterpret_cast<FakeService*>(service);
}

}  // namespace

namespace {

class WordModeTest : public DriverFixture {
protected:
    WordModeTest() { ext = ".docx"; }

    void SetUp() override
    {
        DriverFixture::SetUp();
        ConvertMode::Install(&ConvertMode::Word());
        g_fake = &fake;
        WordMode::SetServiceFunctions(&FakeCreate, &FakeFree);
    }
    void TearDown() override
    {
        WordMode::SetServiceFunctions(nullptr, nullptr);
        g_fake = nullptr;
        TheDomainOption = nullptr;
        MergeFlag = false;
        DriverFixture::TearDown();
    }

    // The per-user folder, which is also docmill's work folder.
    std::string UserData() const { return home.path() + "/Brivexa files/Brivexa Folionix"; }

    FakeDocmill fake;
};

}  // namespace

TEST_F(WordModeTest, EachRecordCarriesThePageOptionsBitForBit)
{
    DomainOption options("/nonexistent/option.cfg", "/nonexistent/page.xml", home.path() + "/page.xml");
    PageOption option = SamplePageOption();
    // Below 0 leaves docmill's bit as it is: the value goes over unchanged.
    option.edit = -1;
    options.SetPageOption(option);
    // The row's name as the list gives it, blanks and all, is the title of its own PDF.
    auto view = std::make_shared<RunSnapshot>();
    view->AddRow(3, wxString::FromUTF8(in + "/b.docx"), "b  ", wxString::FromUTF8(out));
    view->SetStatusColumn(5);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    view->SetPageOption(options.GetPageOption());
    SetRunView(view);
    WordMode::Start(view->GetRunRows());

    ASSERT_EQ(fake.converts.size(), 1u);
    const SeenConvert& seen = fake.converts[0];
    EXPECT_EQ(seen.inputs, std::vector<std::string>{in + "/b.docx"});
    EXPECT_EQ(seen.output, out + "/b  .pdf");
    EXPECT_EQ(seen.workFolder, UserData());
    EXPECT_EQ(seen.fontFolder, (AppUtil::GetInstallDir() + "/font").utf8_string());
    EXPECT_EQ(seen.author, "Zoë Ärger");
    EXPECT_EQ(seen.creator, "Brivexa Folionix");
    EXPECT_EQ(seen.producer, "Brivexa Folionix");
    EXPECT_EQ(seen.title, "b  ");
    EXPECT_EQ(seen.owner, "own");
    EXPECT_EQ(seen.user, std::nullopt);
    EXPECT_EQ(seen.copy, 0);
    EXPECT_EQ(seen.print, 1);
    EXPECT_EQ(seen.edit, -1);
    EXPECT_EQ(seen.bits, 60);
    ExpectPageBitForBit(seen, option);
    EXPECT_EQ(fake.freed, fake.created);
}

TEST_F(WordModeTest, PasswordsGoOverOnlyWhenSet)
{
    struct Case {
        const char* owner;
        const char* user;
        SeenText seenOwner;
        SeenText seenUser;
    };
    const Case cases[] = {
        {"", "", std::nullopt, std::nullopt},
        {"own", "", "own", std::nullopt},
        // docmill encrypts with a random owner password then: the user's password holds.
        {"", "us", std::nullopt, "us"},
        {"same", "same", "same", "same"},
        {"ö€", "ü", "ö€", "ü"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + "/" + c.user);
        ResetRun();
        fake = FakeDocmill();
        PageOption option;
        option.owner = wxString::FromUTF8(c.owner);
        option.user = wxString::FromUTF8(c.user);
        snapshot->SetPageOption(option);
        WordMode::ConvertEach(Rows());
        ASSERT_EQ(fake.converts.size(), 3u);
        for (const SeenConvert& seen : fake.converts) {
            EXPECT_EQ(seen.owner, c.seenOwner);
            EXPECT_EQ(seen.user, c.seenUser);
        }
    }
}

TEST_F(WordModeTest, APasswordThatCannotGoOverFailsTheRowInsteadOfDroppingIt)
{
    PageOption option;
    option.user = "pass";
    option.user += wxUniChar(0xD800);
    snapshot->SetPageOption(option);
    WordMode::ConvertEach(Rows());
    EXPECT_TRUE(fake.converts.empty());
    EXPECT_EQ(Log(), ExpectedLog({"C b", "F 101", "C e", "F 101", "C g", "F 101"}));
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "failed 1 0", "started 4", "failed 4 0", "started 6",
                                                     "failed 6 0"}));
    EXPECT_EQ(fake.freed, fake.created);
}

namespace {

// One scripted Word run; log entries as DriverFixture::ExpectedLog reads them.
struct WordRunCase {
    const char* name;
    bool merge;
    const char* mergedName;
    std::vector<std::string> existing;  // outputs already there
    std::vector<int> answers;           // the replace questions' answers
    std::vector<FakeDocmill::Failure> failures;
    int stopAtCall = -1;     // stop pressed as this call begins
    int stopAfterCall = -1;  // stop pressed once this call's progress is done
    int closeAtCall = -1;
    std::vector<std::string> log;
    std::vector<std::string> events;
    std::vector<std::string> outputs;  // convert calls' outputs, in order
    std::string title;                 // of the merged record
};

// Each row started, then its document's two blocks: one row after another, in a per-file
// run and in a merged one alike.
std::vector<std::string> Each(const std::vector<int>& rows)
{
    std::vector<std::string> events;
    for (int row : rows) {
        events.push_back("started " + std::to_string(row));
        events.push_back("percent " + std::to_string(row) + " 50");
        events.push_back("percent " + std::to_string(row) + " 100");
    }
    return events;
}

std::vector<std::string> Then(std::vector<std::string> events, const std::vector<std::string>& more)
{
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

const WordRunCase kWordRunCases[] = {
    // clang-format off
    {"one PDF per file", false, "", {}, {}, {}, -1, -1, -1,
     {"C b", "OK", "C e", "OK", "C g", "OK"}, Each({1, 4, 6}), {"b", "e", "g"}, ""},
    {"an existing PDF is replaced after a Yes", false, "", {"e.pdf"}, {wxYES}, {}, -1, -1, -1,
     {"C b", "OK", "C e", "OK", "C g", "OK"}, Each({1, 4, 6}), {"b", "e", "g"}, ""},
    {"an existing PDF is kept after a No", false, "", {"e.pdf"}, {wxNO}, {}, -1, -1, -1,
     {"C b", "OK", "C e", "C g", "OK"}, Each({1, 6}), {"b", "g"}, ""},
    {"a document that cannot be read fails its row and the run goes on", false, "", {"e.pdf"}, {wxYES}, {{1, 0, 4}},
     -1, -1, -1,
     {"C b", "OK", "C e", "F 4", "C g", "OK"}, Then(Each({1}), Then({"started 4", "failed 4 0"}, Each({6}))),
     {"b", "e", "g"}, ""},
    {"stop during file 1: no PDF, its row stopped, nothing more", false, "", {}, {}, {}, 0, -1, -1,
     {"C b", "F 10"}, {"started 1", "stopped 1 0"}, {"b"}, ""},
    {"stop after file 1: the second row is marked stopped", false, "", {}, {}, {}, -1, 0, -1,
     {"C b", "OK"}, Then(Each({1}), {"started 4", "stopped 4 0"}), {"b"}, ""},
    {"closing during file 2 ends silently", false, "", {}, {}, {}, -1, -1, 1,
     {"C b", "OK", "C e"}, Then(Each({1}), {"started 4"}), {"b", "e"}, ""},
    // A merged run's document takes its row up as the reading service comes to it; each
    // "Finished" comes once the PDF holding it is written.
    {"merged", true, "all", {}, {}, {}, -1, -1, -1,
     {"C b", "C e", "C g", "OK", "OK", "OK"}, Each({1, 4, 6}), {"all"}, "all"},
    {"merged name trimmed at its end", true, "all of it \t ", {}, {}, {}, -1, -1, -1,
     {"C b", "C e", "C g", "OK", "OK", "OK"}, Each({1, 4, 6}), {"all of it"}, "all of it"},
    {"merged with a name of blanks converts nothing", true, "   ", {}, {}, {}, -1, -1, -1,
     {}, {}, {}, ""},
    {"merged, replace refused: nothing done", true, "all", {"all.pdf"}, {wxNO}, {}, -1, -1, -1,
     {}, {}, {}, ""},
    {"merged, replace accepted", true, "all", {"all.pdf"}, {wxYES}, {}, -1, -1, -1,
     {"C b", "C e", "C g", "OK", "OK", "OK"}, Each({1, 4, 6}), {"all"}, "all"},
    {"merged, the first document unreadable: its row fails, the PDF holds the others", true, "all", {}, {},
     {{0, 0, 4}}, -1, -1, -1,
     {"C b", "F 4", "C e", "C g", "OK", "OK"}, Then({"started 1", "failed 1 0"}, Each({4, 6})), {"all"}, "all"},
    {"merged, the third document unreadable: its row fails, the PDF holds the others", true, "all", {}, {},
     {{0, 2, 7}}, -1, -1, -1,
     {"C b", "C e", "C g", "F 7", "OK", "OK"}, Then(Each({1, 4}), {"started 6", "failed 6 0"}), {"all"}, "all"},
    {"merged, no document readable: every row fails with its own code", true, "all", {}, {},
     {{0, 0, 4}, {0, 1, 3}, {0, 2, 7}}, -1, -1, -1,
     {"C b", "F 4", "C e", "F 3", "C g", "F 7"},
     {"started 1", "failed 1 0", "started 4", "failed 4 0", "started 6", "failed 6 0"}, {"all"}, "all"},
    {"merged, stop before the first document: the first row stopped", true, "all", {}, {}, {}, 0, -1, -1,
     {}, {"started 1", "stopped 1 0"}, {"all"}, "all"},
    {"merged, stop once every document is laid out: the PDF is written", true, "all", {}, {}, {}, -1, 0, -1,
     {"C b", "C e", "C g", "OK", "OK", "OK"}, Each({1, 4, 6}), {"all"}, "all"},
    {"merged, closing during the conversion ends silently", true, "all", {}, {}, {}, -1, -1, 0,
     {}, {}, {"all"}, "all"},
    // clang-format on
};

}  // namespace

TEST_F(WordModeTest, Runs)
{
    for (const WordRunCase& c : kWordRunCases) {
        SCOPED_TRACE(c.name);
        ResetRun();
        fake = FakeDocmill();
        for (const std::string& name : c.existing)
            testsupport::WriteFile(outDir / name, "old");
        prompt.Script(c.answers);
        fake.failures = c.failures;
        fake.during = [&](int call) {
            if (call == c.stopAtCall)
                RunState = RUN_STOP_REQUESTED;
            if (call == c.closeAtCall)
                ClosingFlag = true;
        };
        fake.after = [&](int call) {
            if (call == c.stopAfterCall)
                RunState = RUN_STOP_REQUESTED;
        };
        snapshot->SetMerge(c.merge);
        snapshot->SetMergedName(wxString::FromUTF8(c.mergedName));
        WordMode::Start(Rows());

        EXPECT_EQ(Log(), ExpectedLog(c.log));
        EXPECT_EQ(RowEvents(), c.events);
        std::vector<std::string> outputs;
        for (const SeenConvert& seen : fake.converts)
            outputs.push_back(seen.output);
        std::vector<std::string> wanted;
        for (const std::string& name : c.outputs)
            wanted.push_back(out + "/" + name + ".pdf");
        EXPECT_EQ(outputs, wanted);
        if (c.merge && !fake.converts.empty()) {
            EXPECT_EQ(fake.converts[0].inputs,
                      (std::vector<std::string>{in + "/b.docx", in + "/e.docx", in + "/g.docx"}));
            EXPECT_EQ(fake.converts[0].title, c.title);
        }
        EXPECT_EQ(prompt.Asked().size(), c.answers.size());
        // A refused or empty merged run needs no record at all; every record is freed.
        if (c.outputs.empty()) {
            EXPECT_EQ(fake.created, 0);
        }
        EXPECT_EQ(fake.freed, fake.created);
        // An existing PDF is replaced only by a conversion that succeeded.
        for (const std::string& name : c.existing) {
            const std::string base = name.substr(0, name.size() - 4);
            const bool replaced =
                std::find(c.outputs.begin(), c.outputs.end(), base) != c.outputs.end() && c.failures.empty();
            EXPECT_EQ(testsupport::ReadFile(outDir / name), replaced ? "new" : "old");
        }
        EXPECT_EQ(top.Count(), 0u);
    }
}

TEST_F(WordModeTest, EachRowGoesToItsOwnFolderAndTheMergedOneToTheFirstRunRows)
{
    // Source-folder mode over two folders that both hold a "report": neither overwrites
    // the other; list row 0, outside the run, lies elsewhere again.
    testsupport::TempDir second;
    testsupport::TempDir elsewhere;
    auto view = std::make_shared<RunSnapshot>();
    view->AddRow(2, wxString::FromUTF8(in + "/report.docx"), "report", wxString::FromUTF8(in));
    view->AddRow(5, wxString::FromUTF8(second / "report.docx"), "report", wxString::FromUTF8(second.path()));
    view->SetOutputDir(0, wxString::FromUTF8(elsewhere.path()));
    view->SetStatusColumn(5);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    view->SetMergedName("both");
    SetRunView(view);

    WordMode::Start(view->GetRunRows());
    ASSERT_EQ(fake.converts.size(), 2u);
    EXPECT_EQ(fake.converts[0].output, in + "/report.pdf");
    EXPECT_EQ(fake.converts[1].output, second / "report.pdf");
    EXPECT_EQ(Log()[1], "# Output Dir  [" + in + "] [0]");

    view->SetMerge(true);
    WordMode::Start(view->GetRunRows());
    ASSERT_EQ(fake.converts.size(), 3u);
    EXPECT_EQ(fake.converts[2].output, in + "/both.pdf");
}

TEST_F(WordModeTest, OutputNamesThatLeaveTheFolderFailTheirRow)
{
    auto view = std::make_shared<RunSnapshot>();
    view->AddRow(2, wxString::FromUTF8(in + "/b.docx"), "../escape", wxString::FromUTF8(out));
    view->AddRow(4, wxString::FromUTF8(in + "/e.docx"), "e", wxString::FromUTF8(out));
    view->SetStatusColumn(5);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    view->SetMergedName("../merged");
    SetRunView(view);

    WordMode::ConvertEach(view->GetRunRows());
    ASSERT_EQ(fake.converts.size(), 1u);
    EXPECT_EQ(fake.converts[0].inputs, std::vector<std::string>{in + "/e.docx"});
    EXPECT_EQ(RowEvents(), Then({"started 2", "failed 2 0"}, Each({4})));

    ResetRun();
    SetRunView(view);
    WordMode::ConvertMerged(view->GetRunRows());
    EXPECT_EQ(fake.converts.size(), 1u);
    EXPECT_EQ(Log().back(), "# Fail [] [2]");
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 2", "failed 2 0", "started 4", "failed 4 0"}));
}

TEST_F(WordModeTest, ProgressAnswers)
{
    struct Case {
        const char* name;
        int merge;  // merged: rows 1, 4, 6 not yet started; per file: row 4, started
        int state;
        bool closing;
        int index, done, total, flag;
        int answer;
        std::vector<std::string> events;
        std::vector<std::string> log;  // as DriverFixture::ExpectedLog reads it
    };
    const Case cases[] = {
        // clang-format off
        // A merged run's document takes its row up before it is read, so that a document
        // that cannot be read fails its own row.
        {"flag 0 takes the document's row up", 1, RUN_RUNNING, false, 2, 0, 1, 0, 0, {"started 6"}, {"C g"}},
        {"flag 0 past the run", 1, RUN_RUNNING, false, 3, 0, 1, 0, 0, {}, {}},
        {"flag 0 while closing", 1, RUN_RUNNING, true, 0, 0, 1, 0, 0, {}, {}},
        {"flag 0 with a stop pending takes nothing up", 1, RUN_STOP_REQUESTED, false, 0, 0, 1, 0, -2, {}, {}},
        {"per file: the row's percentage", 0, RUN_RUNNING, false, 0, 1, 3, 1, 0, {"percent 4 33"}, {}},
        {"merged: the third document's row first", 1, RUN_RUNNING, false, 2, 2, 3, 1, 0,
         {"started 6", "percent 6 66"}, {"C g"}},
        {"a document that cannot be read fails its row and the run goes on", 1, RUN_RUNNING, false, 1,
         DR_ERROR_NOT_ZIP, 1, DR_PROGRESS_FAILED, 0, {"started 4", "failed 4 0"}, {"C e", "F 4"}},
        {"per file too", 0, RUN_RUNNING, false, 0, DR_ERROR_OPEN, 1, DR_PROGRESS_FAILED, 0, {"failed 4 0"}, {"F 3"}},
        {"stop", 1, RUN_STOP_REQUESTED, false, 2, 2, 3, 1, -2, {}, {}},
        {"closing", 1, RUN_RUNNING, true, 2, 2, 3, 1, -2, {}, {}},
        {"total 0 is ignored", 0, RUN_RUNNING, false, 0, 1, 0, 1, 0, {}, {}},
        {"a negative total is ignored", 1, RUN_RUNNING, false, 0, 1, -3, 1, 0, {"started 1"}, {"C b"}},
        {"an index past the run is ignored", 1, RUN_RUNNING, false, 3, 1, 2, 1, 0, {}, {}},
        {"a negative index is ignored", 1, RUN_RUNNING, false, -1, 1, 2, 1, 0, {}, {}},
        {"ignored while closing still stops", 1, RUN_RUNNING, true, 3, 1, 2, 1, -2, {}, {}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRun();
        RunRows rows = MakeRunRows(*snapshot, Rows());
        ProgressContext context{snapshot.get(), {}, c.merge};
        if (c.merge) {
            for (RunRow& row : rows)
                context.inputs.push_back(&row);
        } else {
            context.inputs.push_back(&rows.at(1));
            rows.at(1).Start();
            list.Clear();
        }
        RunState = c.state;
        ClosingFlag = c.closing;
        EXPECT_EQ(WordMode::OnProgress(&context, c.index, c.done, c.total, c.flag), c.answer);
        EXPECT_EQ(RowEvents(), c.events);
        // No run head: this call alone does not write one.
        const LogLines expected = ExpectedLog(c.log);
        EXPECT_EQ(Log(), LogLines(expected.begin() + 2, expected.end()));
    }
}

namespace {

// A run whose rows are named after what the per-user folder holds; the conversion leaves
// a folder named after its documents in the work folder wherever nothing is in the way, as
// a reading service might.
struct RemovalCase {
    const char* name;
    bool merge;
    std::vector<std::string> rowNames;
    std::vector<std::string> gone;  // work sub-folders the run must remove
};

}  // namespace

TEST_F(WordModeTest, OnlyFoldersTheConversionMadeAreRemovedFromTheWorkFolder)
{
    const RemovalCase cases[] = {
        {"per file", false, {"Log", "fresh", "Log "}, {"fresh"}},
        {"merged", true, {"Log", "..", ".", "", "fresh", "a/b", "...", "page.xml"}, {"fresh"}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRun();
        fake = FakeDocmill();
        const std::string data = UserData();
        testsupport::MakeDirs(data + "/Log");
        testsupport::WriteFile(data + "/Log/old.log", "the user's log");
        testsupport::WriteFile(data + "/page.xml", "<page/>");
        testsupport::WriteFile(data + "/FOLIONIX_BRIVEXA.cfg", "settings");
        testsupport::MakeDirs(data + "/a");
        testsupport::WriteFile(data + "/a/b", "not ours");
        auto view = std::make_shared<RunSnapshot>();
        int row = 0;
        for (const std::string& name : c.rowNames)
            view->AddRow(row++, wxString::FromUTF8(in + "/b.docx"), wxString::FromUTF8(name), wxString::FromUTF8(out));
        view->SetStatusColumn(5);
        view->SetHandlers(&list, &top, ID_MAIN_FRAME);
        view->SetMergedName("merged");
        SetRunView(view);
        // Per file, the folder of the document being converted; merged, one per document.
        fake.during = [&](int call) {
            const std::vector<std::string> names =
                c.merge ? c.rowNames : std::vector<std::string>{fake.converts[call].title.value_or("")};
            for (const std::string& name : names) {
                const std::string folder = data + "/" + name;
                if (name.find('/') == std::string::npos && !testsupport::Exists(folder)) {
                    testsupport::MakeDirs(folder);
                    testsupport::WriteFile(folder + "/made.png", "made by the conversion");
                }
            }
        };
        view->SetMerge(c.merge);
        WordMode::Start(view->GetRunRows());

        EXPECT_FALSE(fake.converts.empty());
        EXPECT_EQ(testsupport::ReadFile(data + "/Log/old.log"), "the user's log");
        EXPECT_EQ(testsupport::ReadFile(data + "/page.xml"), "<page/>");
        EXPECT_EQ(testsupport::ReadFile(data + "/FOLIONIX_BRIVEXA.cfg"), "settings");
        EXPECT_EQ(testsupport::ReadFile(data + "/a/b"), "not ours");
        for (const std::string& name : c.gone)
            EXPECT_FALSE(testsupport::Exists(data + "/" + name)) << name;
        EXPECT_TRUE(testsupport::Exists(home.path() + "/Brivexa files"));
        EXPECT_TRUE(testsupport::Exists(out));
    }
}

// Whole conversions through the real docmill, checked by opening the PDFs.
class WordModePdfTest : public DriverFixture {
protected:
    WordModePdfTest() { ext = ".docx"; }
    void SetUp() override
    {
        DriverFixture::SetUp();
        ConvertMode::Install(&ConvertMode::Word());
    }
    void TearDown() override
    {
        MergeFlag = false;
        DriverFixture::TearDown();
    }

    static std::string PdfText(const std::string& pdf)
    {
        return testsupport::RunCommand("pdftotext " + testsupport::ShellQuote(pdf) + " - 2>&1");
    }
};

TEST_F(WordModePdfTest, ADocumentNamedLogKeepsTheUserFilesAndAHostilePackageFailsOnlyItsRow)
{
    std::string pandoc;
    ASSERT_TRUE(testsupport::MakeDocx(in + "/Log.docx", "Logbook, day one.\n", &pandoc))
        << "pandoc is needed (scripts/packages.txt): " << pandoc;
    ASSERT_TRUE(testsupport::MakeDocx(in + "/g.docx", "Grüße aus **Gent**.\n", &pandoc)) << pandoc;
    testsupport::WriteFile(in + "/bad.docx", "PK but not a zip at all");
    const std::string data = home.path() + "/Brivexa files/Brivexa Folionix";
    testsupport::MakeDirs(data + "/Log");
    testsupport::WriteFile(data + "/Log/19990101.log", "an old day");
    testsupport::WriteFile(data + "/page.xml", "<page/>");
    testsupport::WriteFile(data + "/FOLIONIX_BRIVEXA.cfg", "settings");
    // An earlier PDF of the hostile document's name stays as it was.
    testsupport::WriteFile(out + "/bad.pdf", "earlier");

    auto view = std::make_shared<RunSnapshot>();
    view->AddRow(0, wxString::FromUTF8(in + "/Log.docx"), "Log", wxString::FromUTF8(out));
    view->AddRow(1, wxString::FromUTF8(in + "/bad.docx"), "bad", wxString::FromUTF8(out));
    view->AddRow(2, wxString::FromUTF8(in + "/g.docx"), "g", wxString::FromUTF8(out));
    view->SetStatusColumn(5);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    view->SetMergedName("merged");
    SetRunView(view);

    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merged" : "one each");
        list.Clear();
        const size_t logBefore = Log().size();
        view->SetMerge(merge);
        WordMode::Start(view->GetRunRows());

        EXPECT_EQ(testsupport::ReadFile(data + "/Log/19990101.log"), "an old day");
        EXPECT_EQ(testsupport::ReadFile(data + "/page.xml"), "<page/>");
        EXPECT_EQ(testsupport::ReadFile(data + "/FOLIONIX_BRIVEXA.cfg"), "settings");
        EXPECT_EQ(testsupport::ReadFile(out + "/bad.pdf"), "earlier");
        const std::vector<std::string> events = RowEvents();
        EXPECT_NE(std::find(events.begin(), events.end(), "failed 1 0"), events.end());
        const LogLines all = Log();
        const LogLines log(all.begin() + logBefore, all.end());
        const std::string failed = "# Fail [] [" + std::to_string(DR_ERROR_NOT_ZIP) + "]";
        EXPECT_EQ(std::count(log.begin(), log.end(), failed), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "# Finished [] [0]"), 2);
    }
    // The others converted, one each and merged alike: one bad document spoils nothing else.
    EXPECT_NE(PdfText(out + "/Log.pdf").find("Logbook, day one."), std::string::npos);
    EXPECT_NE(PdfText(out + "/g.pdf").find("Grüße aus Gent."), std::string::npos);
    const std::string merged = PdfText(out + "/merged.pdf");
    EXPECT_LT(merged.find("Logbook, day one."), merged.find("Grüße aus Gent.")) << merged;
    EXPECT_NE(merged.find("Grüße aus Gent."), std::string::npos) << merged;
    // Nothing of the reading service is left in the work folder.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"FOLIONIX_BRIVEXA.cfg", "Log", "page.xml"}));
}

// The text driver against a captured run and a recording textmill record: the record's
// settings, titles and passwords, progress and row events, the replace question, stop and
// closing, the merged run; then whole conversions through the real textmill.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppGlobals.h"
#include "DomainOption.h"
#include "DriverTestSupport.h"
#include "PdfTools.h"
#include "TextMode.h"
#include "TextmillService.h"
#include "WindowIds.h"

namespace {

// What one convert call saw in its record.
struct SeenConvert : SeenSettings {
    std::vector<std::string> inputs;
    std::string output;
};

// The recording stand-in for textmill, shared by the fake entry points.
struct FakeTextmill {
    int created = 0;
    int freed = 0;
    std::vector<SeenConvert> converts;
    std::vector<int> results;              // convert's answer per call (then 0)
    std::function<void(int call)> during;  // runs inside each convert call
    std::vector<int> progressAnswers;
    int leftOut = -1;  // reported as not read (0 done)
};
FakeTextmill* g_fake = nullptr;

struct FakeService {
    TextmillService base;  // first: the driver sees only this
    std::vector<std::string> inputs;
};

int FakeAddInput(TextmillService* self, const char* path)
{
    reinterpret_cast<FakeService*>(self)->inputs.push_back(path);
    return 0;
}

int FakeConvert(TextmillService* self, const char* outputPath, void* data, TextmillProgressFn progress)
{
    auto* fake = reinterpret_cast<FakeService*>(self);
    SeenConvert seen;
    seen.inputs = fake->inputs;
    seen.output = outputPath;
    seen.ReadAll(*self);
    const int call = static_cast<int>(g_fake->converts.size());
    g_fake->converts.push_back(seen);
    if (g_fake->during)
        g_fake->during(call);
    // As textmill does: one progress call per input, answer not looked at.
    for (size_t i = 0; i < fake->inputs.size(); ++i)
        g_fake->progressAnswers.push_back(
            progress(data, static_cast<int>(i) == g_fake->leftOut ? 0 : 1, 1, static_cast<int>(i)));
    testsupport::WriteFile(outputPath, "new");
    fake->inputs.clear();
    return call < static_cast<int>(g_fake->results.size()) ? g_fake->results[call] : 0;
}

TextmillService* FakeCreate()
{
    auto* service = new FakeService();
    std::memset(&service->base, 0, sizeof service->base);
    service->base.addInput = &FakeAddInput;
    service->base.convert = &FakeConvert;
    ++g_fake->created;
    return &service->base;
}

void FakeFree(TextmillService* service)
{
    ++g_fake->freed;
    delete reinterpret_cast<FakeService*>(service);
}

class TextModeTest : public DriverFixture {
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        g_fake = &fake;
        TextMode::SetServiceFunctions(&FakeCreate, &FakeFree);
    }
    void TearDown() override
    {
        TextMode::SetServiceFunctions(nullptr, nullptr);
        g_fake = nullptr;
        TheDomainOption = nullptr;
        DriverFixture::TearDown();
    }

    FakeTextmill fake;
};

}  // namespace

TEST_F(TextModeTest, EveryRecordOfARunTakesTheOptionsTheRunStartedWith)
{
    DomainOption options("/nonexistent/option.cfg", "/nonexistent/page.xml", home.path() + "/page.xml");
    const PageOption first = SamplePageOption();
    PageOption second = first;
    second.author = "";
    second.owner = "";
    second.user = "us";
    second.copy = 1;
    second.width = 300.5f;
    options.SetPageOption(first);
    TheDomainOption = &options;
    snapshot->SetPageOption(options.GetPageOption());
    // The options dialog stores new options while the first file converts: they wait for
    // the next run.
    fake.during = [&](int call) {
        if (call == 0)
            options.SetPageOption(second);
    };
    TextMode::ConvertEach(Rows());

    ASSERT_EQ(fake.converts.size(), 3u);
    ExpectSettings(fake.converts[0], first, "b");
    ExpectSettings(fake.converts[1], first, "e");
    ExpectSettings(fake.converts[2], first, "g");
    EXPECT_EQ(fake.converts[1].inputs, std::vector<std::string>{in + "/e.txt"});
    EXPECT_EQ(fake.converts[1].output, out + "/e.pdf");
    EXPECT_EQ(fake.created, 3);
    EXPECT_EQ(fake.freed, 3);
}

TEST_F(TextModeTest, WithoutOptionsTheDefaultsGoOverAndNoTextIsNull)
{
    snapshot->SetMerge(true);
    snapshot->SetMergedName(wxString::FromUTF8("Sammelband ü"));
    TextMode::Start(Rows());
    ASSERT_EQ(fake.converts.size(), 1u);
    ExpectSettings(fake.converts[0], PageOption(), "Sammelband ü");
    EXPECT_EQ(fake.converts[0].inputs, (std::vector<std::string>{in + "/b.txt", in + "/e.txt", in + "/g.txt"}));
}

namespace {

// One scripted text run; log entries as DriverFixture::ExpectedLog reads them.
struct TextRunCase {
    const char* name;
    bool merge;
    const char* mergedName;
    std::vector<std::string> existing;  // outputs already there
    std::vector<int> answers;           // the replace questions' answers
    std::vector<int> results;           // convert's answer per call
    int stopAtCall = -1;
    int closeAtCall = -1;
    std::vector<std::string> log;
    std::vector<std::string> events;
    std::vector<std::string> outputs;  // convert calls' outputs, in order
    bool closeAtQuestion = false;      // the window closed while a replace question is open
    int leftOut = -1;                  // the input textmill reports it could not read
};

// A merged run of rows 1, 4, 6: every row starts as its input is added, then each shows
// 100 % as textmill reports its input done.
const std::vector<std::string> kMergedStarts{"started 1", "started 4", "started 6"};
const std::vector<std::string> kMergedDone{"started 1",     "started 4",     "started 6",
                                           "percent 1 100", "percent 4 100", "percent 6 100"};

std::vector<std::string> Then(std::vector<std::string> events, const std::vector<std::string>& more)
{
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

const TextRunCase kTextRunCases[] = {
    // clang-format off
    {"one PDF per file", false, "", {}, {}, {}, -1, -1,
     {"C b", "OK", "C e", "OK", "C g", "OK"},
     {"started 1", "percent 1 100", "started 4", "percent 4 100", "started 6", "percent 6 100"},
     {"b", "e", "g"}},
    {"replace refused on row 2", false, "", {"e.pdf"}, {wxNO}, {}, -1, -1,
     {"C b", "OK", "C e", "C g", "OK"},
     {"started 1", "percent 1 100", "started 6", "percent 6 100"},
     {"b", "g"}},
    {"a failing file marks its row and the run goes on", false, "", {}, {}, {0, 2}, -1, -1,
     {"C b", "OK", "C e", "F 2", "C g", "OK"},
     {"started 1", "percent 1 100", "started 4", "percent 4 100", "failed 4 0", "started 6", "percent 6 100"},
     {"b", "e", "g"}},
    {"stop during file 1: written, marked stopped, nothing more", false, "", {}, {}, {}, 0, -1,
     {"C b"},
     {"started 1", "stopped 1 0"},
     {"b"}},
    {"stop during a failing file starts and stops the next row", false, "", {}, {}, {5}, 0, -1,
     {"C b", "F 5", "C e"},
     {"started 1", "failed 1 0", "started 4", "stopped 4 0"},
     {"b"}},
    {"closing during file 2 ends silently", false, "", {}, {}, {}, -1, 1,
     {"C b", "OK", "C e"},
     {"started 1", "percent 1 100", "started 4"},
     {"b", "e"}},
    // Each input's "Finished" comes once the PDF holding it is written.
    {"merged", true, "all", {}, {}, {}, -1, -1,
     {"C b", "C e", "C g", "OK", "OK", "OK"},
     kMergedDone,
     {"all"}},
    {"merged with an empty name converts nothing", true, "", {}, {}, {}, -1, -1,
     {},
     {},
     {}},
    {"merged, replace refused", true, "all", {"all.pdf"}, {wxNO}, {}, -1, -1,
     {},
     {},
     {}},
    // textmill writes every input whatever the stop: those taken in after it say so.
    {"merged, stop during the conversion", true, "all", {}, {}, {}, 0, -1,
     {"C b", "C e", "C g", "OK", "OK", "OK"},
     Then(kMergedStarts, {"stopped 1 0", "stopped 4 0", "stopped 6 0"}),
     {"all"}},
    // No PDF: no input is in one, so every row fails with the code.
    {"merged, failing", true, "all", {}, {}, {9}, -1, -1,
     {"C b", "C e", "C g", "F 9", "F 9", "F 9"},
     Then(kMergedDone, {"failed 1 0", "failed 4 0", "failed 6 0"}),
     {"all"}},
    {"merged, closing during the conversion", true, "all", {}, {}, {}, -1, 0,
     {"C b", "C e", "C g"},
     kMergedStarts,
     {"all"}},
    {"merged, an input textmill could not read fails its own row", true, "all", {}, {}, {TEXTMILL_ERROR_INPUT}, -1, -1,
     {"C b", "C e", "C g", "F 1", "OK", "OK"},
     Then(kMergedStarts, {"percent 1 100", "failed 4 0", "percent 6 100"}),
     {"all"}, false, 1},
    {"closing during the replace question on row 2 ends silently", false, "", {"e.pdf"}, {wxNO}, {}, -1, -1,
     {"C b", "OK", "C e"},
     {"started 1", "percent 1 100"},
     {"b"}, true},
    // clang-format on
};

}  // namespace

TEST_F(TextModeTest, Runs)
{
    for (const TextRunCase& c : kTextRunCases) {
        SCOPED_TRACE(c.name);
        ResetRun();
        fake = FakeTextmill();
        for (const std::string& name : c.existing)
            testsupport::WriteFile(outDir / name, "old");
        prompt.Script(c.answers);
        if (c.closeAtQuestion)
            prompt.whenAsked = [] { ClosingFlag = true; };
        fake.results = c.results;
        fake.leftOut = c.leftOut;
        fake.during = [&](int call) {
            if (call == c.stopAtCall)
                RunState = RUN_STOP_REQUESTED;
            if (call == c.closeAtCall)
                ClosingFlag = true;
        };
        snapshot->SetMerge(c.merge);
        snapshot->SetMergedName(c.mergedName);
        TextMode::Start(Rows());

        EXPECT_EQ(Log(), ExpectedLog(c.log));
        EXPECT_EQ(RowEvents(), c.events);
        std::vector<std::string> outputs;
        for (const SeenConvert& seen : fake.converts)
            outputs.push_back(seen.output);
        std::vector<std::string> wanted;
        for (const std::string& name : c.outputs)
            wanted.push_back(out + "/" + name + ".pdf");
        EXPECT_EQ(outputs, wanted);
        EXPECT_EQ(prompt.Asked().size(), c.answers.size());
        // Every record is freed, also on the ways out without a conversion.
        EXPECT_EQ(fake.freed, fake.created);
        for (const std::string& name : c.existing) {
            if (std::find(c.outputs.begin(), c.outputs.end(), name.substr(0, name.size() - 4)) == c.outputs.end()) {
                EXPECT_EQ(testsupport::ReadFile(outDir / name), "old");
            }
        }
        EXPECT_EQ(top.Count(), 0u);
    }
}

TEST_F(TextModeTest, StopRequestedBeforeARowMarksItStopped)
{
    // Stop pressed while the replace question for row 4 is open.
    testsupport::WriteFile(outDir / "e.pdf", "old");
    struct StoppingPrompt : ScriptedPrompt {
        int Ask(const PromptRequest& request) override
        {
            RunState = RUN_STOP_REQUESTED;
            return ScriptedPrompt::Ask(request);
        }
    } stopping;
    PromptService::Install(&stopping);
    TextMode::ConvertEach(Rows());
    PromptService::Install(&prompt);
    // Yes replaced row 4; the stop is seen after its conversion.
    EXPECT_EQ(Log(),
              (LogLines{kSeparator, OutputDirLine(), Converting("b.txt"), "# Finished [] [0]", Converting("e.txt")}));
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "percent 1 100", "started 4", "stopped 4 0"}));
    EXPECT_EQ(fake.converts.size(), 2u);
}

TEST_F(TextModeTest, MergedOutputGoesToTheFirstRunRowsFolder)
{
    // List row 0 is not in the run and lies elsewhere.
    testsupport::TempDir elsewhere;
    snapshot->SetOutputDir(0, wxString::FromUTF8(elsewhere.path()));
    snapshot->SetMerge(true);
    snapshot->SetMergedName("joined");
    TextMode::Start(Rows());
    ASSERT_EQ(fake.converts.size(), 1u);
    EXPECT_EQ(fake.converts[0].output, out + "/joined.pdf");
    EXPECT_EQ(Log()[1], OutputDirLine());
}

TEST_F(TextModeTest, APathNoFileCanHaveFailsItsRow)
{
    // A NUL names no file: the path would end before it.
    wxString bad = wxString::FromUTF8(in + "/x");
    bad += wxUniChar(0);
    bad += ".txt";
    auto view = std::make_shared<RunSnapshot>();
    view->AddRow(2, bad, "x", wxString::FromUTF8(out));
    view->AddRow(4, wxString::FromUTF8(in + "/e.txt"), "e", wxString::FromUTF8(out));
    view->SetRunFileCount(2);
    view->SetStatusColumn(5);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    SetRunView(view);
    TextMode::ConvertEach(view->GetRunRows());

    ASSERT_EQ(fake.converts.size(), 1u);
    EXPECT_EQ(fake.converts[0].inputs, std::vector<std::string>{in + "/e.txt"});
    const LogLines log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "# Fail [] [1]"), log.end());
    EXPECT_EQ(log.back(), "# Finished [] [0]");
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 2", "failed 2 0", "started 4", "percent 4 100"}));
}

TEST_F(TextModeTest, OutputNamesThatLeaveTheFolderFailTheirRow)
{
    auto view = std::make_shared<RunSnapshot>();
    view->AddRow(2, wxString::FromUTF8(in + "/b.txt"), "../escape", wxString::FromUTF8(out));
    view->AddRow(4, wxString::FromUTF8(in + "/e.txt"), "e", wxString::FromUTF8(out));
    view->SetRunFileCount(2);
    view->SetStatusColumn(5);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    view->SetMergedName("../merged");
    SetRunView(view);

    TextMode::ConvertEach(view->GetRunRows());
    ASSERT_EQ(fake.converts.size(), 1u);
    EXPECT_EQ(fake.converts[0].inputs, std::vector<std::string>{in + "/e.txt"});
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 2", "failed 2 0", "started 4", "percent 4 100"}));

    // A merged name that would leave the folder writes nothing.
    ResetRun();
    SetRunView(view);
    fake.converts.clear();
    TextMode::ConvertMerged(view->GetRunRows());
    EXPECT_TRUE(fake.converts.empty());
    const LogLines log = Log();
    EXPECT_EQ(log.back(), "# Fail [] [2]");
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 2", "failed 2 0", "started 4", "failed 4 0"}));
}

// Whole conversions through the real textmill, checked by opening the PDFs.
class TextModePdfTest : public DriverFixture {};

TEST_F(TextModePdfTest, OnePdfPerFileAndOneMerged)
{
    DomainOption options("/nonexistent/option.cfg", "/nonexistent/page.xml", home.path() + "/page.xml");
    PageOption option;
    option.author = "Ann Author";
    options.SetPageOption(option);
    snapshot->SetPageOption(options.GetPageOption());

    TextMode::ConvertEach(Rows());
    for (const char* name : {"b", "e", "g"}) {
        SCOPED_TRACE(name);
        const std::string pdf = out + "/" + name + ".pdf";
        ASSERT_TRUE(testsupport::Exists(pdf));
        const std::string text = testsupport::PdfText(pdf);
        EXPECT_NE(text.find(std::string("text of ") + name + ".txt"), std::string::npos) << text;
        EXPECT_EQ(testsupport::PdfInfoField(pdf, "Title"), name);
        EXPECT_EQ(testsupport::PdfInfoField(pdf, "Author"), "Ann Author");
        EXPECT_EQ(testsupport::PdfInfoField(pdf, "Creator"), "Brivexa Folionix");
        EXPECT_EQ(testsupport::PdfInfoField(pdf, "Producer"), "Brivexa Folionix");
    }

    ResetRun();
    snapshot->SetMerge(true);
    snapshot->SetMergedName("together");
    TextMode::Start(Rows());
    const std::string pdf = out + "/together.pdf";
    const std::string text = testsupport::PdfText(pdf);
    const size_t b = text.find("text of b.txt");
    const size_t e = text.find("text of e.txt");
    const size_t g = text.find("text of g.txt");
    ASSERT_NE(b, std::string::npos) << text;
    ASSERT_NE(e, std::string::npos) << text;
    ASSERT_NE(g, std::string::npos) << text;
    EXPECT_LT(b, e);
    EXPECT_LT(e, g);
    EXPECT_EQ(testsupport::PdfInfoField(pdf, "Title"), "together");
    EXPECT_EQ(Log().back(), "# Finished [] [0]");
}

// A file deleted after it was added: its row fails with textmill's code, the PDF of that
// name from before stays as it was also after "Yes" to the replace question, and the other
// rows convert.
TEST_F(TextModePdfTest, ADeletedInputWritesNoPdfAndKeepsTheOlderOne)
{
    ASSERT_EQ(std::remove((inDir / "e.txt").c_str()), 0);
    const std::string older = "%PDF-1.4 the user's own e.pdf\n";
    testsupport::WriteFile(outDir / "e.pdf", older);

    TextMode::ConvertEach(Rows());

    EXPECT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(testsupport::ReadFile(outDir / "e.pdf"), older);
    for (const char* name : {"b", "g"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(testsupport::PdfText(out + "/" + name + ".pdf").find(std::string("text of ") + name + ".txt"),
                  std::string::npos);
    }
    EXPECT_EQ(testsupport::ListFolder(out), (std::vector<std::string>{"b.pdf", "e.pdf", "g.pdf"}));
    EXPECT_EQ(Log(), ExpectedLog({"C b", "OK", "C e", "F 1", "C g", "OK"}));
    // Each row's last status: the failed row ends as "Failed", the others at 100 %.
    std::map<std::string, std::string> last;
    for (const std::string& event : RowEvents())
        last[event.substr(event.find(' ') + 1, 1)] = event;
    EXPECT_EQ(last, (std::map<std::string, std::string>{
                        {"1", "percent 1 100"}, {"4", "failed 4 0"}, {"6", "percent 6 100"}}));
}

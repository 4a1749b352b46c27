// One box per kind of notice for one action: what a batch holds back and shows when it
// ends, what passes at once, batches within batches and on other threads, and a run whose
// driver refuses many files.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ConvertRun.h"
#include "DriverTestSupport.h"
#include "PromptService.h"

namespace {

const char kRefused[] = " Fail to open file  \n ";
const char kListed[] = " This file already exists  \n ";

class NoticeBatchTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = PromptService::Install(&prompt); }
    void TearDown() override { PromptService::Install(m_previous); }

    std::vector<std::string> Told() const
    {
        std::vector<std::string> texts;
        for (const PromptRequest& request : prompt.Told())
            texts.push_back(request.message.utf8_string());
        return texts;
    }

    static void Plain(const char* message)
    {
        PromptRequest request;
        request.message = message;
        PromptService::Get().Tell(request);
    }

    ScriptedPrompt prompt;

private:
    PromptService* m_previous = nullptr;
};

// A driver that refuses every file of its run, in two kinds.
void RefusingStart(const wxArrayInt& rows)
{
    for (int row : rows)
        TellFileNotice("unknown format: ", wxString::Format("p%d.png", row));
    TellFileNotice(kRefused, "/in/x.doc");
}

}  // namespace

TEST(NoticeBatch, GatheredTextNamesTheFirstAndCountsTheRest)
{
    const struct {
        size_t more;
        const char* text;
    } cases[] = {
        {0, "first"},
        {1, "first\n... and 1 more"},
        {999, "first\n... and 999 more"},
        {1000, "first\n... and 1,000 more"},
        {1990, "first\n... and 1,990 more"},
        {1234567, "first\n... and 1,234,567 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoticeBatch::Gathered("first", c.more), c.text) << c.more;
}

TEST_F(NoticeBatchTest, EachKindShowsOnceWhenTheActionEnds)
{
    {
        NoticeBatch notices;
        TellFileNotice(kListed, "/d/a.txt", true);
        Plain("No TXT files(*.txt) Added !");
        TellFileNotice(kRefused, "/d/c.doc");
        TellFileNotice(kListed, "/d/b.txt", true);
        TellFileNotice(kListed, "/d/c.txt", true);
        // Questions are never held back: the action waits for their answer.
        PromptRequest question;
        question.message = "replace?";
        question.style = wxYES_NO;
        question.kind = kListed;
        EXPECT_EQ(PromptService::Get().Ask(question), wxYES);
        EXPECT_EQ(prompt.Asked().size(), 1u);
        // A notice without a kind goes on at once; the kinds wait for the end.
        EXPECT_EQ(Told(), std::vector<std::string>{"No TXT files(*.txt) Added !"});
    }
    EXPECT_EQ(Told(), (std::vector<std::string>{"No TXT files(*.txt) Added !",
                                                std::string(kListed) + "/d/a.txt\n... and 2 more",
                                                std::string(kRefused) + "/d/c.doc"}));
    // The box keeps the first notice's look.
    const PromptRequest listed = prompt.Told()[1];
    EXPECT_TRUE(listed.topWindowParent);
    EXPECT_EQ(listed.style, wxOK | wxICON_INFORMATION);
    EXPECT_FALSE(prompt.Told()[2].topWindowParent);

    // Without a batch every notice is its own box, as before.
    prompt.Reset();
    TellFileNotice(kListed, "/d/a.txt");
    TellFileNotice(kListed, "/d/b.txt");
    EXPECT_EQ(Told(), (std::vector<std::string>{std::string(kListed) + "/d/a.txt", std::string(kListed) + "/d/b.txt"}));
}

TEST_F(NoticeBatchTest, ABatchWithinAnActionBelongsToIt)
{
    {
        NoticeBatch action;
        TellFileNotice(kRefused, "/d/1.doc");
        {
            NoticeBatch inner;
            TellFileNotice(kRefused, "/d/2.doc");
            TellFileNotice(kListed, "/d/a.txt");
        }
        EXPECT_TRUE(Told().empty()) << "the inner batch shows nothing of its own";
        TellFileNotice(kRefused, "/d/3.doc");
    }
    EXPECT_EQ(Told(), (std::vector<std::string>{std::string(kRefused) + "/d/1.doc\n... and 2 more",
                                                std::string(kListed) + "/d/a.txt"}));
}

TEST_F(NoticeBatchTest, AnotherThreadsNoticesAreNotPartOfTheAction)
{
    NoticeBatch notices;
    std::thread([] {
        TellFileNotice(kRefused, "/w/1.doc");
        TellFileNotice(kRefused, "/w/2.doc");
    }).join();
    EXPECT_EQ(Told(),
              (std::vector<std::string>{std::string(kRefused) + "/w/1.doc", std::string(kRefused) + "/w/2.doc"}));
}

TEST_F(NoticeBatchTest, ARunShowsItsRefusalsOncePerKindWhenItEnds)
{
    ConvertModeInfo mode = ConvertMode::Text();
    mode.start = &RefusingStart;
    auto view = std::make_shared<RunSnapshot>();
    RecordingHandler list, top;
    for (int row = 0; row < 1200; ++row)
        view->AddRow(row, wxString::Format("/in/p%d.png", row), "p", "/out");
    view->SetMode(&mode);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    ASSERT_EQ(StartConvertRun(view), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(testsupport::WaitUntil([] { return WorkerIdle == 1; }));
    EXPECT_EQ(Told(), (std::vector<std::string>{"unknown format: p0.png\n... and 1,199 more",
                                                std::string(kRefused) + "/in/x.doc"}));
    SetRunView(nullptr);
    RunState = RUN_IDLE;
}

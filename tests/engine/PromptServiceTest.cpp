// The prompt service in a running event loop: a worker's question is shown and answered on
// the GUI thread; closing answers waiting and later questions at once, without a box.
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include "ConvertRun.h"
#include "GuiTestSupport.h"
#include "PromptService.h"
#include "WindowIds.h"

namespace {

using namespace std::chrono_literals;

// Shows nothing: notes where and how it was asked and gives a scripted answer.
struct BoxLog {
    std::mutex mutex;
    int shown = 0;
    bool offMainThread = false;
    bool topWindowParent = false;
    wxString message;
    long style = 0;
    int answer = wxYES;

    GuiPromptService::Presenter Presenter()
    {
        return [this](const PromptRequest& request) {
            std::lock_guard<std::mutex> lock(mutex);
            ++shown;
            offMainThread |= !wxThread::IsMain();
            topWindowParent = request.topWindowParent;
            message = request.message;
            style = request.style;
            return answer;
        };
    }
    int Shown()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return shown;
    }
};

PromptRequest ReplaceQuestion()
{
    PromptRequest request;
    request.message = " This file or directory /out/a.pdf already exists.\n Are you sure you want to replace it? ";
    request.style = wxYES_NO | wxICON_INFORMATION;
    request.topWindowParent = true;
    request.closingAnswer = wxNO;
    return request;
}

PromptRequest Refusal()
{
    PromptRequest request;
    request.message = "No TXT files(*.txt) Added !";
    return request;
}

// Runs `ask` on a worker thread while the GUI thread keeps the event loop going.
int AskFromWorker(PromptService& service, const PromptRequest& request)
{
    std::future<int> answer = std::async(std::launch::async, [&] { return service.Ask(request); });
    EXPECT_TRUE(testsupport::PumpUntil([&] { return answer.wait_for(0s) == std::future_status::ready; }));
    return answer.get();
}

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at " << file << ":" << line;
}

class Prompts : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxSetAssertHandler(&FailOnAssert);
        ClosingFlag = false;
        frame = new wxFrame(nullptr, ID_MAIN_FRAME, "convertdesk prompts");
        wxTheApp->SetTopWindow(frame);
    }
    void TearDown() override
    {
        ClosingFlag = false;
        wxTheApp->SetTopWindow(nullptr);
        testsupport::DestroyAndWait(frame);
    }

    wxFrame* frame = nullptr;
};

// Counts the modal dialogs about to be shown and closes each with No.
class AnswerNoHook : public wxModalDialogHook {
public:
    int entered = 0;

protected:
    int Enter(wxDialog*) override { return ++entered, wxID_NO; }
    void Exit(wxDialog*) override {}
};

}  // namespace

TEST_F(Prompts, WorkerQuestionIsShownAndAnsweredOnTheGuiThread)
{
    BoxLog log;
    log.answer = wxYES;
    GuiPromptService service(log.Presenter());
    EXPECT_EQ(AskFromWorker(service, ReplaceQuestion()), wxYES);
    EXPECT_EQ(log.Shown(), 1);
    EXPECT_FALSE(log.offMainThread);
    EXPECT_TRUE(log.topWindowParent);
    EXPECT_EQ(log.message, ReplaceQuestion().message);
    EXPECT_EQ(log.style, wxYES_NO | wxICON_INFORMATION);
}

TEST_F(Prompts, ServiceWithoutItsOwnPresenterUsesTheInstalledOne)
{
    BoxLog log;
    log.answer = wxYES;
    GuiPromptService::InstallPresenter(log.Presenter());
    GuiPromptService service;
    EXPECT_EQ(AskFromWorker(service, ReplaceQuestion()), wxYES);
    GuiPromptService::InstallPresenter(nullptr);
    EXPECT_EQ(log.Shown(), 1);
    EXPECT_FALSE(log.offMainThread);
}

TEST_F(Prompts, WithoutAPresenterNoBoxIsShownAndQuestionsGetTheirClosingAnswer)
{
    AnswerNoHook hook;
    hook.Register();
    GuiPromptService service;
    PromptRequest okCancel = Refusal();
    okCancel.style = wxOK | wxCANCEL;
    okCancel.closingAnswer = wxCANCEL;
    EXPECT_EQ(service.Ask(okCancel), wxCANCEL);
    EXPECT_EQ(AskFromWorker(service, ReplaceQuestion()), wxNO);
    service.Tell(Refusal());
    testsupport::Settle();
    hook.Unregister();
    EXPECT_EQ(hook.entered, 0);
}

TEST_F(Prompts, GuiThreadQuestionIsShownAtOnce)
{
    BoxLog log;
    log.answer = wxNO;
    GuiPromptService service(log.Presenter());
    PromptRequest request = Refusal();
    EXPECT_EQ(service.Ask(request), wxNO);
    EXPECT_EQ(log.Shown(), 1);
    EXPECT_FALSE(log.topWindowParent);
    service.Tell(request);
    EXPECT_EQ(log.Shown(), 2);
}

TEST_F(Prompts, PendingQuestionIsAnsweredNoWhenClosingStarts)
{
    // Both ways a close may begin: through BeginClosing, or by the flag alone.
    for (int viaFlag = 0; viaFlag < 2; ++viaFlag) {
        SCOPED_TRACE(viaFlag ? "flag set directly" : "BeginClosing");
        ClosingFlag = false;
        BoxLog log;
        log.answer = wxYES;
        GuiPromptService service(log.Presenter());
        // The GUI thread is busy (no events processed), as when the user is deciding to quit.
        std::future<int> answer = std::async(std::launch::async, [&] { return service.Ask(ReplaceQuestion()); });
        EXPECT_EQ(answer.wait_for(200ms), std::future_status::timeout);
        if (viaFlag)
            ClosingFlag = true;
        else
            BeginClosing();
        ASSERT_EQ(answer.wait_for(2s), std::future_status::ready);
        EXPECT_EQ(answer.get(), wxNO);
        // The handed-over box is dropped when the GUI thread gets to it.
        testsupport::Settle();
        EXPECT_EQ(log.Shown(), 0);
    }
}

TEST_F(Prompts, WhileClosingNothingIsShownAndQuestionsAnswerAtOnce)
{
    BoxLog log;
    GuiPromptService service(log.Presenter());
    BeginClosing();
    PromptRequest okCancel = Refusal();
    okCancel.style = wxOK | wxCANCEL;
    okCancel.closingAnswer = wxCANCEL;
    EXPECT_EQ(service.Ask(ReplaceQuestion()), wxNO);
    EXPECT_EQ(service.Ask(okCancel), wxCANCEL);
    EXPECT_EQ(AskFromWorker(service, ReplaceQuestion()), wxNO);
    service.Tell(Refusal());
    std::thread([&] { service.Tell(Refusal()); }).join();
    testsupport::Settle();
    EXPECT_EQ(log.Shown(), 0);
}

TEST_F(Prompts, WorkerRefusalDoesNotWaitForTheBox)
{
    BoxLog log;
    GuiPromptService service(log.Presenter());
    // Joined without the GUI thread processing anything: the worker did not wait.
    std::thread([&] { service.Tell(Refusal()); }).join();
    EXPECT_EQ(log.Shown(), 0);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return log.Shown() == 1; }));
    EXPECT_FALSE(log.offMainThread);
    EXPECT_EQ(log.message, "No TXT files(*.txt) Added !");
    EXPECT_FALSE(log.topWindowParent);

    // A refusal still on its way when closing begins is not shown.
    std::thread([&] { service.Tell(Refusal()); }).join();
    BeginClosing();
    testsupport::Settle();
    EXPECT_EQ(log.Shown(), 1);
}

TEST_F(Prompts, InstalledServiceReplacesTheStandardOne)
{
    struct Scripted : PromptService {
        int asked = 0;
        int Ask(const PromptRequest&) override { return ++asked, wxYES; }
        void Tell(const PromptRequest&) override {}
    } scripted;
    PromptService* previous = PromptService::Install(&scripted);
    EXPECT_EQ(PromptService::Get().Ask(ReplaceQuestion()), wxYES);
    EXPECT_EQ(PromptService::Install(previous), &scripted);
    EXPECT_EQ(scripted.asked, 1);
    EXPECT_NE(&PromptService::Get(), &scripted);
}

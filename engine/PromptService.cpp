// Message boxes for the GUI thread and, handed over and waited for, for the workers.
#include "PromptService.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/thread.h>

#include "ConvertRun.h"
#include "FileNames.h"

namespace {

std::atomic<PromptService*> g_installed{nullptr};

// One lock and one condition for every waiting question: questions are rare, and
// BeginClosing must reach all of them.
std::mutex g_askMutex;
std::condition_variable g_askDone;

struct PendingAnswer {
    bool answered = false;
    bool abandoned = false;  // the worker has stopped waiting; show nothing
    int answer = 0;
};

// Read and written on the GUI thread only.
GuiPromptService::Presenter g_presenter;

// GUI thread: shows the box through the service's own presenter, else the installed one;
// with neither there is nobody to ask.
int Present(const GuiPromptService::Presenter& own, const PromptRequest& request)
{
    const GuiPromptService::Presenter& presenter = own ? own : g_presenter;
    return presenter ? presenter(request) : request.closingAnswer;
}

}  // namespace

namespace {

// The service that shows the boxes: the installed one, else the standard one.
PromptService& ShowingService()
{
    static GuiPromptService standard;
    PromptService* installed = g_installed.load();
    return installed ? *installed : standard;
}

// The batch of the action this thread is in, if any.
thread_local PromptService* t_batch = nullptr;

}  // namespace

PromptService& PromptService::Get()
{
    return t_batch ? *t_batch : ShowingService();
}

PromptService* PromptService::Install(PromptService* service)
{
    return g_installed.exchange(service);
}

GuiPromptService::GuiPromptService(Presenter presenter) : m_presenter(std::move(presenter)) {}

void GuiPromptService::InstallPresenter(Presenter presenter)
{
    wxASSERT(wxIsMainThread());
    g_presenter = std::move(presenter);
}

namespace {

// A process without a GUI event loop (a console tool, a headless test) has nobody to ask.
// Its application object is a console one: wxTheApp would cast it to wxApp, which it is not.
bool HasGui()
{
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app && app->IsGUI();
}

}  // namespace

int GuiPromptService::Ask(const PromptRequest& request)
{
    if (ClosingFlag || !HasGui())
        return request.closingAnswer;
    if (wxThread::IsMain())
        return Present(m_presenter, request);

    auto pending = std::make_shared<PendingAnswer>();
    Presenter presenter = m_presenter;
    wxTheApp->CallAfter([pending, presenter, request] {
        {
            std::lock_guard<std::mutex> lock(g_askMutex);
            if (pending->abandoned)
                return;
        }
        // Closing began after the question was handed over: the worker answers itself.
        const int answer = ClosingFlag ? request.closingAnswer : Present(presenter, request);
        std::lock_guard<std::mutex> lock(g_askMutex);
        pending->answer = answer;
        pending->answered = true;
        g_askDone.notify_all();
    });

    std::unique_lock<std::mutex> lock(g_askMutex);
    // BeginClosing wakes us; the timeout also catches ClosingFlag set directly.
    while (!pending->answered && !ClosingFlag)
        g_askDone.wait_for(lock, std::chrono::milliseconds(50));
    if (pending->answered)
        return pending->answer;
    pending->abandoned = true;
    return request.closingAnswer;
}

void GuiPromptService::Tell(const PromptRequest& request)
{
    if (ClosingFlag || !HasGui())
        return;
    if (wxThread::IsMain()) {
        Present(m_presenter, request);
        return;
    }
    Presenter presenter = m_presenter;
    wxTheApp->CallAfter([presenter, request] {
        if (!ClosingFlag)
            Present(presenter, request);
    });
}

void BeginClosing()
{
    wxASSERT(wxIsMainThread());
    ClosingFlag = true;
    std::lock_guard<std::mutex> lock(g_askMutex);
    g_askDone.notify_all();
}

// Holds the notices of each kind back: the first one and how many more.
class NoticeBatch::Gathering : public PromptService {
public:
    int Ask(const PromptRequest& request) override { return ShowingService().Ask(request); }

    void Tell(const PromptRequest& request) override
    {
        if (request.kind.empty()) {
            ShowingService().Tell(request);
            return;
        }
        for (Kind& kind : m_kinds) {
            if (kind.first.kind == request.kind) {
                ++kind.more;
                return;
            }
        }
        m_kinds.push_back({request, 0});
    }

    void ShowAll()
    {
        for (Kind& kind : m_kinds) {
            kind.first.message = Gathered(kind.first.message, kind.more);
            ShowingService().Tell(kind.first);
        }
        m_kinds.clear();
    }

private:
    struct Kind {
        PromptRequest first;
        size_t more;
    };
    // In the order the kinds first came; an action gives a handful of kinds at most.
    std::vector<Kind> m_kinds;
};

NoticeBatch::NoticeBatch()
{
    if (t_batch)
        return;
    m_gathering = std::make_unique<Gathering>();
    t_batch = m_gathering.get();
}

NoticeBatch::~NoticeBatch()
{
    if (!m_gathering)
        return;
    // The boxes are shown by the service the batch stood in front of.
    t_batch = nullptr;
    m_gathering->ShowAll();
}

void TellFileNotice(const wxString& kind, const wxString& name, bool topWindowParent)
{
    PromptRequest request;
    request.message = kind + platform::ReadableName(name);
    request.style = wxOK | wxICON_INFORMATION;
    request.topWindowParent = topWindowParent;
    request.kind = kind;
    PromptService::Get().Tell(request);
}

wxString NoticeBatch::Gathered(const wxString& first, size_t more)
{
    if (more == 0)
        return first;
    wxString digits = wxString::Format("%zu", more);
    for (size_t at = digits.length(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return first + "\n... and " + digits + " more";
}

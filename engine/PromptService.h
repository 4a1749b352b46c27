// Questions and notices for the user from any thread: the one way the engine and its
// workers reach a message box. The box itself is the GUI's: it installs a presenter.
#pragma once

#include <functional>
#include <memory>

#include <wx/defs.h>
#include <wx/string.h>

struct PromptRequest {
    wxString message;
    // wxMessageBox styles: buttons, icon, wxCENTRE. The caption is always the product name.
    long style = wxOK | wxICON_INFORMATION;
    // Parent the box on the application's top window (else it has none).
    bool topWindowParent = false;
    // The answer given at once, without a box, once the program is closing. wxNO for a
    // question: nothing is overwritten without the user's consent.
    int closingAnswer = wxNO;
    // A notice that one action may give once per file (a refused file, a file listed
    // already): the text its notices share, which tells them apart from other kinds. A
    // NoticeBatch gathers the notices of a kind into one box. Empty: a notice of its own.
    wxString kind;
};

class PromptService {
public:
    virtual ~PromptService() = default;

    // Shows the box and answers the button chosen (wxYES, wxNO, wxOK, wxCANCEL). From a
    // worker, waits until the GUI thread has the answer.
    virtual int Ask(const PromptRequest& request) = 0;
    // A refusal or notice. From a worker it does not wait for the box to be closed.
    virtual void Tell(const PromptRequest& request) = 0;

    // The service in use: the installed one, else the standard GuiPromptService.
    static PromptService& Get();
    // Installs a service (null: back to the standard one) and answers the previous
    // installed one. Only while no worker may ask.
    static PromptService* Install(PromptService* service);
};

// The standard service. On the GUI thread it shows the box at once; from a worker it
// hands the box to the GUI thread with CallAfter. While ClosingFlag is set no box is
// shown and questions answer their closingAnswer; so do they in a process without a GUI
// application or without a presenter (headless tests install a scripted service instead).
class GuiPromptService : public PromptService {
public:
    // Shows one box on the GUI thread and answers its button.
    using Presenter = std::function<int(const PromptRequest& request)>;

    // Shows its boxes through the presenter the GUI installed.
    GuiPromptService() = default;
    // Shows its boxes through `presenter` (tests).
    explicit GuiPromptService(Presenter presenter);

    int Ask(const PromptRequest& request) override;
    void Tell(const PromptRequest& request) override;

    // GUI thread: the presenter of every service built without its own; the GUI installs
    // its message box here before any worker may ask. Null: no box is shown.
    static void InstallPresenter(Presenter presenter);

private:
    Presenter m_presenter;
};

// One action of the user (a drop, Add Files, Add Folder, a run) tells its notices through
// a batch: while it lives, the notices with a kind told on its thread are held back; when
// it ends, each kind shows one box, its first notice and how many more came
// ("\n... and 1,990 more"), in the order the kinds first came. Questions and notices
// without a kind go on at once. A batch begun while another lives on the same thread
// belongs to that one.
class NoticeBatch {
public:
    NoticeBatch();
    ~NoticeBatch();
    NoticeBatch(const NoticeBatch&) = delete;
    NoticeBatch& operator=(const NoticeBatch&) = delete;

    // The text of one box for a kind: the first notice, then "... and N more" on a line of
    // its own when N more came (N with thousands separated by ","); the first alone when
    // none did.
    static wxString Gathered(const wxString& first, size_t more);

private:
    class Gathering;
    std::unique_ptr<Gathering> m_gathering;  // null when it belongs to an outer batch
};

// Tells a notice about one file among the many an action may refuse: `kind` followed by
// `name` as people read it (platform::ReadableName), an information box with OK, gathered
// with the others of its kind in a batch.
void TellFileNotice(const wxString& kind, const wxString& name, bool topWindowParent = false);

// GUI thread, when the user confirms closing: sets ClosingFlag and wakes every worker that
// is waiting for an answer, which then gets its closingAnswer at once.
void BeginClosing();

// Shared pieces of the main-window tests: the program's settings globals under a temporary
// home, a scripted answer for every modal box, the main frame on the virtual screen, and
// a conversion mode whose driver the test steers.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "ConvertMode.h"
#include "MainFrame.h"
#include "TestSupport.h"

class SelectWindowEPUB;

namespace mainwindowtest {

// Creates the settings, option and layout globals once per program, with HOME in a
// temporary folder and the staged theme; answers that home.
const testsupport::TempHome& AppGlobals();

// Answers every modal dialog without showing it: the next scripted answer (wxID_OK when
// none is left), after letting `onShow` look at (or fill in) the dialog; the answer
// wxID_NONE lets the dialog show for real. Records each message box's text, and the class
// name of every other dialog.
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }

    void Answer(int id) { m_answers.push_back(id); }
    void OnShow(std::function<void(wxDialog*)> onShow) { m_onShow = std::move(onShow); }
    const std::vector<std::string>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<int> m_answers;
    std::function<void(wxDialog*)> m_onShow;
    std::vector<std::string> m_shown;
};

// Whether a thread of this process is blocked (sleeping, not running).
bool ThreadBlocked(int threadId);

// A shown main frame per test, the run globals back at rest before and after.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    SelectWindowEPUB* List() const;
    wxWindow* Panel(int id) const;
    // A file of `bytes` in the test's folder; answers its path.
    std::string MakeFile(const std::string& name, const std::string& bytes = "some text\n");
    // Adds paths through the list's own entry point.
    void Add(const std::vector<std::string>& paths);
    // The list's paths, row by row.
    std::vector<std::string> Paths() const;
    // A click with the real pointer at a point of a window (client coordinates), or in its
    // middle; answers once the click and what it set off have been handled.
    void ClickAt(wxWindow* window, const wxPoint& point);
    void Click(wxWindow* window);
    // Has the next folder dialog show for real and choose `folder` (the file system's bytes
    // of its path) as a person does; the caller opens it, then drops the script with
    // m_dialogs.OnShow(nullptr).
    void ChooseInNextFolderDialog(const std::string& folder);
    // Add Folder from the list's command, the folder chosen in the real folder dialog; the
    // scan's result arrives later, through the event loop.
    void AddFolder(const std::string& folder);
    // Runs the event loop until no folder scan or drop is being listed any more and what
    // they handed over has been handled.
    static void WaitForScans();
    // The message boxes shown, the file and folder dialogs left out.
    std::vector<std::string> Messages() const;

    testsupport::TempDir m_dir;
    MainFrameFOLIONIX* m_frame = nullptr;
    wxWeakRef<MainFrameFOLIONIX> m_frameRef;
    DialogScript m_dialogs;
    wxUIActionSimulator m_sim;
};

// A conversion run through the window as a person makes it: files dropped on the list,
// buttons clicked with the mouse, Start pressed and the run waited for; the log lines
// written since the test began.
class RunThroughWindowTest : public MainFrameTest {
protected:
    void SetUp() override;

    void Drop(const std::vector<std::string>& paths);
    void PressStartAndWait();
    std::string NewLog() const;
    static int Count(const std::string& text, const std::string& what);
    bool ShowsDone(int row) const;

    size_t m_logBefore = 0;
};

// A conversion mode like the text mode whose driver blocks until the test lets it go, so
// that a test can act while a run lives.
struct FakeRun {
    static std::atomic<bool> entered;      // the driver has started
    static std::atomic<bool> release;      // let the driver end
    static std::atomic<int> answer;        // what the driver's question got (ask mode)
    static std::atomic<bool> ask;          // the driver asks a question before it waits
    static std::atomic<int> workerThread;  // the system thread id of the driver's thread
    static void Reset();
    static const ConvertModeInfo& Mode();
};

}  // namespace mainwindowtest

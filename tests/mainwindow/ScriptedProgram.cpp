// The real program with a scripted user: the program's own start-up builds the main window
// from the install folder this binary sits in; the script then works the window as a person
// would and prints what it saw, one fact a line, for the end-to-end test to check.
//
// Usage: mainwindow_scripted <folder>. The folder holds a.txt, b.txt, c.txt, b.pdf and
// long.txt, a text long enough to be still converting when the window is closed.
//
// mainwindow_scripted add|drop <folder> <record>: adds the folder of texts by Add Folder (in
// the real folder dialog) or by a drop, waits until the listing shim records that the folder
// is being read (its record file), checks that the window answers meanwhile, and closes the
// window while the folder is still being listed.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

// Every dialog expectation that is not met is a failure of the script, not an assertion box.
class ScriptHook;
#define wxTEST_DIALOG_HOOK_CLASS ScriptHook
#include <wx/testing.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DnDFile.h"
#include "FileAdder.h"
#include "FolionixRadioBar.h"
#include "GuiTestSupport.h"
#include "MainApp.h"
#include "MainFrame.h"
#include "NyButton.h"
#include "NyGridCellRenderer.h"
#include "PuGrid.h"
#include "SelectWindowEPUB.h"
#include "StatusCell.h"
#include "TaskGroup.h"
#include "TestSupport.h"
#include "WindowIds.h"

namespace {

bool g_failed = false;

void Fact(const wxString& line)
{
    std::printf("%s\n", line.utf8_str().data());
    std::fflush(stdout);
}

void Fail(const wxString& why)
{
    g_failed = true;
    Fact("FAIL " + why);
}

}  // namespace

class ScriptHook : public wxTestingModalHook {
public:
    ScriptHook(const char* file, int line, const char* func) : wxTestingModalHook(file, line, func) {}

protected:
    void ReportFailure(const wxString& message) override { Fail(message); }
};

namespace {

// The merged-name question: answered with a name typed into it.
class NameAnswer : public wxExpectModalBase<wxTextEntryDialog, NameAnswer> {
public:
    explicit NameAnswer(const wxString& name) : m_name(name) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        Fact("name question offers \"" + dialog->GetValue() + "\"");
        dialog->SetValue(m_name);
        return wxID_OK;
    }

private:
    wxString m_name;
};

// A message box whose text is printed before it is answered.
class BoxAnswer : public wxExpectModalBase<wxMessageDialog, BoxAnswer> {
public:
    explicit BoxAnswer(int answer) : m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override
    {
        Fact("box \"" + box->GetMessage() + "\"");
        return m_answer;
    }

private:
    int m_answer;
};

class Script {
public:
    explicit Script(const wxString& folder) : m_folder(folder) {}

    void Run()
    {
        m_frame = dynamic_cast<MainFrameFOLIONIX*>(wxTheApp->GetTopWindow());
        if (!m_frame) {
            Fail("no main frame");
            return;
        }
        Fact(wxString::Format("frame %s %d", m_frame->GetClassInfo()->GetClassName(), m_frame->GetId()));
        m_list = dynamic_cast<SelectWindowEPUB*>(m_frame->FindWindow(ID_FILE_LIST));
        auto* bar = dynamic_cast<FolionixRadioBar*>(m_frame->FindWindow(ID_MODE_BAR));
        if (!m_list || !bar) {
            Fail("no file list or mode bar");
            return;
        }
        m_frame->Bind(EVT_CONVERT_FINISHED, [this](wxCommandEvent& event) {
            ++m_finished;
            if (!m_frame->IsShown())
                Fact("finished while hidden");
            event.Skip();
        });
        testsupport::WaitForPaint(m_frame);

        // Three text files, merged into one PDF.
        Drop({"a.txt", "b.txt", "c.txt"});
        PrintRows();
        wxTEST_DIALOG(StartAndWait(), NameAnswer("together"));
        PrintRows();

        // Another mode with rows in the list: asked first; Cancel keeps the rows, OK empties.
        wxTEST_DIALOG(Click(bar->GetButton(MODE_IMAGE)), BoxAnswer(wxID_CANCEL));
        PrintMode();
        wxTEST_DIALOG(Click(bar->GetButton(MODE_IMAGE)), BoxAnswer(wxID_OK));
        PrintMode();
        {
            ScriptHook none(__FILE__, __LINE__, "back to text mode");
            Click(bar->GetButton(MODE_TEXT));
            none.CheckUnmetExpectations();
        }
        PrintMode();

        // One PDF per file; b.pdf exists and is kept.
        Click(m_frame->FindWindow(ID_MERGE_BOX));
        Fact(wxString::Format("merge %d", MergeFlag ? 1 : 0));
        Drop({"a.txt", "b.txt"});
        wxTEST_DIALOG(StartAndWait(), BoxAnswer(wxID_NO));
        PrintRows();

        // Closing while a long file converts: asked, hidden at once, and the program ends
        // only once the worker has.
        wxTEST_DIALOG(Click(bar->GetButton(MODE_IMAGE)), BoxAnswer(wxID_OK));
        Click(bar->GetButton(MODE_TEXT));
        // Back in text mode merging is on again.
        Click(m_frame->FindWindow(ID_MERGE_BOX));
        Fact(wxString::Format("merge %d", MergeFlag ? 1 : 0));
        Drop({"long.txt"});
        PrintRows();
        // Closed once the long file's row has started: the worker is past its last look at
        // the closing flag before that file.
        testsupport::EventCounter rowsStarted(m_list->GetEventHandler(), EVT_ROW_STARTED);
        Click(m_frame->FindWindow(ID_START_BUTTON));
        if (!rowsStarted.WaitFor(1, 20000))
            Fail("the long run did not start");
        wxTEST_DIALOG(m_frame->Close(), BoxAnswer(wxID_OK));
        Fact(wxString::Format("closing shown %d worker idle %d", m_frame->IsShown() ? 1 : 0, WorkerIdle.load()));
    }

private:
    void Drop(std::initializer_list<const char*> names)
    {
        wxArrayString paths;
        for (const char* name : names)
            paths.Add(m_folder + "/" + name);
        auto* target = dynamic_cast<DnDFile*>(m_list->GetDropTarget());
        if (!target) {
            Fail("the list takes no drop");
            return;
        }
        target->OnDropFiles(20, 20, paths);
        // The names are looked at on a worker; its result comes through the event loop.
        if (!testsupport::PumpUntil([] { return FileAdder::ScanWorkers().Count() == 0; }, 10000))
            Fail("the drop was not taken");
        testsupport::Settle();
    }

    void Click(wxWindow* window)
    {
        if (!window) {
            Fail("nothing to click");
            return;
        }
        m_frame->Raise();
        testsupport::Settle();
        testsupport::MoveMouse(m_sim,
                               window->ClientToScreen(wxPoint(window->GetSize().x / 2, window->GetSize().y / 2)));
        testsupport::ClickLeft(m_sim);
    }

    // Presses Start and waits for the run's finished event.
    void StartAndWait()
    {
        const int before = m_finished;
        Click(m_frame->FindWindow(ID_START_BUTTON));
        if (!testsupport::PumpUntil([&] { return m_finished > before; }, 60000))
            Fail("no finished event");
        testsupport::Settle();
        Fact(wxString::Format("finished run state %d", RunState.load()));
    }

    bool ShowsDone(int row) { return mainwindowtest::StatusCellShowsDone(m_list->GetGrid(), row); }

    void PrintRows()
    {
        Fact(wxString::Format("rows %d", m_list->GetRowCount()));
        for (int row = 0; row < m_list->GetRowCount(); ++row)
            Fact(wxString::Format("row %d %s cell \"%s\" %s", row, m_list->GetCellValue(row, COLUMN_FILE_NAME),
                                  m_list->GetCellValue(row, COLUMN_STATUS), ShowsDone(row) ? "done" : "not done"));
    }

    void PrintMode()
    {
        Fact(wxString::Format("mode %d rows %d merge %d", ConvertMode::GetModeId(), m_list->GetRowCount(),
                              MergeFlag ? 1 : 0));
    }

    wxString m_folder;
    MainFrameFOLIONIX* m_frame = nullptr;
    SelectWindowEPUB* m_list = nullptr;
    int m_finished = 0;
    wxUIActionSimulator m_sim;
};

// Every dialog: the folder dialog chooses the folder as a person does (it shows for real);
// any other is printed and answered OK without showing.
class FolderChoice : public wxModalDialogHook {
public:
    explicit FolderChoice(const wxString& folder) : m_folder(folder) { Register(); }
    ~FolderChoice() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* chooser = dynamic_cast<wxDirDialog*>(dialog);
        if (!chooser) {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            Fact("box \"" + (box ? box->GetMessage() : dialog->GetTitle()) + "\"");
            return wxID_OK;
        }
        chooser->SetPath(m_folder);
        wxTheApp->CallAfter([chooser] { chooser->GTKOnAccept(); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_folder;
};

// Closes the window while a folder added by `route` ("add" or "drop") is being listed.
class ClosingScript {
public:
    ClosingScript(const wxString& route, const wxString& folder, const wxString& record)
        : m_route(route), m_folder(folder), m_record(record.utf8_string())
    {
    }

    void Run()
    {
        auto* frame = dynamic_cast<MainFrameFOLIONIX*>(wxTheApp->GetTopWindow());
        auto* list = frame ? dynamic_cast<SelectWindowEPUB*>(frame->FindWindow(ID_FILE_LIST)) : nullptr;
        if (!list) {
            Fail("no file list");
            return;
        }
        testsupport::WaitForPaint(frame);
        list->Bind(EVT_ADD_FILES, [](AddFilesEvent& event) {
            Fact(wxString::Format("files handed over %d", static_cast<int>(event.GetPaths().size())));
            event.Skip();
        });
        m_choice = std::make_unique<FolderChoice>(m_folder);
        if (m_route == "add") {
            wxCommandEvent command(wxEVT_MENU, ID_ADD_FOLDER);
            list->GetEventHandler()->ProcessEvent(command);
        } else if (auto* target = dynamic_cast<DnDFile*>(list->GetDropTarget())) {
            target->OnDropFiles(20, 20, wxArrayString(1, &m_folder));
        }
        // The worker has begun to read the folder (or is stuck opening it).
        if (!testsupport::PumpUntil([this] { return !testsupport::ReadFile(m_record).empty(); }, 10000)) {
            Fail("the folder is not being listed");
            return;
        }
        // Ten turns of a 10 ms timer while the folder is still being listed.
        int ticks = 0;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
        timer.Start(10);
        testsupport::PumpUntil([&ticks] { return ticks >= 10; }, 10000);
        timer.Stop();
        Fact(wxString::Format("window answers while listed %d", FileAdder::ScanWorkers().Count() > 0 ? 1 : 0));
        Fact(wxString::Format("rows %d", list->GetRowCount()));
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        Fact(wxString::Format("closing at %lld ms", static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000));
        frame->Close();
    }

private:
    wxString m_route;
    wxString m_folder;
    std::string m_record;
    std::unique_ptr<FolderChoice> m_choice;
};

class ScriptedApp : public MainApp {
public:
    // The last step of wxWidgets' own teardown, which a program that ends at its exit bound
    // never takes.
    ~ScriptedApp() override { Fact("application torn down"); }

    bool OnInit() override
    {
        if (argc < 2 || !MainApp::OnInit())
            return false;
        if (argc == 4) {
            m_closing = std::make_unique<ClosingScript>(argv[1], argv[2], argv[3]);
            CallAfter([this] {
                m_closing->Run();
                if (g_failed)
                    ExitMainLoop();
            });
            return true;
        }
        // The script lives as long as the application: the frame's handlers call into it
        // until the frame is gone.
        m_script = std::make_unique<Script>(argv[1]);
        CallAfter([this] {
            m_script->Run();
            // A script that went wrong may have left the window open: end without a user.
            if (g_failed)
                ExitMainLoop();
        });
        return true;
    }
    int OnExit() override
    {
        Fact(wxString::Format("exit worker idle %d", WorkerIdle.load()));
        return MainApp::OnExit();
    }
    int OnRun() override
    {
        const int status = MainApp::OnRun();
        return g_failed ? 1 : status;
    }

private:
    std::unique_ptr<Script> m_script;
    std::unique_ptr<ClosingScript> m_closing;
};

}  // namespace

int main(int argc, char** argv)
{
    // Warnings from the toolkit are no failure of the script; dialog expectations are.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& message) {
            std::fprintf(stderr, "wx assertion %s:%d %s %s\n", file.utf8_str().data(), line, cond.utf8_str().data(),
                         message.utf8_str().data());
        });
    wxApp::SetInstance(new ScriptedApp);
    return wxEntry(argc, argv);
}

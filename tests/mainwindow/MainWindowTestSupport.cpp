// Shared pieces of the main-window tests.
#include "MainWindowTestSupport.h"

#include <memory>

#include <sys/syscall.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>

#include "AppGlobals.h"
#include "ConvertRun.h"
#include "DnDFile.h"
#include "FileAdder.h"
#include "FileUtil.h"
#include "TaskGroup.h"
#include "GuiTestSupport.h"
#include "ProductInfo.h"
#include "PromptService.h"
#include "SelectWindowEPUB.h"
#include "StagedSettings.h"
#include "StatusCell.h"
#include "WindowIds.h"

namespace mainwindowtest {

// Reads the thread's /proc stat line and looks two characters past the last ')', since the name
// itself may hold ')' or spaces; for "1234 (worker) S 1 ..." the ')' is at 12 and index 14 is 'S'.
// It answers false when the file is missing or too short.
bool ThreadBlocked(int threadId)
{
    // The state is the field after the name in parentheses: "tid (name) S ...".
    const std::string stat = testsupport::ReadFile("/proc/self/task/" + std::to_string(threadId) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

// Builds one temporary home per process on first call and installs the staged settings into it
// just once; every later call returns the same home, which lives until the process exits.
const testsupport::TempHome& AppGlobals()
{
    static std::unique_ptr<testsupport::TempHome> home;
    if (!home) {
        home = std::make_unique<testsupport::TempHome>();
        testsupport::InstallStagedSettings();
    }
    return *home;
}

// Records each dialog in the order shown: the message text for message boxes, the class name for
// anything else. It then runs the show hook and answers with the oldest queued answer, or wxID_OK
// once the queue is empty.
int DialogScript::Enter(wxDialog* dialog)
{
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        m_shown.push_back(box->GetMessage().utf8_string());
    else
        m_shown.push_back(wxString(dialog->GetClassInfo()->GetClassName()).utf8_string());
    if (m_onShow)
        m_onShow(dialog);
    if (m_answers.empty())
        return wxID_OK;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// The shared home must exist before the frame is created. The run globals are reset so a run state
// left by an earlier test cannot lock this frame's commands.
void MainFrameTest::SetUp()
{
    AppGlobals();
    RunState = RUN_IDLE;
    ClosingFlag = false;
    MergeFlag = false;
    m_frame = new MainFrameFOLIONIX;
    m_frameRef = m_frame;
    ASSERT_TRUE(m_frame->Create(ID_MAIN_FRAME, ProductInfo::GetWindowTitle()));
    testsupport::ShowAndWait(m_frame);
}

void MainFrameTest::TearDown()
{
    // Releases any FakeStart worker first so the worker can finish and WorkerIdle can return to 1
    // before the frame is destroyed. Text mode is reinstalled so the next test does not start
    // FakeStart.
    FakeRun::release = true;
    testsupport::PumpUntil([] { return WorkerIdle == 1; }, 5000);
    if (m_frameRef) {
        m_frameRef->Destroy();
    }
    testsupport::PumpUntil([this] { return !m_frameRef; }, 5000);
    RunState = RUN_IDLE;
    ClosingFlag = false;
    ConvertMode::Install(&ConvertMode::Text());
}

SelectWindowEPUB* MainFrameTest::List() const
{
    return dynamic_cast<SelectWindowEPUB*>(m_frame->FindWindow(ID_FILE_LIST));
}

wxWindow* MainFrameTest::Panel(int id) const
{
    return m_frame->FindWindow(id);
}

std::string MainFrameTest::MakeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = m_dir / name;
    testsupport::WriteFile(path, bytes);
    return path;
}

std::vector<std::string> MainFrameTest::Paths() const
{
    std::vector<std::string> paths;
    for (int row = 0; row < List()->GetRowCount(); ++row)
        paths.push_back(List()->GetFilePath(row).utf8_string());
    return paths;
}

void MainFrameTest::Add(const std::vector<std::string>& paths)
{
    wxArrayString list;
    for (const std::string& path : paths)
        list.Add(wxString::FromUTF8(path));
    List()->AddFiles(list);
}

void RunThroughWindowTest::SetUp()
{
    MainFrameTest::SetUp();
    m_logBefore = testsupport::ReadFile(FileUtil::GetLogPath().utf8_string()).size();
}

// Calls the drop target directly at a fixed point instead of dragging, then waits for the scan
// workers that take the dropped paths.
void RunThroughWindowTest::Drop(const std::vector<std::string>& paths)
{
    wxArrayString names;
    for (const std::string& path : paths)
        names.Add(wxString::FromUTF8(path));
    auto* target = dynamic_cast<DnDFile*>(List()->GetDropTarget());
    ASSERT_NE(nullptr, target);
    target->OnDropFiles(10, 10, names);
    WaitForScans();
}

void MainFrameTest::ClickAt(wxWindow* window, const wxPoint& point)
{
    m_frame->Raise();
    testsupport::Settle();
    testsupport::MoveMouse(m_sim, window->ClientToScreen(point));
    testsupport::ClickLeft(m_sim);
}

void MainFrameTest::Click(wxWindow* window)
{
    ClickAt(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
}

// The hook acts only on a wxDirDialog, setting its path and accepting through CallAfter, so the
// accept runs once the dialog's own loop is going. Other dialogs pass through untouched.
void MainFrameTest::ChooseInNextFolderDialog(const std::string& folder)
{
    m_dialogs.OnShow([folder](wxDialog* dialog) {
        auto* chooser = dynamic_cast<wxDirDialog*>(dialog);
        if (!chooser)
            return;
        chooser->SetPath(wxString(folder.c_str(), *wxConvFileName));
        wxTheApp->CallAfter([chooser] { chooser->GTKOnAccept(); });
    });
    m_dialogs.Answer(wxID_NONE);
}

void MainFrameTest::AddFolder(const std::string& folder)
{
    ChooseInNextFolderDialog(folder);
    wxCommandEvent command(wxEVT_MENU, ID_ADD_FOLDER);
    List()->GetEventHandler()->ProcessEvent(command);
    // The hook is cleared once the command returns, so a later folder dialog is not answered by
    // accident.
    m_dialogs.OnShow(nullptr);
}

void MainFrameTest::WaitForScans()
{
    EXPECT_TRUE(testsupport::PumpUntil([] { return FileAdder::ScanWorkers().Count() == 0; }, 10000));
    // Settle lets events queued by the finished scans reach the list.
    testsupport::Settle();
}

// Leaves out the file and folder chooser class names, keeping message texts and the names of any
// other dialog classes.
std::vector<std::string> MainFrameTest::Messages() const
{
    std::vector<std::string> messages;
    for (const std::string& shown : m_dialogs.Shown())
        if (shown != "wxDirDialog" && shown != "wxFileDialog")
            messages.push_back(shown);
    return messages;
}

void RunThroughWindowTest::PressStartAndWait()
{
    // Both waits are needed: RunState can reach finished before the list leaves its busy state.
    Click(Panel(ID_START_BUTTON));
    ASSERT_TRUE(testsupport::PumpUntil([] { return RunState == RUN_FINISHED; }, 20000));
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }, 5000));
}

std::string RunThroughWindowTest::NewLog() const
{
    // Returns only the log text written since SetUp. substr throws if the log has become shorter
    // than the size recorded then.
    return testsupport::ReadFile(FileUtil::GetLogPath().utf8_string()).substr(m_logBefore);
}

int RunThroughWindowTest::Count(const std::string& text, const std::string& what)
{
    int count = 0;
    // The search restarts one past each match, so overlaps count: "aa" in "aaa" gives 2. An empty
    // `what` matches at every position, giving size+1.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

bool RunThroughWindowTest::ShowsDone(int row) const
{
    return StatusCellShowsDone(List()->GetGrid(), row);
}

// Shared between the test thread and the fake run's worker thread, hence atomic.
std::atomic<bool> FakeRun::entered{false};
std::atomic<bool> FakeRun::release{false};
std::atomic<int> FakeRun::answer{0};
std::atomic<bool> FakeRun::ask{false};
std::atomic<int> FakeRun::workerThread{0};

void FakeRun::Reset()
{
    entered = false;
    release = false;
    answer = 0;
    ask = false;
    workerThread = 0;
}

namespace {

// Stores the worker's kernel thread id so a test can check it with ThreadBlocked. entered is set
// before Ask so a test can see the worker waiting on the prompt. The worker then blocks until
// release, or for at most 60 s.
void FakeStart(const wxArrayInt&)
{
    FakeRun::workerThread = static_cast<int>(syscall(SYS_gettid));
    if (FakeRun::ask) {
        PromptRequest request;
        request.message = "Replace it?";
        request.style = wxYES_NO | wxICON_INFORMATION;
        FakeRun::entered = true;
        FakeRun::answer = PromptService::Get().Ask(request);
    }
    FakeRun::entered = true;
    testsupport::WaitUntil([] { return FakeRun::release.load(); }, 60000);
}

}  // namespace

const ConvertModeInfo& FakeRun::Mode()
{
    // Built once as a copy of Text mode with only the start function replaced.
    static ConvertModeInfo mode = [] {
        ConvertModeInfo info = ConvertMode::Text();
        info.start = &FakeStart;
        return info;
    }();
    return mode;
}

}  // namespace mainwindowtest

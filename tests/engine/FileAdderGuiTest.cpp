// Adding files with the program's event loop running: the folder scan's result reaches the
// installed file list on the GUI thread, a result that arrives after a mode change is
// dropped, the "nothing added" box is shown on the GUI thread, and the open-file dialog's
// choice is filtered by the mode.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "FileAdder.h"
#include "GuiTestSupport.h"
#include "PromptService.h"
#include "TaskGroup.h"
#include "TaskThread.h"
#include "TestSupport.h"

namespace {

std::atomic<bool> g_scanDone{false};
void OnScanDone(void*)
{
    g_scanDone = true;
}

void StartScan(const std::string& folder)
{
    g_scanDone = false;
    auto* task = new TaskThread(new wxString(wxString::FromUTF8(folder)), &FileAdder::AddFolder, nullptr, &OnScanDone);
    ASSERT_EQ(task->Start(), wxTHREAD_NO_ERROR);
}

class AdderWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClosingFlag = false;
        ConvertMode::Install(&ConvertMode::Text());
        frame = new wxFrame(nullptr, ID_MAIN_FRAME, "convertdesk adder");
        wxTheApp->SetTopWindow(frame);
        auto* list = new wxWindow(frame, ID_FILE_LIST);
        FileAdder::InstallListFinder([list] { return list->GetEventHandler(); });
        list->Bind(EVT_ADD_FILES, [this](AddFilesEvent& event) {
            EXPECT_TRUE(wxThread::IsMain());
            EXPECT_EQ(event.GetId(), ID_FILE_LIST);
            added.push_back(event.GetPaths());
            rows.push_back(event.GetFiles().empty() ? FileRowInfo() : event.GetFiles()[0].row);
        });
        testsupport::WriteFile(dir / "a.txt", "x");
        testsupport::WriteFile(dir / "c.doc", "x");
    }
    void TearDown() override
    {
        // No scan may outlive the windows it reports to.
        EXPECT_TRUE(testsupport::PumpUntil([] { return g_scanDone.load(); }));
        testsupport::Settle();
        PromptService::Install(nullptr);
        FileAdder::InstallListFinder(nullptr);
        FileAdder::InstallFileChooser(nullptr);
        ConvertMode::Install(nullptr);
        wxTheApp->SetTopWindow(nullptr);
        testsupport::DestroyAndWait(frame);
    }

    testsupport::TempDir dir;
    wxFrame* frame = nullptr;
    std::vector<wxArrayString> added;
    // The row texts of the first file of each hand-over.
    std::vector<FileRowInfo> rows;
};

wxArrayString Paths(std::initializer_list<const char*> paths)
{
    wxArrayString list;
    for (const char* path : paths)
        list.Add(wxString::FromUTF8(path));
    return list;
}

// Files as a scan hands them over, looked up as valid files with a row.
std::vector<AddedFile> Files(std::initializer_list<const char*> paths)
{
    std::vector<AddedFile> files;
    for (const char* path : paths)
        files.push_back({wxString::FromUTF8(path), true, MakeFileRow(wxString::FromUTF8(path), 1)});
    return files;
}

}  // namespace

TEST_F(AdderWindows, ScanResultReachesTheListOnTheGuiThread)
{
    StartScan(dir.path());
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !added.empty(); }));
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], Paths({(dir / "a.txt").c_str()}));
    // Looked up on the worker: the list touches no file for its row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], wxSplit(wxString::FromUTF8((dir / "a.txt") + "|a.txt|1.0B|" + dir.path()), '|', '\0'));
}

TEST_F(AdderWindows, ScanResultAfterAModeChangeIsDropped)
{
    StartScan(dir.path());
    // The scan is over and its result waits for the GUI thread; the user switches modes.
    ASSERT_TRUE(testsupport::WaitUntil([] { return g_scanDone.load(); }));
    ConvertMode::Install(&ConvertMode::Image());
    testsupport::Settle();
    EXPECT_TRUE(added.empty());
    // In the same mode it would have been delivered.
    ConvertMode::Install(&ConvertMode::Text());
    EXPECT_TRUE(FileAdder::DeliverScanResult(MODE_TEXT, Files({"/d/a.txt"})));
    EXPECT_FALSE(FileAdder::DeliverScanResult(MODE_IMAGE, Files({"/d/a.jpg"})));
    ASSERT_EQ(added.size(), 1u);
}

TEST_F(AdderWindows, NothingFoundIsToldOnTheGuiThread)
{
    std::atomic<int> shown{0};
    std::atomic<bool> offMain{false};
    wxString message;
    GuiPromptService service([&](const PromptRequest& request) {
        offMain = offMain || !wxThread::IsMain();
        message = request.message;
        EXPECT_FALSE(request.topWindowParent);
        ++shown;
        return wxOK;
    });
    PromptService::Install(&service);
    testsupport::TempDir empty;
    StartScan(empty.path());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return shown == 1; }));
    EXPECT_FALSE(offMain);
    EXPECT_EQ(message, "No TXT files(*.txt) Added !");
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(testsupport::PumpUntil([] { return g_scanDone.load(); }));
}

TEST_F(AdderWindows, ScansStartedByTheProgramAreCountedAndStopWhenAsked)
{
    g_scanDone = true;
    const auto waitIdle = [] {
        return FileAdder::ScanWorkers().WaitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    };
    ASSERT_TRUE(FileAdder::StartFolderScan(wxString::FromUTF8(dir.path())));
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !added.empty(); }));
    EXPECT_TRUE(waitIdle());

    // The program is ending: neither files nor a message reach it, also from scans that
    // were already on their way.
    added.clear();
    int told = 0;
    GuiPromptService service([&](const PromptRequest&) { return ++told, wxOK; });
    PromptService::Install(&service);
    testsupport::TempDir empty;
    FileAdder::ScanWorkers().RequestStop();
    ASSERT_TRUE(FileAdder::StartFolderScan(wxString::FromUTF8(dir.path())));
    ASSERT_TRUE(FileAdder::StartFolderScan(wxString::FromUTF8(empty.path())));
    EXPECT_TRUE(waitIdle());
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(FileAdder::DeliverScanResult(MODE_TEXT, Files({"/d/a.txt"})));
    FileAdder::ScanWorkers().ClearStopRequest();
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(told, 0);
}

TEST_F(AdderWindows, NoFileListTakesNoScanResult)
{
    g_scanDone = true;
    FileAdder::InstallListFinder([]() -> wxEvtHandler* { return nullptr; });
    EXPECT_FALSE(FileAdder::DeliverScanResult(MODE_TEXT, Files({"/d/a.txt"})));
    FileAdder::InstallListFinder(nullptr);
    EXPECT_FALSE(FileAdder::DeliverScanResult(MODE_TEXT, Files({"/d/a.txt"})));
    EXPECT_TRUE(added.empty());
}

TEST_F(AdderWindows, OpenFileDialogChoiceIsFilteredByTheMode)
{
    g_scanDone = true;
    std::vector<wxString> told;
    GuiPromptService service([&](const PromptRequest& request) {
        told.push_back(request.message);
        return wxOK;
    });
    PromptService::Install(&service);
    wxString shownFolder, shownFilter;
    FileAdder::InstallFileChooser([&](const wxString& folder, const wxString& filter) {
        shownFolder = folder;
        shownFilter = filter;
        return Paths({"/d/a.txt", "/d/b.TXT", "/d/c.doc"});
    });
    EXPECT_EQ(FileAdder::AddFilesDialog("/d"), Paths({"/d/a.txt", "/d/b.TXT"}));
    EXPECT_EQ(shownFolder, "/d");
    // The file chooser matches case-sensitively: both cases are offered.
    EXPECT_EQ(shownFilter, "TXT files(*.txt)|*.txt;*.TXT");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], " Fail to open file  \n /d/c.doc");

    // Cancelled, or no dialog at all: nothing is added.
    FileAdder::InstallFileChooser([](const wxString&, const wxString&) { return wxArrayString(); });
    EXPECT_TRUE(FileAdder::AddFilesDialog("/d").empty());
    FileAdder::InstallFileChooser(nullptr);
    EXPECT_TRUE(FileAdder::AddFilesDialog("/d").empty());
}

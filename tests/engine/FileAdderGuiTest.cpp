// Adding files with the program's event loop running: the folder scan's result reaches the
// file list on the GUI thread, a result that arrives after a mode change is dropped, the
// "nothing added" box is shown on the GUI thread, and the open-file dialog's set-up.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/testing.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "FileAdder.h"
#include "GuiTestSupport.h"
#include "PromptService.h"
#include "TaskThread.h"
#include "TestSupport.h"

namespace {

std::atomic<bool> g_scanDone{false};
void OnScanDone(void*) { g_scanDone = true; }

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
        list->Bind(EVT_ADD_FILES, [this](wxCommandEvent& event) {
            EXPECT_TRUE(wxThread::IsMain());
            EXPECT_EQ(event.GetId(), ID_FILE_LIST);
            added.push_back(event.GetString());
        });
        testsupport::WriteFile(dir / "a.txt", "x");
        testsupport::WriteFile(dir / "c.doc", "x");
    }
    void TearDown() override
    {
        // No scan may outlive the windows it reports to.
        EXPECT_TRUE(testsupport::PumpUntil([] { return g_scanDone.load(); }));
        testsupport::PumpFor(20);
        PromptService::Install(nullptr);
        ConvertMode::Install(nullptr);
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
        testsupport::PumpFor(20);
    }

    testsupport::TempDir dir;
    wxFrame* frame = nullptr;
    std::vector<wxString> added;
};

}  // namespace

TEST_F(AdderWindows, ScanResultReachesTheListOnTheGuiThread)
{
    StartScan(dir.path());
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !added.empty(); }));
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], wxString::FromUTF8(dir / "a.txt") + "|");
}

TEST_F(AdderWindows, ScanResultAfterAModeChangeIsDropped)
{
    StartScan(dir.path());
    // The scan is over and its result waits for the GUI thread; the user switches modes.
    for (int i = 0; i < 500 && !g_scanDone; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(g_scanDone);
    ConvertMode::Install(&ConvertMode::Image());
    testsupport::PumpFor(200);
    EXPECT_TRUE(added.empty());
    // In the same mode it would have been delivered.
    ConvertMode::Install(&ConvertMode::Text());
    EXPECT_TRUE(FileAdder::DeliverScanResult(MODE_TEXT, "/d/a.txt|"));
    EXPECT_FALSE(FileAdder::DeliverScanResult(MODE_IMAGE, "/d/a.jpg|"));
    ASSERT_EQ(added.size(), 1u);
}

TEST_F(AdderWindows, NothingFoundIsToldOnTheGuiThread)
{
    std::atomic<int> shown{0};
    std::atomic<bool> offMain{false};
    wxString message;
    GuiPromptService service([&](const PromptRequest& request, wxWindow* parent) {
        offMain = offMain || !wxThread::IsMain();
        message = request.message;
        EXPECT_EQ(parent, nullptr);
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

namespace {

// Looks at the open-file dialog as the program set it up, then closes it with `answer`.
class ExpectOpenDialog : public wxExpectModalBase<wxFileDialog> {
public:
    ExpectOpenDialog(wxString folder, int answer) : m_folder(std::move(folder)), m_answer(answer) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), "Select One or More Files");
        EXPECT_EQ(dialog->GetDirectory(), m_folder);
        EXPECT_EQ(dialog->GetWildcard(), "TXT files(*.txt)|*.txt;*.TXT");
        EXPECT_TRUE(dialog->HasFlag(wxFD_OPEN));
        EXPECT_TRUE(dialog->HasFlag(wxFD_FILE_MUST_EXIST));
        EXPECT_TRUE(dialog->HasFlag(wxFD_MULTIPLE));
        EXPECT_EQ(dialog->GetParent(), wxTheApp->GetTopWindow());
        return m_answer;
    }

private:
    wxString m_folder;
    int m_answer;
};

}  // namespace

TEST_F(AdderWindows, OpenFileDialogSetUpAndCancel)
{
    g_scanDone = true;
    // A modal dialog takes only a shown window as its parent.
    frame->Show();
    const wxString folder = wxString::FromUTF8(dir.path());
    wxString result = "unchanged";
    wxTEST_DIALOG(result = FileAdder::AddFilesDialog(folder), ExpectOpenDialog(folder, wxID_CANCEL));
    EXPECT_TRUE(result.empty());
}

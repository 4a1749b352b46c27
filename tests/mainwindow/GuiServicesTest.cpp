// The GUI's side of the engine: a worker's question reaches a real message box on the GUI
// thread with the product name as caption, on the top window; the
// open-file dialog is set up for the mode; scan results find the file list by its id.
#include <chrono>
#include <future>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "FileAdder.h"
#include "GuiServices.h"
#include "GuiTestSupport.h"
#include "PromptService.h"
#include "WindowIds.h"

namespace {

using namespace std::chrono_literals;

class GuiServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClosingFlag = false;
        ConvertMode::Install(&ConvertMode::Text());
        GuiServices::Install();
        frame = new wxFrame(nullptr, ID_MAIN_FRAME, "convertdesk services");
        wxTheApp->SetTopWindow(frame);
        // A modal dialog takes only a shown window as its parent.
        frame->Show();
    }
    void TearDown() override
    {
        GuiPromptService::InstallPresenter(nullptr);
        FileAdder::InstallFileChooser(nullptr);
        FileAdder::InstallListFinder(nullptr);
        ConvertMode::Install(nullptr);
        wxTheApp->SetTopWindow(nullptr);
        testsupport::DestroyAndWait(frame);
    }

    wxFrame* frame = nullptr;
};

// Closes every message box with No, noting what it showed and on which thread.
class BoxHook : public wxModalDialogHook {
public:
    int entered = 0;
    bool offMainThread = false;
    wxString message;
    wxString caption;
    wxWindow* parent = nullptr;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++entered;
        offMainThread |= !wxThread::IsMain();
        parent = dialog->GetParent();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            message = box->GetMessage();
            caption = box->GetTitle();
        }
        return wxID_NO;
    }
    void Exit(wxDialog*) override {}
};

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

TEST_F(GuiServicesTest, WorkerQuestionShowsARealBoxOnTheGuiThread)
{
    BoxHook hook;
    hook.Register();
    PromptRequest request;
    request.message = " This file or directory /out/a.pdf already exists.\n Are you sure you want to replace it? ";
    request.style = wxYES_NO | wxICON_INFORMATION;
    request.topWindowParent = true;
    std::future<int> answer = std::async(std::launch::async, [&] { return PromptService::Get().Ask(request); });
    EXPECT_TRUE(testsupport::PumpUntil([&] { return answer.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(answer.get(), wxNO);
    hook.Unregister();
    EXPECT_EQ(hook.entered, 1);
    EXPECT_FALSE(hook.offMainThread);
    EXPECT_EQ(hook.message, request.message);
    EXPECT_EQ(hook.caption, "Brivexa Folionix");
    EXPECT_EQ(hook.parent, frame);
}

TEST_F(GuiServicesTest, OpenFileDialogSetUpAndCancel)
{
    const wxString folder = "/tmp";
    wxArrayString result;
    result.Add("unchanged");
    wxTEST_DIALOG(result = FileAdder::AddFilesDialog(folder), ExpectOpenDialog(folder, wxID_CANCEL));
    EXPECT_TRUE(result.empty());
}

TEST_F(GuiServicesTest, ScanResultsFindTheFileListByItsId)
{
    EXPECT_EQ(GuiServices::FindFileList(), nullptr);
    const std::vector<AddedFile> files = {{"/d/a.txt", true, MakeFileRow("/d/a.txt", 1)}};
    EXPECT_FALSE(FileAdder::DeliverScanResult(MODE_TEXT, files));

    auto* list = new wxWindow(frame, ID_FILE_LIST);
    wxArrayString added;
    list->Bind(EVT_ADD_FILES, [&](AddFilesEvent& event) { added = event.GetPaths(); });
    EXPECT_EQ(GuiServices::FindFileList(), list->GetEventHandler());
    EXPECT_TRUE(FileAdder::DeliverScanResult(MODE_TEXT, files));
    EXPECT_EQ(added, wxArrayString(1, wxString("/d/a.txt")));
}

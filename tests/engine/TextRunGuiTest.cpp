// A whole text run as the program starts it: the worker runs the text driver through the
// real textmill, the replace question is answered on the GUI thread, and the row and run
// events reach the windows in order.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DriverTestSupport.h"
#include "GuiTestSupport.h"
#include "PdfTools.h"
#include "PromptService.h"

namespace {

// Builds a real frame (ID_MAIN_FRAME) with a child window (ID_FILE_LIST) that records row events.
// It writes three text inputs and installs a prompt service that answers on the GUI thread. Each
// test then starts one run over rows 1, 4 and 6.
class TextRunWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunState = RUN_IDLE;
        ClosingFlag = false;
        ConvertMode::Install(&ConvertMode::Text());
        frame = new wxFrame(nullptr, ID_MAIN_FRAME, "convertdesk text run");
        // The frame is made the top window because askedOnTopWindow later checks the request's
        // topWindowParent.
        wxTheApp->SetTopWindow(frame);
        frame->Bind(EVT_CONVERT_FINISHED, [this](wxCommandEvent&) { ++finished; });
        list = new wxWindow(frame, ID_FILE_LIST);
        // Row events are stored as strings, "started <row>" and "status <row> <kind> <value>", so
        // a test can compare whole sequences.
        list->Bind(EVT_ROW_STARTED,
                   [this](wxCommandEvent& event) { events.push_back("started " + std::to_string(event.GetInt())); });
        list->Bind(EVT_ROW_STATUS, [this](GaGridCellRenderCommandEvent& event) {
            events.push_back("status " + std::to_string(event.GetRow()) + " " + std::to_string(event.GetKind()) + " " +
                             std::to_string(event.GetInt()));
        });
        // Each input holds "words of <name>", which the tests look for in the PDF text.
        for (const char* name : {"b", "e", "g"})
            testsupport::WriteFile(inDir / (std::string(name) + ".txt"), std::string("words of ") + name + "\n");
        PromptService::Install(&service);
    }
    void TearDown() override
    {
        // The worker must be idle before the globals are reset and the frame is destroyed, or its
        // events could reach a window that is gone.
        EXPECT_TRUE(testsupport::PumpUntil([] { return WorkerIdle == 1; }));
        PromptService::Install(nullptr);
        SetRunView(nullptr);
        ConvertMode::Install(nullptr);
        MergeFlag = false;
        RunState = RUN_IDLE;
        wxTheApp->SetTopWindow(nullptr);
        testsupport::DestroyAndWait(frame);
    }

    // Rows 1, 4 and 6 map to b, e and g, all written to outDir. Row events go to the list window's
    // handler and run events go to the frame's handler.
    std::shared_ptr<RunSnapshot> Snapshot(bool merge)
    {
        auto snapshot = std::make_shared<RunSnapshot>();
        const wxString out = wxString::FromUTF8(outDir.path());
        snapshot->AddRow(1, wxString::FromUTF8(inDir / "b.txt"), "b", out);
        snapshot->AddRow(4, wxString::FromUTF8(inDir / "e.txt"), "e", out);
        snapshot->AddRow(6, wxString::FromUTF8(inDir / "g.txt"), "g", out);
        snapshot->SetRunFileCount(3);
        snapshot->SetStatusColumn(5);
        snapshot->SetMode(&ConvertMode::Text());
        snapshot->SetMerge(merge);
        snapshot->SetHandlers(list->GetEventHandler(), frame->GetEventHandler(), ID_MAIN_FRAME);
        return snapshot;
    }

    void RunToTheEnd(std::shared_ptr<RunSnapshot> snapshot)
    {
        finished = 0;
        events.clear();
        ASSERT_EQ(StartConvertRun(snapshot), wxTHREAD_NO_ERROR);
        // The long timeout allows for the real textmill doing the conversion.
        ASSERT_TRUE(testsupport::PumpUntil([this] { return finished == 1 && WorkerIdle == 1; }, 20000));
        EXPECT_EQ(RunState, RUN_FINISHED);
    }

    std::string PdfText(const std::string& name) { return testsupport::PdfText(outDir / name); }

    testsupport::TempHome home;
    testsupport::TempDir inDir;
    testsupport::TempDir outDir;
    wxFrame* frame = nullptr;
    wxWindow* list = nullptr;
    int finished = 0;
    std::vector<std::string> events;
    // The user's answers to the replace question, shown on the GUI thread.
    int answer = wxNO;
    int asked = 0;
    bool askedOffMain = false;
    bool askedOnTopWindow = false;
    // Counts the questions and returns the scripted answer, which is wxNO unless a test sets it.
    // askedOffMain uses |=, so a single call off the main thread stays recorded.
    GuiPromptService service{[this](const PromptRequest& request) {
        ++asked;
        askedOffMain |= !wxThread::IsMain();
        askedOnTopWindow = request.topWindowParent;
        return answer;
    }};
};

}  // namespace

// e.pdf already exists and the answer is No. Row 4 gets no events and keeps "old". The log shows
// "Converting" e.txt with no "Finished" after it.
TEST_F(TextRunWindows, OnePdfPerFileWithTheReplaceRefused)
{
    testsupport::WriteFile(outDir / "e.pdf", "old");
    RunToTheEnd(Snapshot(false));

    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(askedOffMain);
    EXPECT_TRUE(askedOnTopWindow);
    EXPECT_NE(PdfText("b.pdf").find("words of b"), std::string::npos);
    EXPECT_NE(PdfText("g.pdf").find("words of g"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(outDir / "e.pdf"), "old");
    EXPECT_EQ(events, (std::vector<std::string>{"started 1", "status 1 1 100", "started 6", "status 6 1 100"}));
    const std::string out = outDir.path();
    EXPECT_EQ(ReadLogLines(home.path()),
              (LogLines{kSeparator, "# Output Dir  [" + out + "] [0]", "# Converting [" + inDir / "b.txt" + "] [0]",
                        "# Finished [] [0]", "# Converting [" + inDir / "e.txt" + "] [0]",
                        "# Converting [" + inDir / "g.txt" + "] [0]", "# Finished [] [0]"}));
}

// No merged.pdf exists beforehand, so no replace question is expected.
TEST_F(TextRunWindows, MergedRunWritesOnePdfAndEveryRowEndsAtFullPercent)
{
    auto snapshot = Snapshot(true);
    snapshot->SetMergedName("merged");
    RunToTheEnd(snapshot);

    EXPECT_EQ(asked, 0);
    const std::string text = PdfText("merged.pdf");
    const size_t b = text.find("words of b");
    const size_t e = text.find("words of e");
    const size_t g = text.find("words of g");
    ASSERT_NE(g, std::string::npos) << text;
    EXPECT_LT(b, e);
    EXPECT_LT(e, g);
    // Keeps the last status per row. substr(7) skips "status " and stoi stops at the next blank,
    // so "status 4 1 100" gets key 4.
    std::map<int, std::string> last;
    for (const std::string& event : events) {
        if (event.rfind("status ", 0) == 0)
            last[std::stoi(event.substr(7))] = event;
    }
    EXPECT_EQ(last, (std::map<int, std::string>{{1, "status 1 1 100"}, {4, "status 4 1 100"}, {6, "status 6 1 100"}}));
    EXPECT_EQ(ReadLogLines(home.path()).back(), "# Finished [] [0]");
}

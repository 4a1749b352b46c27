// Entry point of the GUI test programs: starts a wx application without showing a
// window, runs every test on the GUI thread, and cleans up.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

// Runs the tests from inside a running event loop, as the program's own code runs.
class RunTestsApp : public wxApp {
public:
    int result = 1;
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        // Tests open and close many frames; only the end of the tests ends the loop.
        SetExitOnFrameDelete(false);
        CallAfter([this] {
            result = RUN_ALL_TESTS();
            ExitMainLoop();
        });
        return true;
    }
    int OnRun() override
    {
        wxApp::OnRun();
        return result;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases (test discovery at build time) needs no display and no GTK.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    wxLog::SetLogLevel(wxLOG_Warning);
    auto* app = new RunTestsApp;
    wxApp::SetInstance(app);
    int rc = wxEntry(argc, argv);
    return rc;
}

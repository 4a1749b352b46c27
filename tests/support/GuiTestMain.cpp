// Entry point of the GUI test programs: starts a wx application without showing a
// window, runs every test on the GUI thread, and cleans up.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

// A failed wxASSERT (a GUI-thread-only entry reached from a worker, say) fails the test that
// hit it, with its place, instead of waiting for a click in wxWidgets' assertion box.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wxWidgets assertion \"" << condition.utf8_str().data() << "\" failed in " << function.utf8_str().data()
        << ": " << message.utf8_str().data();
}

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
    wxSetAssertHandler(&FailOnAssert);
    auto* app = new RunTestsApp;
    wxApp::SetInstance(app);
    int rc = wxEntry(argc, argv);
    return rc;
}

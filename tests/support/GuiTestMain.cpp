// Entry point of the GUI test programs: starts a wx application without showing a
// window, runs every test on the GUI thread, and cleans up.
#include "GuiTestSupport.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {


}  // namespace

namespace testsupport {

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        wxTheApp->ProcessPendingEvents();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            while (loop->Pending())
                loop->Dispatch();
        else
            wxYield();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

}  // namespace testsupport

namespace {

// Runs the tests from inside a running event loop, as the program's own code runs.
class RunTestsApp : public wxApp {
public:
    int result = 1;
    bool OnInit() override
    {
        wxInitAllImageHandlers();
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
    wxLog::SetLogLevel(wxLOG_Warning);
    auto* app = new RunTestsApp;
    wxApp::SetInstance(app);
    int rc = wxEntry(argc, argv);
    return rc;
}

// Start-up and shutdown of the program.
#include "MainApp.h"

#include <chrono>
#include <unistd.h>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include "AppGlobals.h"
#include "ConvertRun.h"
#include "DomainConfig.h"
#include "DomainInterface.h"
#include "DomainOption.h"
#include "FileAdder.h"
#include "FileUtil.h"
#include "MainFrame.h"
#include "ProductInfo.h"
#include "ScreenFit.h"
#include "PromptService.h"
#include "TaskGroup.h"
#include "UpdateCheck.h"
#include "WindowIds.h"

namespace {

// How long the exit waits for workers that were asked to stop.
constexpr std::chrono::seconds kExitWait{5};

}  // namespace

MainApp::~MainApp() = default;

bool MainApp::OnInit()
{
    FileUtil::RemoveAbandonedWork();
    TheDomainConfig = new DomainConfig(ProductInfo::GetSettingsPath());
    TheDomainOption = new DomainOption(ProductInfo::GetOptionPath());
    TheDomainOption->Load();
    TheDomainInterface = new DomainInterface(ProductInfo::GetFacePath());
    m_firstIdleDone = false;

    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();
    // Message boxes show paths and a server's texts: none may grow past the screen.
    platform::KeepDialogsOnScreen();

    const wxString title = ProductInfo::GetWindowTitle();
    wxObject* object = wxCreateDynamicObject("MainFrameFOLIONIX");
    auto* frame = wxDynamicCast(object, MainFrame);
    if (!frame) {
        delete object;
        return false;
    }
    frame->SetLanguageSwitch([this](int language) { SetLanguage(language); });
    if (!frame->Create(ID_MAIN_FRAME, title)) {
        // A frame that failed to create has no window to destroy; just free the object.
        delete frame;
        return false;
    }
    SetTopWindow(frame);
    frame->Show(true);
    Bind(wxEVT_IDLE, &MainApp::OnFirstIdle, this);
    return true;
}

void MainApp::OnFirstIdle(wxIdleEvent& event)
{
    event.Skip();
    if (m_firstIdleDone)
        return;
    m_firstIdleDone = true;
    Unbind(wxEVT_IDLE, &MainApp::OnFirstIdle, this);

    static wxString winmain = "winmain";
    UpdateCheck::Start(&winmain);
}

int MainApp::OnExit()
{
    // Workers still running have nowhere left to report: questions answer at once, folder
    // scans and the update check end as soon as they can and hand nothing over. Neither
    // should still run while the application and wxWidgets are torn down: wait for both,
    // with a bound.
    BeginClosing();
    FileAdder::ScanWorkers().RequestStop();
    UpdateCheck::Workers().RequestStop();
    const TaskGroup::Deadline deadline = std::chrono::steady_clock::now() + kExitWait;
    const bool scansEnded = FileAdder::ScanWorkers().WaitUntilIdle(deadline);
    const bool checksEnded = UpdateCheck::Workers().WaitUntilIdle(deadline);
    // No worker reads the settings objects (the update check took its own copy of the
    // address and the proxy when it started), so they go now, writing the settings back.
    delete TheDomainConfig;
    TheDomainConfig = nullptr;
    delete TheDomainOption;
    TheDomainOption = nullptr;
    if (!scansEnded || !checksEnded || WorkerIdle != 1) {
        // A worker is still inside a call that does not come back, such as the listing of
        // a mount that stopped answering. wxWidgets' teardown would pull the file-name
        // converter and the event handlers from under it: the process ends here instead,
        // with everything worth keeping written. No stream is flushed, since the worker
        // may hold its lock; the program writes each of its files whole as it goes.
        _exit(0);
    }
    return wxApp::OnExit();
}

void MainApp::SetLanguage(int language)
{
    m_locale.Init(language);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(ProductInfo::GetThemesDir());
    m_locale.AddCatalog("language");
}

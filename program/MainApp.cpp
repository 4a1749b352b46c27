// Start-up and shutdown of the program.
#include "MainApp.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include "AppGlobals.h"
#include "DomainConfig.h"
#include "DomainInterface.h"
#include "DomainOption.h"
#include "MainFrame.h"
#include "ProductInfo.h"
#include "TaskThread.h"
#include "UpdateCheck.h"
#include "WindowIds.h"

namespace {

// Update workers still running; OnExit waits for them before it deletes the settings
// objects they read.
std::atomic<int> g_updateWorkers{0};

void UpdateWorkerStarted(void*) { ++g_updateWorkers; }
void UpdateWorkerEnded(void*) { --g_updateWorkers; }

}  // namespace

MainApp::~MainApp() = default;

bool MainApp::OnInit()
{
    TheDomainConfig = new DomainConfig(ProductInfo::GetSettingsPath());
    TheDomainOption = new DomainOption(ProductInfo::GetOptionPath());
    TheDomainOption->Load();
    TheDomainInterface = new DomainInterface(ProductInfo::GetFacePath());
    m_firstIdleDone = false;

    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();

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
    auto* task = new TaskThread(&winmain, &UpdateCheck::Run, &UpdateWorkerStarted, &UpdateWorkerEnded);
    task->Start();
}

int MainApp::OnExit()
{
    // A still-running update check reads the settings objects: give it a few seconds.
    for (int waited = 0; g_updateWorkers > 0 && waited < 5000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (g_updateWorkers == 0) {
        delete TheDomainConfig;
        delete TheDomainOption;
    } else if (TheDomainConfig) {
        // The worker outlives the wait: save the settings now and leave both objects alive
        // until the process ends, so it never reads freed memory.
        TheDomainConfig->Save();
    }
    return wxApp::OnExit();
}

void MainApp::SetLanguage(int language)
{
    m_locale.Init(language);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(ProductInfo::GetThemesDir());
    m_locale.AddCatalog("language");
}

// The Start/Stop panel.
#include "StartWindow.h"

#include "AppEvents.h"
#include "ConvertJob.h"
#include "ConvertRun.h"
#include "GaBitmapButton.h"
#include "ImageUtil.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(StartWindow, NyPieceWindow);

wxBEGIN_EVENT_TABLE(StartWindow, NyPieceWindow)
    EVT_BUTTON(ID_START_BUTTON, StartWindow::OnStart)
    EVT_BUTTON(ID_STOP_BUTTON, StartWindow::OnStop)
wxEND_EVENT_TABLE()

namespace {

// Builds the theme path from the name, so "start-normal" reads image/start/start-normal.png.
wxBitmap* Theme(const char* name)
{
    return ImageUtil::CreateThemeBitmap(wxString("image/start/") + name + ".png", wxBITMAP_TYPE_PNG);
}

}  // namespace

StartWindow::StartWindow(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    Create(bitmap, parent, id, position, size);
}

bool StartWindow::Create(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    if (!NyPieceWindow::Create(parent, bitmap, id, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE, wxPanelNameStr))
        return false;
    wxBitmap* startNormal = Theme("start-normal");
    wxBitmap* startCurrent = Theme("start-current");
    wxBitmap* startPressed = Theme("start-pressed");
    wxBitmap* stopNormal = Theme("stop-normal");
    wxBitmap* stopCurrent = Theme("stop-current");
    wxBitmap* stopPressed = Theme("stop-pressed");
    // Both buttons take the size of the start-normal image; when that image did not load, both are
    // 0 x 0.
    m_buttonSize = startNormal->IsOk() ? startNormal->GetSize() : wxSize(0, 0);

    // Start and Stop sit at the same spot, (0, 0); ShowRunState keeps only one of them visible.
    m_start = new GaBitmapButton(this, ID_START_BUTTON, wxPoint(0, 0), m_buttonSize, wxBORDER_NONE);
    m_stop = new GaBitmapButton(this, ID_STOP_BUTTON, wxPoint(0, 0), m_buttonSize, wxBORDER_NONE);
    m_start->SetNormalBitmap(startNormal)->SetPressedBitmap(startPressed)->SetCurrentBitmap(startCurrent);
    m_stop->SetNormalBitmap(stopNormal)->SetPressedBitmap(stopPressed)->SetCurrentBitmap(stopCurrent);
    // The buttons' background is the panel bitmap's top-left corner, cut to the button size, so
    // each button draws over what the panel shows behind it.
    if (bitmap && bitmap->IsOk()) {
        const wxBitmap background = ImageUtil::GetSubBitmap(*bitmap, 0, 0, m_buttonSize.x, m_buttonSize.y);
        m_start->SetBackground(background);
        m_stop->SetBackground(background);
    }
    // Start shows at creation; Stop appears only once ShowRunState sees RUN_RUNNING.
    m_stop->Hide();
    return true;
}

void StartWindow::ShowRunState()
{
    // Any state other than RUN_RUNNING, a stop request included, shows Start. Stop is enabled
    // again here because OnStop disabled it.
    if (RunState == RUN_RUNNING) {
        m_stop->Enable(true);
        m_stop->Show();
        m_start->Hide();
    } else {
        m_stop->Hide();
        m_start->Show();
    }
}

void StartWindow::OnStart(wxCommandEvent&)
{
    wxWindow* top = wxGetTopLevelParent(this);
    // The file list is looked up by its id in the top-level window; without it the click does
    // nothing.
    wxWindow* list = top ? top->FindWindow(ID_FILE_LIST) : nullptr;
    if (!list)
        return;
    wxCommandEvent convertAll(EVT_CONVERT_ALL, ID_FILE_LIST);
    convertAll.SetInt(1);
    // ProcessEvent handles the event at once, so the list's handler runs before OnStart returns.
    list->GetEventHandler()->ProcessEvent(convertAll);
}

void StartWindow::OnStop(wxCommandEvent&)
{
    int running = RUN_RUNNING;
    // Only RUN_RUNNING moves to RUN_STOP_REQUESTED. A second click, or a click with no run, finds
    // another state and logs nothing.
    if (!RunState.compare_exchange_strong(running, RUN_STOP_REQUESTED))
        return;
    ConvertJob::LogStatus(kLogStop, wxString(), 0);
    // Disabled so the stop cannot be asked for twice; ShowRunState enables it again.
    m_stop->Disable();
}

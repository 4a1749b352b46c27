// The main window: building the panels from the skin and the theme layout, mode switches,
// the run lock, and a close that never leaves a conversion worker behind.
#include "MainFrame.h"

#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "CloseRequests.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DomainInterface.h"
#include "FileNames.h"
#include "FolionixRadioBar.h"
#include "GuiServices.h"
#include "ImageMode.h"
#include "ImageUtil.h"
#include "NyGridCellRenderer.h"
#include "NyMenuBar.h"
#include "NyPieceWindow.h"
#include "NyToolBar.h"
#include "OutputWindow.h"
#include "ProductInfo.h"
#include "PromptService.h"
#include "PuGrid.h"
#include "SelectWindowEPUB.h"
#include "StartWindow.h"
#include "TitleWindow.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(MainFrame, wxFrame);
wxIMPLEMENT_DYNAMIC_CLASS(MainFrameFOLIONIX, MainFrame);

wxBEGIN_EVENT_TABLE(MainFrame, VODazzleFrame)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(MainFrameFOLIONIX, MainFrame)
    EVT_COMMAND(wxID_ANY, EVT_CONVERT_FINISHED, MainFrameFOLIONIX::OnConversionFinished)
    EVT_COMMAND(wxID_ANY, EVT_CONVERT_STARTED, MainFrameFOLIONIX::OnConversionStarted)
    EVT_CLOSE(MainFrame::OnCloseWindow)
    EVT_COMMAND(MODE_TEXT, EVT_TYPE_CHANGED, MainFrameFOLIONIX::OnTextMode)
    EVT_COMMAND(MODE_IMAGE, EVT_TYPE_CHANGED, MainFrameFOLIONIX::OnImageMode)
    EVT_COMMAND(MODE_WORD, EVT_TYPE_CHANGED, MainFrameFOLIONIX::OnWordMode)
    EVT_COMMAND(MODE_MOBI, EVT_TYPE_CHANGED, MainFrameFOLIONIX::OnMobiMode)
wxEND_EVENT_TABLE()

namespace {

const char kSkinEntry[] = "image/screen1.png";

// How often a closing frame looks whether the worker has ended.
const int kCloseCheckMs = 10;
// How often a close asked during a modal dialog looks whether the dialog has gone.
const int kBlockedCloseCheckMs = 50;

// The panel's piece of the skin and its place; the panel owns the piece.
struct Piece {
    wxBitmap* bitmap;
    wxPoint position;
    wxSize size;
};

Piece CutPiece(const wxBitmap& skin, const wxString& path)
{
    const LayoutRect r = DomainInterface::SkinRect(path);
    wxBitmap* bitmap = ImageUtil::CreateSubBitmap(skin, r.x, r.y, r.width, r.height);
    return {bitmap, wxPoint(r.x, r.y), wxSize(r.width, r.height)};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// MainFrame

bool MainFrame::CreateSkinned(wxWindowID id, wxBitmap* skin, const wxString& title)
{
    SetBackgroundBitmap(skin);
    if (!VODazzleFrame::Create(nullptr, id, title, wxDefaultPosition))
        return false;
    m_blockedCloseTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &MainFrame::OnBlockedCloseTimer, this, m_blockedCloseTimer.GetId());
    platform::WatchBlockedCloseRequests(this, [this] { OnBlockedCloseRequest(); });
    return true;
}

bool MainFrame::Create(wxWindowID id, const wxString& title)
{
    return CreateSkinned(id, ImageUtil::CreateThemeBitmap(kSkinEntry, wxBITMAP_TYPE_PNG), title);
}

void MainFrame::SetLanguage(int language)
{
    if (m_languageSwitch)
        m_languageSwitch(language);
}

void MainFrame::OnCloseWindow(wxCloseEvent& event)
{
    // Already on the way out: the timer destroys the frame once the worker has ended.
    if (m_closing)
        return;
    if (RunState == RUN_RUNNING) {
        wxMessageDialog question(nullptr, _("The file is converting, do you want to exit this program?"),
                                 ProductInfo::GetAppName(), wxOK | wxCANCEL | wxICON_INFORMATION);
        if (question.ShowModal() == wxID_CANCEL) {
            if (event.CanVeto())
                event.Veto();
            return;
        }
        BeginClosing();
    }
    m_closing = true;
    if (WorkerIdle == 1) {
        Destroy();
        return;
    }
    // A worker still converts (the run goes on after Stop until the current file is done).
    // Waiting here would freeze the window, and would deadlock with a worker that waits for
    // an answer from this thread: hide at once, let the worker end, destroy afterwards.
    // The window lives on hidden, so the program does not end before the worker.
    BeginClosing();
    Hide();
    m_closeTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &MainFrame::OnCloseTimer, this, m_closeTimer.GetId());
    m_closeTimer.Start(kCloseCheckMs);
}

void MainFrame::OnCloseTimer(wxTimerEvent&)
{
    if (WorkerIdle != 1)
        return;
    m_closeTimer.Stop();
    Destroy();
}

void MainFrame::OnBlockedCloseRequest()
{
    if (m_closing || m_blockedCloseTimer.IsRunning())
        return;
    // Not from inside the toolkit's delivery of the request.
    CallAfter([] {
        if (wxWindow* update = wxWindow::FindWindowById(ID_UPDATE_DIALOG))
            update->Close();
    });
    m_blockedCloseTimer.Start(kBlockedCloseCheckMs);
}

void MainFrame::OnBlockedCloseTimer(wxTimerEvent&)
{
    if (platform::IsBlockedByModal(this))
        return;
    m_blockedCloseTimer.Stop();
    Close();
}

// ---------------------------------------------------------------------------------------
// MainFrameFOLIONIX

MainFrameFOLIONIX::MainFrameFOLIONIX() : m_pdfService(CreatePdf2Service())
{
    ImageMode::SetPdfService(m_pdfService.get());
}

// The frame is destroyed only once no worker lives, so no run still draws through it.
MainFrameFOLIONIX::~MainFrameFOLIONIX()
{
    ImageMode::ForgetPdfService(m_pdfService.get());
}

bool MainFrameFOLIONIX::Create(wxWindowID id, const wxString& title)
{
    // The engine's boxes, dialog and list lookup are this window's to show.
    GuiServices::Install();
    ConvertMode::Install(&ConvertMode::Text());
    // Without its skin the window would be a tiny placeholder: say what is wrong and stop.
    wxImage skinImage;
    if (!ImageUtil::ReadThemeImage(kSkinEntry, wxBITMAP_TYPE_PNG, skinImage)) {
        wxMessageBox(wxString::Format(_("The program's skin \"%s\" cannot be read from\n%s\n\n"
                                        "Please reinstall %s."),
                                      kSkinEntry, platform::ReadableName(ImageUtil::GetThemeArchivePath()),
                                      ProductInfo::GetAppName()),
                     ProductInfo::GetAppName(), wxOK | wxICON_ERROR);
        return false;
    }
    if (!CreateSkinned(id, ImageUtil::CreateThemeBitmap(kSkinEntry, wxBITMAP_TYPE_PNG), title))
        return false;

    // The cutting source: every panel's piece comes from it, and the root panel paints it.
    wxBitmap* skin = ImageUtil::CreateThemeBitmap(kSkinEntry, wxBITMAP_TYPE_PNG);
    const wxSize skinSize = skin->IsOk() ? skin->GetSize() : wxSize(0, 0);
    auto* root = new NyPieceWindow;
    if (!root->Create(this, skin, ID_ROOT_PANEL, wxPoint(0, 0), skinSize, wxTAB_TRAVERSAL | wxBORDER_NONE)) {
        delete skin;
        delete root;
        return true;
    }

    const long panelStyle = wxTAB_TRAVERSAL | wxBORDER_NONE;
    Piece titlePiece = CutPiece(*skin, "titlebar");
    auto* titleBar = new TitleWindow;
    if (!titleBar->Create(titlePiece.bitmap, root, ID_TITLE_BAR, titlePiece.position, titlePiece.size, wxBORDER_NONE)) {
        delete titlePiece.bitmap;
        delete titleBar;
    }
    Piece menuPiece = CutPiece(*skin, "menubar");
    m_menuBar = new NyMenuBar;
    m_menuBar->SetShowPreference(true);
    m_menuBar->Create(menuPiece.bitmap, root, ID_MENU_BAR, menuPiece.position, panelStyle);
    Piece modePiece = CutPiece(*skin, "radiobar");
    auto* modeBar = new FolionixRadioBar;
    modeBar->SetBitmap(modePiece.bitmap);
    if (!modeBar->Create(root, ID_MODE_BAR, modePiece.position, panelStyle))
        delete modeBar;

    Piece listPiece = CutPiece(*skin, "selectwidow");
    auto* list = new SelectWindowEPUB;
    if (list->Create(listPiece.bitmap, root, ID_FILE_LIST, listPiece.position, listPiece.size, panelStyle)) {
        list->SetStatusColumn(COLUMN_STATUS);
        list->ClearOutputTypes();
        list->AddOutputType("PDF");
        list->SetFileInfoCallback(&ConvertMode::MakeRow);
        list->AddColumn("File Name", 200);
        list->AddColumn("Size", 111);
        list->AddColumn("Output Type", 111);
        list->AddColumn("Output Name", 160);
        list->AddColumn("Status", 168);
    } else {
        delete listPiece.bitmap;
        delete list;
    }

    // In the main window the buttons start at the bar's corner and touch each other.
    Piece toolPiece = CutPiece(*skin, "toolbar");
    auto* toolBar = new NyToolBar;
    toolBar->SetMargins(0, 0);
    toolBar->SetGap(0);
    toolBar->SetBitmap(toolPiece.bitmap);
    if (!toolBar->Create(toolPiece.bitmap, root, ID_TOOL_BAR, toolPiece.position, toolPiece.size, panelStyle))
        delete toolBar;  // deletes its piece
    Piece outputPiece = CutPiece(*skin, "outputwindow");
    auto* output = new OutputWindow;
    if (output->Create(outputPiece.bitmap, root, ID_OUTPUT_PANEL, outputPiece.position, outputPiece.size)) {
        output->ShowMergeOption();
        output->SetMerge(true);
    } else {
        delete outputPiece.bitmap;
        delete output;
    }

    Piece startPiece = CutPiece(*skin, "startwinow");
    auto* start = new StartWindow;
    if (!start->Create(startPiece.bitmap, root, ID_START_PANEL, startPiece.position, startPiece.size)) {
        delete startPiece.bitmap;
        delete start;
    }

    Fit();
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    return true;
}

SelectWindowEPUB* MainFrameFOLIONIX::GetList() const
{
    return wxDynamicCast(FindWindow(ID_FILE_LIST), SelectWindowEPUB);
}

OutputWindow* MainFrameFOLIONIX::GetOutput() const
{
    return wxDynamicCast(FindWindow(ID_OUTPUT_PANEL), OutputWindow);
}

wxString MainFrameFOLIONIX::SetOutputTypes()
{
    const wxString type = "PDF";
    if (SelectWindowEPUB* list = GetList()) {
        list->ClearOutputTypes();
        list->AddOutputType(type);
        list->SetColumnLabel(COLUMN_OUTPUT_TYPE, "Output Type");
    }
    return type;
}

void MainFrameFOLIONIX::ResetRows()
{
    SelectWindowEPUB* list = GetList();
    if (!list || !list->GetGrid())
        return;
    PuGrid* grid = list->GetGrid();
    // The list's output-type column offers the new choices already (SetOutputTypes).
    const wxArrayString choices = list->GetOutputTypes();
    const wxString first = choices.empty() ? wxString() : choices[0];
    for (int row = 0; row < list->GetRowCount(); ++row) {
        grid->SetCellValue(row, COLUMN_OUTPUT_TYPE, first);
        if (auto* renderer = dynamic_cast<NyGridCellRenderer*>(grid->GetRenderer(row, COLUMN_STATUS))) {
            renderer->m_percent = 0;
            renderer->SetLabel(wxString());
        }
        grid->SetCellValue(row, COLUMN_STATUS, "Not Converted");
    }
    grid->ForceRefresh();
}

void MainFrameFOLIONIX::SwitchMode(int modeId)
{
    const ConvertModeInfo* mode = ConvertMode::ForId(modeId);
    SelectWindowEPUB* list = GetList();
    // The rows and the mode belong to a run while it lives.
    if (!mode || (list && list->IsBusy()))
        return;
    SetOutputTypes();
    if (m_menuBar)
        m_menuBar->EnablePreference(modeId != MODE_MOBI);
    ConvertMode::Install(mode);
    ResetRows();
    if (OutputWindow* output = GetOutput()) {
        if (modeId == MODE_MOBI)
            output->HideMergeOption();
        else
            output->ShowMergeOption();
        output->SetMerge(modeId != MODE_MOBI);
    }
}

void MainFrameFOLIONIX::OnTextMode(wxCommandEvent&)
{
    SwitchMode(MODE_TEXT);
}

void MainFrameFOLIONIX::OnImageMode(wxCommandEvent&)
{
    SwitchMode(MODE_IMAGE);
}

void MainFrameFOLIONIX::OnWordMode(wxCommandEvent&)
{
    SwitchMode(MODE_WORD);
}

void MainFrameFOLIONIX::OnMobiMode(wxCommandEvent&)
{
    SwitchMode(MODE_MOBI);
}

void MainFrameFOLIONIX::OnConversionStarted(wxCommandEvent&)
{
    if (auto* modeBar = wxDynamicCast(FindWindow(ID_MODE_BAR), FolionixRadioBar))
        modeBar->DisableButtons();
    if (auto* start = wxDynamicCast(FindWindow(ID_START_PANEL), StartWindow))
        start->ShowRunState();
    if (auto* toolBar = dynamic_cast<NyToolBar*>(FindWindow(ID_TOOL_BAR)))
        toolBar->DisableButtons();
    if (m_menuBar)
        m_menuBar->EnableCommands(false);
    if (OutputWindow* output = GetOutput())
        output->DisableControls();
    if (SelectWindowEPUB* list = GetList())
        list->SetBusy();
}

void MainFrameFOLIONIX::OnConversionFinished(wxCommandEvent&)
{
    if (auto* modeBar = wxDynamicCast(FindWindow(ID_MODE_BAR), FolionixRadioBar))
        modeBar->EnableButtons();
    if (auto* start = wxDynamicCast(FindWindow(ID_START_PANEL), StartWindow))
        start->ShowRunStateAfterRun();
    if (auto* toolBar = dynamic_cast<NyToolBar*>(FindWindow(ID_TOOL_BAR)))
        toolBar->EnableButtons();
    if (m_menuBar)
        m_menuBar->EnableCommands(true);
    if (OutputWindow* output = GetOutput())
        output->EnableAllControls();
    if (SelectWindowEPUB* list = GetList())
        list->EndBusy();
}

// The file list panel and the drawing of its status cells.
#include "SelectWindow.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/valtext.h>

#include "AppEvents.h"
#include "DomainProduct.h"
#include "FileType.h"
#include "NyGridCellRenderer.h"
#include "ProductInfo.h"
#include "PuGrid.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(SelectWindow, NyPieceWindow);

wxBEGIN_EVENT_TABLE(SelectWindow, NyPieceWindow)
    EVT_GA_GRID_CELL_RENDER(wxID_ANY, SelectWindow::OnRenderStatusEvent)
    EVT_COMMAND(wxID_ANY, EVT_ROW_STARTED, SelectWindow::OnRowStartedEvent)
wxEND_EVENT_TABLE()

namespace {

// Characters a file name cannot hold here or on the systems the files go to.
const char kNameExcludes[] = "\\/|:*?\"<>";

const wxColour kConvertingColour(255, 255, 255);
const wxColour kProgressColour(252, 156, 0);

wxTextCtrl* FindTextCtrl(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        // Not wxDynamicCast: it first static_casts its argument to the class asked for,
        // undefined for a child of another class.
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            return text;
        if (wxTextCtrl* text = FindTextCtrl(child))
            return text;
    }
    return nullptr;
}

}  // namespace

bool SelectWindow::Create(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position,
                          const wxSize& size, long style)
{
    SetBitmap(bitmap);
    if (!NyPieceWindow::Create(parent, bitmap, id, position, size, style, wxPanelNameStr)) {
        // The caller still owns the bitmap of a panel that does not exist.
        m_bitmap = nullptr;
        return false;
    }
    m_statusColumn = 0;
    m_busy = false;
    return true;
}

void SelectWindow::AddFiles(const wxArrayString&) {}

void SelectWindow::AddLookedUpFiles(std::vector<AddedFile>) {}

int SelectWindow::GetRowCount() const
{
    return 0;
}

wxString SelectWindow::GetFilePath(int) const
{
    return wxString();
}

int SelectWindow::GetSelectedRows(wxArrayInt&) const
{
    return 0;
}

wxString SelectWindow::GetCellValue(int, int) const
{
    return wxString();
}

int SelectWindow::GetRunFileCount() const
{
    return 0;
}

void SelectWindow::OnRowStarted(wxCommandEvent& event)
{
    const int row = event.GetInt();
    if (!m_grid || row < 0 || row >= m_grid->GetNumberRows() || m_statusColumn >= m_grid->GetNumberCols())
        return;
    // The cell's own text would show through under the bar.
    m_grid->SetCellValue(row, m_statusColumn, " ");
    GaGridCellRenderCommandEvent status(EVT_ROW_STATUS, GetId());
    status.SetRow(row);
    status.SetColumn(m_statusColumn);
    status.SetKind(STATUS_CONVERTING);
    OnRenderStatus(status);
}

void SelectWindow::OnRenderStatus(GaGridCellRenderCommandEvent& event)
{
    const int row = event.GetRow();
    const int column = event.GetColumn();
    // A row deleted or moved away since the worker queued the event has nothing to draw.
    if (!m_grid || row < 0 || column < 0 || row >= m_grid->GetNumberRows() || column >= m_grid->GetNumberCols())
        return;
    auto* renderer = dynamic_cast<NyGridCellRenderer*>(m_grid->GetRenderer(row, column));
    if (!renderer)
        return;
    switch (event.GetKind()) {
    case STATUS_PERCENT:
        renderer->SetColour(kProgressColour);
        renderer->m_percent = event.GetInt();
        renderer->SetLabel(wxString::Format("%d", event.GetInt()) + "%");
        break;
    case STATUS_STOPPED:
        renderer->SetColour(kProgressColour);
        renderer->SetLabel("Stop");
        break;
    case STATUS_FAILED: renderer->SetLabel("Failed"); break;
    case STATUS_CONVERTING:
        renderer->SetColour(kConvertingColour);
        renderer->SetLabel(_("Converting..."));
        break;
    default: break;
    }
    m_grid->RefreshCell(row, column);
}

bool SelectWindow::AskMergedName()
{
    wxArrayInt selected;
    const int row = GetSelectedRows(selected) > 0 ? selected[0] : 0;
    const wxString defaultName = GetCellValue(row, COLUMN_FILE_NAME).BeforeLast('.');

    wxTextEntryDialog dialog(nullptr, "Please enter an output file name in the text box:\n", ProductInfo::GetAppName(),
                             defaultName, wxOK | wxCANCEL | wxCENTRE);
    wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
    validator.SetCharExcludes(kNameExcludes);
    dialog.SetTextValidator(validator);
    dialog.Bind(
        wxEVT_BUTTON, [&dialog](wxCommandEvent& event) { OnMergedNameOk(dialog, event); }, wxID_OK);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxString name = dialog.GetValue();
    m_mergedName = name.Trim(false);
    return true;
}

void SelectWindow::OnMergedNameOk(wxTextEntryDialog& dialog, wxCommandEvent&)
{
    wxTextCtrl* entry = FindTextCtrl(&dialog);
    wxString text = entry ? entry->GetValue() : dialog.GetValue();
    text.Trim(true);
    // The validator keeps these characters from being typed, not from being pasted; a "/"
    // would put the merged PDF into another folder. The run takes the name without its
    // leading blanks too.
    if (!FileType::IsTypedOutputName(wxString(text).Trim(false), DomainProduct::GetOutputExt())) {
        wxMessageBox("Invalid file name!", ProductInfo::GetAppName(), wxOK | wxICON_INFORMATION);
        return;
    }
    dialog.SetValue(text);
    dialog.EndModal(wxID_OK);
}

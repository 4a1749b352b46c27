// The main window's file list: rows, paths, adding files and starting a run.
#include "SelectWindowEPUB.h"

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "ConvertJob.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DnDFile.h"
#include "DomainConfig.h"
#include "FileUtil.h"
#include "NyGridCellRenderer.h"
#include "OutputWindow.h"
#include "ProductInfo.h"
#include "PuGrid.h"
#include "RunView.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(SelectWindowEPUB, SelectWindow);

wxBEGIN_EVENT_TABLE(SelectWindowEPUB, SelectWindow)
    EVT_COMMAND(wxID_ANY, EVT_ADD_FILES, SelectWindowEPUB::OnAddFilesEvent)
    EVT_COMMAND(wxID_ANY, EVT_CONVERT_ALL, SelectWindowEPUB::OnConvertAll)
    EVT_GRID_SELECT_CELL(SelectWindowEPUB::OnSelectCell)
    EVT_GRID_CELL_CHANGING(SelectWindowEPUB::OnCellChanging)
    EVT_GRID_EDITOR_SHOWN(SelectWindowEPUB::OnEditorShown)
wxEND_EVENT_TABLE()

namespace {

constexpr int kRowHeight = 28;

const wxColour kLabelColour(232, 232, 232);

void Refuse(const wxString& message, wxWindow* parent)
{
    wxMessageBox(message, ProductInfo::GetAppName(), wxOK | wxICON_INFORMATION, parent);
}

}  // namespace

SelectWindowEPUB::~SelectWindowEPUB() = default;

bool SelectWindowEPUB::Create(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position,
                              const wxSize& size, long style)
{
    if (!SelectWindow::Create(bitmap, parent, id, position, size, style))
        return false;
    m_runFileCount = -1;
    SetDropTarget(new DnDFile(this));
    m_grid = new PuGrid(this, ID_FILE_GRID, wxPoint(0, 0), size, wxWANTS_CHARS, wxGridNameStr);
    SetupGrid();
    // wxGrid hands its target on to the window its cells lie on.
    m_grid->SetDropTarget(new DnDFile(m_grid));
    return true;
}

void SelectWindowEPUB::SetupGrid()
{
    m_grid->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
    m_grid->SetColLabelSize(20);
    m_grid->SetRowLabelSize(20);
    m_grid->SetDefaultCellFont(m_grid->GetLabelFont());
    m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
    m_grid->HideCellEditControl();
    m_grid->SetLabelBackgroundColour(kLabelColour);
    m_grid->EnableEditing(true);
    m_grid->SetCellHighlightPenWidth(0);
    m_grid->SetGridLineColour(kLabelColour);
    m_grid->EnableDragGridSize(false);
    m_grid->GetGridWindow()->Bind(wxEVT_KEY_DOWN, &SelectWindowEPUB::OnGridKeyDown, this);
    m_grid->Hide();
}

int SelectWindowEPUB::GetRowCount() const
{
    return m_grid ? m_grid->GetNumberRows() : 0;
}

wxString SelectWindowEPUB::GetFilePath(int row) const
{
    if (row < 0 || row >= GetRowCount() || static_cast<size_t>(row) >= m_paths.size())
        return wxString();
    return m_paths[row];
}

int SelectWindowEPUB::GetSelectedRows(wxArrayInt& rows) const
{
    rows.Clear();
    if (m_grid)
        rows = m_grid->GetAllSelectedRows();
    return static_cast<int>(rows.size());
}

wxString SelectWindowEPUB::GetCellValue(int row, int column) const
{
    if (!m_grid || !m_grid->GetTable())
        return wxString();
    if (row < 0 || column < 0 || row >= m_grid->GetNumberRows() || column >= m_grid->GetNumberCols())
        return wxString();
    return m_grid->GetTable()->GetValue(row, column);
}

wxString SelectWindowEPUB::AddColumn(const wxString& label, int width)
{
    m_columnLabels.push_back(label);
    const int column = m_grid->GetNumberCols();
    m_grid->InsertCols(column, 1);
    m_grid->SetColLabelValue(column, label);
    m_grid->SetColSize(column, width);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    return label;
}

void SelectWindowEPUB::SetColumnLabel(int column, const wxString& label)
{
    if (column < 0 || column >= m_grid->GetNumberCols())
        return;
    m_grid->SetColLabelValue(column, label);
    if (static_cast<size_t>(column) < m_columnLabels.size())
        m_columnLabels[column] = label;
}

void SelectWindowEPUB::SetBusy()
{
    m_busy = true;
}

void SelectWindowEPUB::EndBusy()
{
    m_grid->ForceRefresh();
    m_busy = false;
}

void SelectWindowEPUB::AddFiles(const wxString& joined)
{
    wxStringTokenizer pieces(joined, "|");
    while (pieces.HasMoreTokens()) {
        const wxString path = pieces.GetNextToken();
        if (TheDomainConfig)
            TheDomainConfig->SetLastConvertDir(path.BeforeLast('/'));
        // An unreadable file (-1) has no size worth showing and could not be converted.
        if (FileUtil::GetFileSize(path) <= 0) {
            Refuse(wxString::Format(" It's not a valid file,file size is %dKB.  \n", 0) + path, this);
            continue;
        }
        const FileRowInfo info = m_fileInfo ? m_fileInfo(path) : FileRowInfo();
        if (info.size() <= FILE_ROW_SIZE)
            continue;
        m_grid->Show();
        AddRowIfNew(info);
        Refresh(true);
        Update();
    }
}

void SelectWindowEPUB::AddRowIfNew(const FileRowInfo& info)
{
    const wxString& path = info[FILE_ROW_PATH];
    for (int row = 0; row < GetRowCount(); ++row) {
        if (GetFilePath(row) == path) {
            Refuse(" This file already exists  \n " + path, this);
            return;
        }
    }
    InsertRow(GetRowCount(), path, info[FILE_ROW_NAME], info[FILE_ROW_SIZE],
              m_outputTypes.empty() ? wxString() : m_outputTypes[0]);
}

void SelectWindowEPUB::InsertRow(int row, const wxString& path, const wxString& name, const wxString& sizeText,
                                 const wxString& outputType)
{
    m_grid->InsertRows(row, 1);
    const int columns = m_grid->GetNumberCols();
    if (columns > 0)
        m_grid->SetCellRenderer(row, columns - 1, new NyGridCellRenderer);
    m_paths.Insert(path, row);

    for (int column = 0; column < columns && column <= COLUMN_STATUS; ++column)
        m_grid->SetCellAlignment(row, column, wxALIGN_LEFT, wxALIGN_CENTRE);
    if (columns <= COLUMN_STATUS)
        return;
    m_grid->SetReadOnly(row, COLUMN_FILE_NAME);
    m_grid->SetCellValue(row, COLUMN_FILE_NAME, name);
    m_grid->SetReadOnly(row, COLUMN_SIZE);
    m_grid->SetCellValue(row, COLUMN_SIZE, sizeText);
    m_grid->SetCellEditor(row, COLUMN_OUTPUT_TYPE, new wxGridCellChoiceEditor(m_outputTypes, false));
    m_grid->SetCellSize(row, COLUMN_OUTPUT_TYPE, 1, 1);
    m_grid->SetCellValue(row, COLUMN_OUTPUT_TYPE, outputType);
    m_grid->SetRowSize(row, kRowHeight);
    m_grid->SetCellValue(row, COLUMN_OUTPUT_NAME, name.BeforeLast('.'));
    m_grid->SetCellValue(row, COLUMN_STATUS, "Not Converted");
    m_grid->SetReadOnly(row, COLUMN_STATUS);
}

void SelectWindowEPUB::RemoveRow(int row)
{
    const int count = GetRowCount();
    if (row < 0 || row >= count)
        return;
    if (count > 1)
        m_grid->SelectRow(row == count - 1 ? row - 1 : row + 1);
    if (static_cast<size_t>(row) < m_paths.size())
        m_paths.RemoveAt(row);
    m_grid->DeleteRows(row, 1);
}

void SelectWindowEPUB::RemoveAllRows()
{
    if (GetRowCount() > 0)
        m_grid->DeleteRows(0, GetRowCount(), false);
    // Stale paths beyond the rows would be harmless, but nothing should outlive its row.
    m_paths.Clear();
    m_grid->Hide();
}

std::shared_ptr<RunSnapshot> SelectWindowEPUB::MakeSnapshot() const
{
    auto snapshot = std::make_shared<RunSnapshot>();
    for (int row : m_runRows) {
        const wxString path = GetFilePath(row);
        snapshot->AddRow(row, path, GetCellValue(row, COLUMN_OUTPUT_NAME), GetOutputDir(row));
        for (int column = 0; column < m_grid->GetNumberCols(); ++column)
            if (column != COLUMN_OUTPUT_NAME)
                snapshot->SetCellValue(row, column, GetCellValue(row, column));
    }
    if (GetRowCount() > 0)
        snapshot->SetOutputDir(0, GetOutputDir(0));
    snapshot->SetMergedName(m_mergedName);
    snapshot->SetRunFileCount(m_runFileCount);
    snapshot->SetStatusColumn(m_statusColumn);
    snapshot->SetMode(ConvertMode::Current());
    snapshot->SetMerge(MergeFlag);
    wxWindow* top = wxGetTopLevelParent(const_cast<SelectWindowEPUB*>(this));
    snapshot->SetHandlers(const_cast<SelectWindowEPUB*>(this)->GetEventHandler(),
                          top ? top->GetEventHandler() : nullptr, top ? top->GetId() : 0);
    return snapshot;
}

OutputWindow* SelectWindowEPUB::GetOutputWindow() const
{
    wxWindow* top = wxGetTopLevelParent(const_cast<SelectWindowEPUB*>(this));
    return top ? wxDynamicCast(top->FindWindow(ID_OUTPUT_PANEL), OutputWindow) : nullptr;
}

wxString SelectWindowEPUB::GetOutputDir(int row) const
{
    if (OutputWindow* output = GetOutputWindow())
        return output->GetOutputDir(row);
    return GetFilePath(row).BeforeLast('/');
}

bool SelectWindowEPUB::StartRun(int count)
{
    if (count <= 0)
        return false;
    m_runFileCount = count;
    if (MergeFlag && !AskMergedName())
        return false;
    // A name still being typed belongs to its row before the rows are taken.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->DisableCellEditControl();
    if (m_runRows.size() > static_cast<size_t>(count))
        m_runRows.RemoveAt(count, m_runRows.size() - count);
    // The frame locks the panels on the started event, before the worker exists.
    return StartConvertRun(MakeSnapshot()) != wxTHREAD_RUNNING;
}

void SelectWindowEPUB::OnConvertAll(wxCommandEvent&)
{
    if (OutputWindow* output = GetOutputWindow())
        if (ConvertJob::CheckOutputDir(output->IsCustomDir(), output->GetPathText()))
            return;
    m_runRows.Clear();
    for (int row = 0; row < GetRowCount(); ++row)
        m_runRows.Add(row);
    StartRun(static_cast<int>(m_runRows.size()));
}

void SelectWindowEPUB::OnAddFilesEvent(wxCommandEvent& event)
{
    AddFiles(event.GetString());
}

void SelectWindowEPUB::OnSelectCell(wxGridEvent&)
{
    // Handled here so that it goes no further; the grid cursor still moves.
}

void SelectWindowEPUB::OnCellChanging(wxGridEvent& event)
{
    // The rows belong to the run while it lives.
    if (m_busy)
        event.Veto();
    else
        event.Skip();
}

void SelectWindowEPUB::OnEditorShown(wxGridEvent& event)
{
    if (m_busy)
        event.Veto();
    else
        event.Skip();
}

void SelectWindowEPUB::OnGridKeyDown(wxKeyEvent& event)
{
    // Keys in the grid area are the list's: none reaches the grid, and none acts while busy.
    if (m_busy)
        return;
    if (event.ControlDown() && event.GetKeyCode() == 'A')
        m_grid->SelectAll();
}

// The main window's file list: rows, paths, adding files and starting a run.
#include "SelectWindowEPUB.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "ConvertJob.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DnDFile.h"
#include "DomainConfig.h"
#include "DomainOption.h"
#include "DomainProduct.h"
#include "FileAdder.h"
#include "FileNameCellRenderer.h"
#include "FileNames.h"
#include "FileType.h"
#include "FileUtil.h"
#include "OptionChecks.h"
#include "NyGridCellRenderer.h"
#include "OutputWindow.h"
#include "ProductInfo.h"
#include "PromptService.h"
#include "PuGrid.h"
#include "RunView.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(SelectWindowEPUB, SelectWindow);

wxBEGIN_EVENT_TABLE(SelectWindowEPUB, SelectWindow)
    EVT_ADD_FILES_EVENT(wxID_ANY, SelectWindowEPUB::OnAddFilesEvent)
    EVT_MENU(ID_ADD_FILE, SelectWindowEPUB::OnAddFile)
    EVT_MENU(ID_ADD_FOLDER, SelectWindowEPUB::OnAddFolder)
    EVT_MENU(ID_DELETE_ROWS, SelectWindowEPUB::OnDelete)
    EVT_MENU(ID_CLEAR_ALL, SelectWindowEPUB::OnClearAll)
    EVT_MENU(ID_MOVE_UP, SelectWindowEPUB::OnMoveUp)
    EVT_MENU(ID_MOVE_DOWN, SelectWindowEPUB::OnMoveDown)
    EVT_MENU(ID_CONVERT_SELECTED, SelectWindowEPUB::OnConvertSelected)
    EVT_COMMAND(wxID_ANY, EVT_CONVERT_ALL, SelectWindowEPUB::OnConvertAll)
    EVT_GRID_CELL_CHANGED(SelectWindowEPUB::OnCellChanged)
    EVT_COMMAND(wxID_ANY, EVT_SELECT_ALL, SelectWindowEPUB::OnSelectAll)
    EVT_COMMAND(wxID_ANY, EVT_INVERT_SELECTION, SelectWindowEPUB::OnInvertSelection)
    EVT_GRID_SELECT_CELL(SelectWindowEPUB::OnSelectCell)
    EVT_GRID_CELL_CHANGING(SelectWindowEPUB::OnCellChanging)
    EVT_GRID_EDITOR_SHOWN(SelectWindowEPUB::OnEditorShown)
wxEND_EVENT_TABLE()

namespace {

constexpr int kRowHeight = 28;
// The longest stretch of adding rows before the window gets a turn to repaint.
constexpr long kAddSliceMs = 20;
// Above this many separate runs of rows, a deletion rebuilds the rows that stay.
constexpr size_t kMaxDeletedRuns = 8;

const wxColour kLabelColour(232, 232, 232);

// The refusals of a file being added, each followed by its path.
const char kNotValidFile[] = " It's not a valid file,file size is 0KB.  \n";
const char kListedAlready[] = " This file already exists  \n ";

void Refuse(const wxString& message, wxWindow* parent)
{
    wxMessageBox(message, ProductInfo::GetAppName(), wxOK | wxICON_INFORMATION, parent);
}

// A question that may empty something: only Cancel aborts.
bool Confirm(const wxString& message, wxWindow* parent)
{
    wxMessageDialog question(parent, message, ProductInfo::GetAppName(), wxOK | wxCANCEL | wxICON_INFORMATION);
    return question.ShowModal() != wxID_CANCEL;
}

// The runs of neighbouring rows in an ascending row list, as (first, count) pairs.
std::vector<std::pair<int, int>> RowRuns(const wxArrayInt& rows)
{
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.emplace_back(row, 1);
    }
    return runs;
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
    // Every row is this tall; a default height keeps the grid from storing one per row.
    m_grid->SetDefaultRowSize(kRowHeight, true);
    // Names whose bytes are no UTF-8 or that hold a line break are shown readably; the
    // cells keep the names themselves.
    m_grid->SetDefaultRenderer(new FileNameCellRenderer);
    m_grid->GetGridWindow()->Bind(wxEVT_KEY_DOWN, &SelectWindowEPUB::OnGridKeyDown, this);
    m_grid->GetGridWindow()->Bind(wxEVT_RIGHT_UP, &SelectWindowEPUB::OnGridRightUp, this);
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
    SetColumnAttr(column);
    return label;
}

void SelectWindowEPUB::SetColumnAttr(int column)
{
    if (column > COLUMN_STATUS)
        return;
    // Given once to the column instead of to each of its cells: adding a large folder
    // would otherwise make and look up nine attributes a row.
    auto* attr = new wxGridCellAttr;
    attr->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    if (column == COLUMN_FILE_NAME || column == COLUMN_SIZE || column == COLUMN_STATUS)
        attr->SetReadOnly();
    if (column == COLUMN_OUTPUT_TYPE) {
        m_typeEditor = new wxGridCellChoiceEditor(m_outputTypes, false);
        // The attribute holds a reference of its own.
        m_typeEditor->IncRef();
        attr->SetEditor(m_typeEditor.get());
    }
    m_grid->SetColAttr(column, attr);
}

void SelectWindowEPUB::ClearOutputTypes()
{
    m_outputTypes.Clear();
    OfferOutputTypes();
}

void SelectWindowEPUB::AddOutputType(const wxString& type)
{
    m_outputTypes.Add(type);
    OfferOutputTypes();
}

void SelectWindowEPUB::OfferOutputTypes()
{
    if (!m_typeEditor)
        return;
    m_typeEditor->SetParameters(wxJoin(m_outputTypes, ',', '\0'));
    // An editor shown once already keeps its own list.
    if (m_typeEditor->IsCreated()) {
        if (auto* combo = dynamic_cast<wxComboBox*>(m_typeEditor->GetControl())) {
            combo->Clear();
            combo->Append(m_outputTypes);
        }
    }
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

void SelectWindowEPUB::AddFiles(const wxArrayString& paths)
{
    // Each file is looked up as its turn comes, so the window repaints between the slices
    // of a long choice too.
    AddedFile file;
    AddEach(paths.size(), [this, &paths, &file](size_t i) -> AddedFile& {
        file = m_fileInfo ? m_fileInfo(paths[i]) : AddedFile{paths[i], false, FileRowInfo()};
        return file;
    });
}

void SelectWindowEPUB::AddLookedUpFiles(std::vector<AddedFile> files)
{
    AddEach(files.size(), [&files](size_t i) -> AddedFile& {
        // What the rows did not take of the file before goes now, slice by slice, rather
        // than all at once at the end.
        if (i > 0)
            files[i - 1] = AddedFile();
        return files[i];
    });
}

void SelectWindowEPUB::AddEach(size_t count, const std::function<AddedFile&(size_t)>& fileAt)
{
    // The refusals come after the rows are in, one box per kind for the whole list.
    NoticeBatch notices;
    // Rows wait here and go into the grid together: a grid change and a repaint per row
    // would freeze the window for seconds on a large folder.
    std::vector<PendingRow> pending;
    const int rowsBefore = GetRowCount();
    // Room for every path at once: growing copies every path there is, time and again.
    m_pathSet.reserve(m_pathSet.size() + count);
    m_paths.reserve(m_paths.size() + count);
    // The folder of the last whole path becomes the last input folder, refused or not.
    wxString lastWholePath;
    wxStopWatch slice;
    for (size_t i = 0; i < count; ++i) {
        // A long list goes in slice by slice, the window repainting between them.
        if (slice.Time() > kAddSliceMs && !pending.empty()) {
            FlushPendingRows(pending);
            // The grid repaints its new rows in this turn; the panel is repainted at the end.
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->YieldFor(wxEVT_CATEGORY_UI);
            slice.Start();
        }
        AddedFile& file = fileAt(i);
        // A relative path names no file the user chose: it is no folder to come back to.
        if (FileUtil::IsWholePath(file.path))
            lastWholePath = file.path;
        if (!file.valid) {
            TellFileNotice(kNotValidFile, file.path, true);
            continue;
        }
        FileRowInfo& info = file.row;
        if (info.size() <= FILE_ROW_SIZE)
            continue;
        if (!m_pathSet.insert(info[FILE_ROW_PATH]).second) {
            TellFileNotice(kListedAlready, info[FILE_ROW_PATH], true);
            continue;
        }
        // The texts are taken over, not copied.
        PendingRow& row = pending.emplace_back();
        row.path.swap(info[FILE_ROW_PATH]);
        row.name.swap(info[FILE_ROW_NAME]);
        row.sizeText.swap(info[FILE_ROW_SIZE]);
    }
    if (TheDomainConfig && !lastWholePath.empty())
        TheDomainConfig->SetLastConvertDir(lastWholePath.BeforeLast('/'));
    const bool added = !pending.empty() || rowsBefore != GetRowCount();
    FlushPendingRows(pending);
    if (added) {
        Refresh(true);
        Update();
    }
}

void SelectWindowEPUB::FlushPendingRows(std::vector<PendingRow>& pending)
{
    if (pending.empty())
        return;
    const wxString outputType = m_outputTypes.empty() ? wxString() : m_outputTypes[0];
    const int first = GetRowCount();
    m_grid->BeginBatch();
    m_grid->AppendRows(static_cast<int>(pending.size()));
    for (size_t i = 0; i < pending.size(); ++i) {
        const int row = first + static_cast<int>(i);
        m_paths.Insert(wxString(), row);
        m_paths[row].swap(pending[i].path);
        FillRow(row, pending[i].name, pending[i].sizeText, outputType);
    }
    m_grid->EndBatch();
    pending.clear();
    if (!m_grid->IsShown()) {
        m_grid->Show();
        Refresh(true);
    }
}

void SelectWindowEPUB::AddRowIfNew(const FileRowInfo& info)
{
    if (info.size() <= FILE_ROW_SIZE)
        return;
    const wxString& path = info[FILE_ROW_PATH];
    if (m_pathSet.count(path)) {
        TellFileNotice(kListedAlready, path, true);
        return;
    }
    InsertRow(GetRowCount(), path, info[FILE_ROW_NAME], info[FILE_ROW_SIZE],
              m_outputTypes.empty() ? wxString() : m_outputTypes[0]);
}

void SelectWindowEPUB::InsertRow(int row, const wxString& path, const wxString& name, const wxString& sizeText,
                                 const wxString& outputType)
{
    m_grid->InsertRows(row, 1);
    m_paths.Insert(path, row);
    m_pathSet.insert(path);
    FillRow(row, name, sizeText, outputType);
}

void SelectWindowEPUB::FillRow(int row, const wxString& name, const wxString& sizeText, const wxString& outputType)
{
    // Alignment, read-only and the output-type editor come with the columns
    // (SetColumnAttr). The status renderer is the row's own: it holds the row's bar.
    const int columns = m_grid->GetNumberCols();
    if (columns > 0)
        m_grid->SetCellRenderer(row, columns - 1, new NyGridCellRenderer);
    if (columns <= COLUMN_STATUS)
        return;
    m_grid->SetCellValue(row, COLUMN_FILE_NAME, name);
    m_grid->SetCellValue(row, COLUMN_SIZE, sizeText);
    m_grid->SetCellValue(row, COLUMN_OUTPUT_TYPE, outputType);
    m_grid->SetCellValue(row, COLUMN_OUTPUT_NAME, name.BeforeLast('.'));
    m_grid->SetCellValue(row, COLUMN_STATUS, "Not Converted");
}

void SelectWindowEPUB::RemoveRow(int row)
{
    const int count = GetRowCount();
    if (row < 0 || row >= count)
        return;
    if (count > 1)
        m_grid->SelectRow(row == count - 1 ? row - 1 : row + 1);
    wxArrayInt rows;
    rows.Add(row);
    RemoveRows(rows);
}

void SelectWindowEPUB::RemoveRows(const wxArrayInt& rows)
{
    const auto runs = RowRuns(rows);
    // Every grid deletion renumbers the cells after it: thousands of scattered rows would
    // take minutes one run at a time, so then the rows that stay are laid in anew.
    if (runs.size() > kMaxDeletedRuns) {
        KeepOnlyRowsNotIn(rows);
        return;
    }
    m_grid->BeginBatch();
    // From the bottom up, so the rows still to go keep their numbers.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const auto [first, count] = *run;
        if (first < 0 || first + count > GetRowCount())
            continue;
        for (int row = first; row < first + count && static_cast<size_t>(row) < m_paths.size(); ++row)
            m_pathSet.erase(m_paths[row]);
        if (static_cast<size_t>(first) < m_paths.size())
            m_paths.RemoveAt(first, std::min<size_t>(count, m_paths.size() - first));
        m_grid->DeleteRows(first, count);
    }
    m_grid->EndBatch();
    if (GetRowCount() == 0)
        m_grid->Hide();
}

void SelectWindowEPUB::KeepOnlyRowsNotIn(const wxArrayInt& rows)
{
    struct KeptRow {
        wxString path;
        std::vector<wxString> cells;
        int percent = 0;
        wxString label;
        wxColour colour;
    };
    const int count = GetRowCount();
    const int columns = m_grid->GetNumberCols();
    std::vector<KeptRow> kept;
    kept.reserve(count);
    size_t next = 0;
    for (int row = 0; row < count; ++row) {
        if (next < rows.size() && rows[next] == row) {
            ++next;
            continue;
        }
        KeptRow keep;
        keep.path = GetFilePath(row);
        for (int column = 0; column < columns; ++column)
            keep.cells.push_back(m_grid->GetCellValue(row, column));
        if (auto* status = dynamic_cast<NyGridCellRenderer*>(m_grid->GetRenderer(row, COLUMN_STATUS))) {
            keep.percent = status->m_percent;
            keep.label = status->GetLabel();
            keep.colour = status->GetColour();
        }
        kept.push_back(std::move(keep));
    }

    m_grid->BeginBatch();
    m_grid->ClearSelection();
    m_grid->DeleteRows(0, count);
    m_paths.Clear();
    m_pathSet.clear();
    if (!kept.empty())
        m_grid->AppendRows(static_cast<int>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
        const int row = static_cast<int>(i);
        const KeptRow& keep = kept[i];
        m_paths.Add(keep.path);
        m_pathSet.insert(keep.path);
        const wxString& name = keep.cells.size() > COLUMN_FILE_NAME ? keep.cells[COLUMN_FILE_NAME] : wxString();
        const wxString& size = keep.cells.size() > COLUMN_SIZE ? keep.cells[COLUMN_SIZE] : wxString();
        const wxString& type = keep.cells.size() > COLUMN_OUTPUT_TYPE ? keep.cells[COLUMN_OUTPUT_TYPE] : wxString();
        FillRow(row, name, size, type);
        for (int column = 0; column < columns; ++column)
            m_grid->SetCellValue(row, column, keep.cells[column]);
        if (auto* status = dynamic_cast<NyGridCellRenderer*>(m_grid->GetRenderer(row, COLUMN_STATUS))) {
            status->m_percent = keep.percent;
            status->SetLabel(keep.label);
            status->SetColour(keep.colour);
        }
    }
    m_grid->EndBatch();
    if (GetRowCount() == 0)
        m_grid->Hide();
}

void SelectWindowEPUB::RemoveAllRows()
{
    if (GetRowCount() > 0)
        m_grid->DeleteRows(0, GetRowCount(), false);
    // Stale paths beyond the rows would be harmless, but nothing should outlive its row.
    m_paths.Clear();
    m_pathSet.clear();
    m_grid->Hide();
}

void SelectWindowEPUB::SwapRows(int a, int b)
{
    const int count = GetRowCount();
    if (a < 0 || b < 0 || a >= count || b >= count || a == b)
        return;
    if (static_cast<size_t>(std::max(a, b)) < m_paths.size()) {
        const wxString path = m_paths[a];
        m_paths[a] = m_paths[b];
        m_paths[b] = path;
    }
    m_grid->BeginBatch();
    for (int column = 0; column < m_grid->GetNumberCols(); ++column) {
        const wxString value = m_grid->GetCellValue(a, column);
        m_grid->SetCellValue(a, column, m_grid->GetCellValue(b, column));
        m_grid->SetCellValue(b, column, value);
    }
    // The status belongs to the file: a half-converted row must not hand its bar to another.
    auto* first = dynamic_cast<NyGridCellRenderer*>(m_grid->GetRenderer(a, COLUMN_STATUS));
    auto* second = dynamic_cast<NyGridCellRenderer*>(m_grid->GetRenderer(b, COLUMN_STATUS));
    if (first && second) {
        std::swap(first->m_percent, second->m_percent);
        const wxColour colour = first->GetColour();
        const wxString label = first->GetLabel();
        first->SetColour(second->GetColour());
        first->SetLabel(second->GetLabel());
        second->SetColour(colour);
        second->SetLabel(label);
    }
    m_grid->SelectRow(a, false);
    m_grid->EndBatch();
}

void SelectWindowEPUB::SelectOnly(const wxArrayInt& rows)
{
    m_grid->BeginBatch();
    m_grid->ClearSelection();
    const int lastColumn = std::max(0, m_grid->GetNumberCols() - 1);
    for (const auto& [first, count] : RowRuns(rows))
        m_grid->SelectBlock(first, 0, first + count - 1, lastColumn, true);
    m_grid->EndBatch();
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
    if (TheDomainOption)
        snapshot->SetPageOption(TheDomainOption->GetPageOption());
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
    // Stored passwords that a PDF cannot carry as typed would lock the owner out of every
    // file of the run: nothing is converted until Preference holds good ones. E-books take
    // no page options.
    if (TheDomainOption && ConvertMode::GetModeId() != MODE_MOBI) {
        const wxString refusal = CheckPasswords(TheDomainOption->GetPageOption());
        if (!refusal.empty()) {
            Refuse(refusal, this);
            return false;
        }
    }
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
    wxArrayInt rows;
    for (int row = 0; row < GetRowCount(); ++row)
        rows.Add(row);
    StartRunOverRows(rows);
}

void SelectWindowEPUB::OnConvertSelected(wxCommandEvent&)
{
    wxArrayInt rows;
    GetSelectedRows(rows);
    StartRunOverRows(rows);
}

void SelectWindowEPUB::StartRunOverRows(const wxArrayInt& rows)
{
    if (m_busy)
        return;
    if (OutputWindow* output = GetOutputWindow())
        if (ConvertJob::CheckOutputDir(output->IsCustomDir(), output->GetPathText()))
            return;
    m_runRows = rows;
    StartRun(static_cast<int>(m_runRows.size()));
}

void SelectWindowEPUB::OnAddFile(wxCommandEvent&)
{
    NoticeBatch notices;
    const wxString folder = TheDomainConfig ? TheDomainConfig->GetLastConvertDir() : wxString();
    const wxArrayString chosen = FileAdder::AddFilesDialog(folder);
    if (!chosen.empty())
        AddFiles(chosen);
}

void SelectWindowEPUB::OnAddFolder(wxCommandEvent&)
{
    ChooseFolderToScan(this);
}

void SelectWindowEPUB::ChooseFolderToScan(wxWindow* parent)
{
    const wxString folder = TheDomainConfig ? TheDomainConfig->GetLastConvertDir() : wxString();
    wxDirDialog dialog(parent, "Select a folder", folder, 0);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString chosen = platform::GetChosenFolder(dialog);
    if (TheDomainConfig)
        TheDomainConfig->SetLastConvertDir(chosen);
    // Its result comes back as EVT_ADD_FILES; the program's exit stops and waits for it.
    FileAdder::StartFolderScan(chosen);
}

void SelectWindowEPUB::OnDelete(wxCommandEvent&)
{
    // The rows belong to the run while it lives.
    if (m_busy)
        return;
    if (GetRowCount() == 0) {
        Refuse("Delete failed! No file!", this);
        return;
    }
    wxArrayInt rows;
    if (GetSelectedRows(rows) == 0) {
        Refuse("Delete failed! No selected file!", this);
        return;
    }
    if (!Confirm("Are you sure you want to remove the selected items from the list?", this))
        return;
    // The answer may have come after the selection changed under the open question.
    GetSelectedRows(rows);
    RemoveRows(rows);
}

void SelectWindowEPUB::OnClearAll(wxCommandEvent&)
{
    if (m_busy)
        return;
    if (GetRowCount() == 0) {
        Refuse("Clear failed! No file!", this);
        return;
    }
    if (!Confirm("Are you sure you want to clear all the items from the list?", this))
        return;
    RemoveAllRows();
}

void SelectWindowEPUB::OnMoveUp(wxCommandEvent&)
{
    MoveSelected(true);
}

void SelectWindowEPUB::OnMoveDown(wxCommandEvent&)
{
    MoveSelected(false);
}

void SelectWindowEPUB::MoveSelected(bool up)
{
    if (m_busy)
        return;
    if (GetRowCount() == 0) {
        Refuse("Move failed! No file!", this);
        return;
    }
    wxArrayInt rows;
    const int selected = GetSelectedRows(rows);
    if (selected == 0) {
        Refuse("Move failed! No selected file!", this);
        return;
    }
    if (selected > 1) {
        Refuse(up ? "Move up failed! Please select one file!" : "Move down failed! Please select one file!", this);
        return;
    }
    const int row = rows[0];
    if (up && row > 0)
        SwapRows(row - 1, row);
    else if (!up && row < GetRowCount() - 1)
        SwapRows(row + 1, row);
}

void SelectWindowEPUB::OnSelectAll(wxCommandEvent&)
{
    m_grid->SelectAll();
}

void SelectWindowEPUB::OnInvertSelection(wxCommandEvent&)
{
    wxArrayInt selected;
    if (GetSelectedRows(selected) == 0) {
        m_grid->SelectAll();
        return;
    }
    wxArrayInt others;
    size_t next = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (next < selected.size() && selected[next] == row)
            ++next;
        else
            others.Add(row);
    }
    SelectOnly(others);
    Refresh(true);
}

void SelectWindowEPUB::OnAddFilesEvent(AddFilesEvent& event)
{
    AddLookedUpFiles(event.TakeFiles());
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
    if (event.ControlDown() && event.GetKeyCode() == 'A') {
        m_grid->SelectAll();
    } else if (event.GetKeyCode() == WXK_DELETE) {
        wxCommandEvent remove(wxEVT_MENU, ID_DELETE_ROWS);
        OnDelete(remove);
    }
}

void SelectWindowEPUB::OnGridRightUp(wxMouseEvent& event)
{
    // No menu during a run: its commands would move or remove the rows its status events
    // address.
    if (m_busy)
        return;
    wxMenu menu;
    menu.Append(ID_ADD_FILE, "Add File");
    menu.Append(ID_ADD_FOLDER, "Add Folder");
    menu.Append(ID_DELETE_ROWS, "Delete");
    menu.Append(ID_CLEAR_ALL, "Clear All");
    menu.AppendSeparator();
    menu.Append(ID_MOVE_UP, "Move Up");
    menu.Append(ID_MOVE_DOWN, "Move Down");
    menu.AppendSeparator();
    menu.Append(ID_CONVERT_SELECTED, "Convert Selected");
    wxWindow* source = m_grid->GetGridWindow();
    PopupMenu(&menu, ScreenToClient(source->ClientToScreen(event.GetPosition())));
}

void SelectWindowEPUB::OnCellChanged(wxGridEvent& event)
{
    event.Skip();
    const int row = event.GetRow();
    if (GetRowCount() == 0 || row < 0 || row >= GetRowCount())
        return;
    // The cell keeps what the user typed, and the run takes it so.
    if (FileType::IsTypedOutputName(m_grid->GetCellValue(row, COLUMN_OUTPUT_NAME), DomainProduct::GetOutputExt()))
        return;
    Refuse("Invalid file name!", this);
    m_grid->SetCellValue(row, COLUMN_OUTPUT_NAME, m_grid->GetCellValue(row, COLUMN_FILE_NAME).BeforeLast('.'));
}

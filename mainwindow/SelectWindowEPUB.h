// The main window's file list: grid rows with their full paths, adding files, the grid's
// set-up, the user's commands on the rows, and the start of a run over its rows.
#pragma once

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include <wx/arrstr.h>
#include <wx/grid.h>

#include "FileRowInfo.h"
#include "SelectWindow.h"

class AddFilesEvent;
class wxGridEvent;
class wxKeyEvent;
class wxMouseEvent;
class OutputWindow;
class RunSnapshot;

class SelectWindowEPUB : public SelectWindow {
public:
    // Looks a path up and answers its row texts, as ConvertMode::MakeRow does.
    using FileInfoCallback = AddedFile (*)(const wxString& path);

    SelectWindowEPUB() = default;
    ~SelectWindowEPUB() override;

    bool Create(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    // Adds each path of the list, looking each up through the file-info callback. The
    // files it refuses (empty, unreadable, not whole, listed already) are told of after the
    // rows are in, one box per kind.
    void AddFiles(const wxArrayString& paths) override;
    // As AddFiles, for files looked up already: no file is touched here.
    void AddLookedUpFiles(std::vector<AddedFile> files) override;
    int GetRowCount() const override;
    wxString GetFilePath(int row) const override;
    int GetSelectedRows(wxArrayInt& rows) const override;
    wxString GetCellValue(int row, int column) const override;
    int GetRunFileCount() const override { return m_runFileCount; }

    // Appends a column with its label and width; answers the label.
    wxString AddColumn(const wxString& label, int width);
    void SetColumnLabel(int column, const wxString& label);
    // The output-type column offers these choices, on the rows there are too.
    void ClearOutputTypes();
    void AddOutputType(const wxString& type);
    wxArrayString GetOutputTypes() const { return m_outputTypes; }
    void SetFileInfoCallback(FileInfoCallback callback) { m_fileInfo = callback; }

    // The list is busy from a run's start to its end: rows, paths and cells stay as they are.
    void SetBusy();
    void EndBusy();

    // Adds a row unless the same path is listed already (then says so).
    void AddRowIfNew(const FileRowInfo& info);
    void InsertRow(int row, const wxString& path, const wxString& name, const wxString& sizeText,
                   const wxString& outputType);
    void RemoveRow(int row);
    // Deletes every row and its path, and hides the grid (the mode bar empties the list).
    void RemoveAllRows();
    // Deletes the given rows (ascending, each once) with their paths in one grid batch.
    void RemoveRows(const wxArrayInt& rows);
    // Exchanges two rows: cells, path and the whole status travel together; `a` ends up
    // the only selected row.
    void SwapRows(int a, int b);

    // Starts a run over the first `count` run rows: asks for the merged name when merging,
    // then hands a snapshot of the rows to the engine and locks the panels. Answers whether
    // a run was started.
    bool StartRun(int count);
    // Fills the run rows with every row and starts a run (the Start button).
    void OnConvertAll(wxCommandEvent& event);
    // Starts a run over the selected rows, ascending.
    void OnConvertSelected(wxCommandEvent& event);

    // The folder dialog on `parent`; a chosen folder becomes the last input folder and is
    // scanned on a worker, whose rows reach the list as EVT_ADD_FILES.
    static void ChooseFolderToScan(wxWindow* parent);

    void OnAddFile(wxCommandEvent& event);
    void OnAddFolder(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnInvertSelection(wxCommandEvent& event);

private:
    // Rows accepted by AddFiles but not yet in the grid.
    struct PendingRow {
        wxString path, name, sizeText;

        PendingRow() = default;
        // A wxString moves only by copying; many thousand rows wait at a time.
        PendingRow(PendingRow&& other) noexcept
        {
            path.swap(other.path);
            name.swap(other.name);
            sizeText.swap(other.sizeText);
        }
    };
    // Adds the `count` files that `fileAt` gives, in order; see AddFiles.
    void AddEach(size_t count, const std::function<AddedFile&(size_t)>& fileAt);
    // One grid batch for the pending rows, then one repaint.
    void FlushPendingRows(std::vector<PendingRow>& pending);
    // Gives a new column what every cell of it has: alignment, read-only or its editor.
    void SetColumnAttr(int column);
    // The output-type editor offers the output types.
    void OfferOutputTypes();
    // Writes the cells and the status renderer of a row that the grid has just made.
    void FillRow(int row, const wxString& name, const wxString& sizeText, const wxString& outputType);
    // Deletes `rows` (ascending) by laying in the other rows anew, with all they hold.
    void KeepOnlyRowsNotIn(const wxArrayInt& rows);
    // Selects exactly `rows` (ascending), one block per run of neighbouring rows.
    void SelectOnly(const wxArrayInt& rows);
    void MoveSelected(bool up);
    void StartRunOverRows(const wxArrayInt& rows);
    void SetupGrid();
    std::shared_ptr<RunSnapshot> MakeSnapshot() const;
    // Where a row's output goes, as the output panel says.
    wxString GetOutputDir(int row) const;
    OutputWindow* GetOutputWindow() const;
    void OnAddFilesEvent(AddFilesEvent& event);
    void OnSelectCell(wxGridEvent& event);
    void OnCellChanging(wxGridEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnGridKeyDown(wxKeyEvent& event);
    void OnGridRightUp(wxMouseEvent& event);
    void OnCellChanged(wxGridEvent& event);

    wxArrayInt m_runRows;
    int m_runFileCount = -1;
    wxArrayString m_paths;
    // The same paths as m_paths, for the duplicate test of large adds.
    std::unordered_set<wxString> m_pathSet;
    std::vector<wxString> m_columnLabels;
    wxArrayString m_outputTypes;
    // The output-type column's editor, which every row of it shares.
    wxGridCellEditorPtr m_typeEditor;
    FileInfoCallback m_fileInfo = nullptr;

    wxDECLARE_DYNAMIC_CLASS(SelectWindowEPUB);
    wxDECLARE_EVENT_TABLE();
};

// The main window's file list: grid rows with their full paths, adding files, the grid's
// set-up, and the start of a run over its rows.
#pragma once

#include <memory>
#include <vector>

#include <wx/arrstr.h>

#include "FileRowInfo.h"
#include "SelectWindow.h"

class wxGridEvent;
class wxKeyEvent;
class OutputWindow;
class RunSnapshot;

class SelectWindowEPUB : public SelectWindow {
public:
    using FileInfoCallback = FileRowInfo (*)(const wxString& path);

    SelectWindowEPUB() = default;
    ~SelectWindowEPUB() override;

    bool Create(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    void AddFiles(const wxString& joined) override;
    int GetRowCount() const override;
    wxString GetFilePath(int row) const override;
    int GetSelectedRows(wxArrayInt& rows) const override;
    wxString GetCellValue(int row, int column) const override;
    int GetRunFileCount() const override { return m_runFileCount; }

    // Appends a column with its label and width; answers the label.
    wxString AddColumn(const wxString& label, int width);
    void SetColumnLabel(int column, const wxString& label);
    void ClearOutputTypes() { m_outputTypes.Clear(); }
    void AddOutputType(const wxString& type) { m_outputTypes.Add(type); }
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

    // Starts a run over the first `count` run rows: asks for the merged name when merging,
    // then hands a snapshot of the rows to the engine and locks the panels. Answers whether
    // a run was started.
    bool StartRun(int count);
    // Fills the run rows with every row and starts a run (the Start button).
    void OnConvertAll(wxCommandEvent& event);

private:
    void SetupGrid();
    std::shared_ptr<RunSnapshot> MakeSnapshot() const;
    // Where a row's output goes, as the output panel says.
    wxString GetOutputDir(int row) const;
    OutputWindow* GetOutputWindow() const;
    void OnAddFilesEvent(wxCommandEvent& event);
    void OnSelectCell(wxGridEvent& event);
    void OnCellChanging(wxGridEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnGridKeyDown(wxKeyEvent& event);

    wxArrayInt m_runRows;
    int m_runFileCount = -1;
    wxArrayString m_paths;
    std::vector<wxString> m_columnLabels;
    wxArrayString m_outputTypes;
    FileInfoCallback m_fileInfo = nullptr;

    wxDECLARE_DYNAMIC_CLASS(SelectWindowEPUB);
    wxDECLARE_EVENT_TABLE();
};

// What a conversion worker sees of the file list and the output panel during one run:
// the getters the drivers call, the list's current row, and where events go.
#pragma once

#include <atomic>
#include <map>
#include <memory>

#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/string.h>

#include "PageOption.h"
#include "WindowIds.h"

struct ConvertModeInfo;

// The drivers' view of a run. Everything but the current row is fixed when the run starts,
// so the worker never reaches into a live widget nor reads a setting the GUI may change. The program hands the engine a
// RunSnapshot; tests may hand any implementation.
class RunView {
public:
    virtual ~RunView() = default;

    // The list rows of the run, in run order; the worker body hands them to the mode's driver.
    virtual const wxArrayInt& GetRunRows() const = 0;
    // Full path of a list row (empty for a row the run does not hold).
    virtual wxString GetFilePath(int row) const = 0;
    // Text of a list cell; column 3 is the output name.
    virtual wxString GetCellValue(int row, int column) const = 0;
    // The output folder of a list row: its own folder, or the chosen one.
    virtual wxString GetOutputDir(int row) const = 0;
    // The merged output's name, as the user gave it when the run started.
    virtual wxString GetMergedName() const = 0;
    virtual int GetRunFileCount() const = 0;
    virtual int GetStatusColumn() const = 0;
    // The conversion mode of the run (null: none, the run converts nothing) and whether
    // all its rows go into one output, as they were when the run started.
    virtual const ConvertModeInfo* GetMode() const = 0;
    virtual bool IsMerge() const = 0;
    // The PDF page options of the run, as stored when the run started: options the user
    // changes meanwhile reach the next run, never one already going.
    virtual const PageOption& GetPageOption() const = 0;

    // The row the worker is converting; every row-status event addresses it.
    virtual int GetCurrentRow() const = 0;
    virtual void SetCurrentRow(int row) = 0;

    // Where the row events go (the file list, id 2006) and where the run events go (the
    // top window), captured on the GUI thread. Either may be null: nothing is sent there.
    virtual wxEvtHandler* GetListHandler() const = 0;
    virtual wxEvtHandler* GetTopHandler() const = 0;
    virtual int GetTopId() const = 0;
};

// The run as the file list captures it on the GUI thread when a run starts. Filled with
// the setters before it is handed to StartConvertRun, then only read (the current row
// aside, which is atomic).
class RunSnapshot : public RunView {
public:
    RunSnapshot() = default;

    // One run row: its path, output name (column 3) and output folder. Rows are kept in
    // the order added, which is the run order.
    void AddRow(int row, const wxString& path, const wxString& outputName, const wxString& outputDir);
    // Any other cell a driver may ask for (columns other than 3).
    void SetCellValue(int row, int column, const wxString& value);
    // The output folder of a list row outside the run; the per-file Word and MOBI/PRC
    // runs and the merged runs ask for list row 0 whether or not it is a run row.
    void SetOutputDir(int row, const wxString& outputDir);
    void SetMergedName(const wxString& name) { m_mergedName = name; }
    void SetRunFileCount(int count) { m_runFileCount = count; }
    void SetStatusColumn(int column) { m_statusColumn = column; }
    void SetMode(const ConvertModeInfo* mode) { m_mode = mode; }
    void SetMerge(bool merge) { m_merge = merge; }
    void SetPageOption(const PageOption& option) { m_option = option; }
    void SetHandlers(wxEvtHandler* list, wxEvtHandler* top, int topId);

    const wxArrayInt& GetRunRows() const override { return m_rows; }
    wxString GetFilePath(int row) const override;
    wxString GetCellValue(int row, int column) const override;
    wxString GetOutputDir(int row) const override;
    wxString GetMergedName() const override { return m_mergedName; }
    int GetRunFileCount() const override { return m_runFileCount; }
    int GetStatusColumn() const override { return m_statusColumn; }
    const ConvertModeInfo* GetMode() const override { return m_mode; }
    bool IsMerge() const override { return m_merge; }
    const PageOption& GetPageOption() const override { return m_option; }
    int GetCurrentRow() const override { return m_currentRow.load(); }
    void SetCurrentRow(int row) override { m_currentRow.store(row); }
    wxEvtHandler* GetListHandler() const override { return m_list; }
    wxEvtHandler* GetTopHandler() const override { return m_top; }
    int GetTopId() const override { return m_topId; }

private:
    struct Row {
        wxString path;
        std::map<int, wxString> cells;
        wxString outputDir;
        bool hasOutputDir = false;
    };
    const Row* Find(int row) const;

    wxArrayInt m_rows;
    std::map<int, Row> m_data;
    wxString m_mergedName;
    int m_runFileCount = 0;
    int m_statusColumn = 0;
    const ConvertModeInfo* m_mode = nullptr;
    bool m_merge = false;
    PageOption m_option;
    std::atomic<int> m_currentRow{0};
    wxEvtHandler* m_list = nullptr;
    wxEvtHandler* m_top = nullptr;
    int m_topId = 0;
};

// The view of the current run (or of the last one), shared with the worker.
std::shared_ptr<RunView> GetRunView();
void SetRunView(std::shared_ptr<RunView> view);

// The file list panel: the getters the run start and the output panel read, the current row,
// the busy mark, and the drawing of each row's status from the run's row events.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "FileRowInfo.h"
#include "NyPieceWindow.h"

class GaGridCellRenderCommandEvent;
class PuGrid;
class wxCommandEvent;
class wxTextEntryDialog;

class SelectWindow : public NyPieceWindow {
public:
    SelectWindow() = default;

    // Sets the panel bitmap and creates the panel; false when the panel cannot be created.
    bool Create(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    // Adds each path as a row, in order; a path that is not absolute is refused.
    virtual void AddFiles(const wxArrayString& paths);
    // Adds files looked up already (off the GUI thread), as AddFiles adds paths; takes
    // their texts over.
    virtual void AddLookedUpFiles(std::vector<AddedFile> files);
    virtual int GetRowCount() const;
    virtual wxString GetFilePath(int row) const;
    // Every selected row, ascending; answers how many.
    virtual int GetSelectedRows(wxArrayInt& rows) const;
    virtual wxString GetCellValue(int row, int column) const;
    virtual wxString GetMergedName() const { return m_mergedName; }
    virtual int GetRunFileCount() const;
    // EVT_ROW_STARTED: the row's status cell shows "Converting...".
    virtual void OnRowStarted(wxCommandEvent& event);
    // EVT_ROW_STATUS: the row's status cell shows the kind and percentage of the event.
    virtual void OnRenderStatus(GaGridCellRenderCommandEvent& event);

    PuGrid* GetGrid() const { return m_grid; }
    int GetStatusColumn() const { return m_statusColumn; }
    void SetStatusColumn(int column) { m_statusColumn = column; }
    int GetCurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row) { m_currentRow = row; }
    bool IsBusy() const { return m_busy; }

    // Asks for the merged output's name, offering the first selected row's (or row 0's)
    // file name without its extension; false when the user cancelled.
    bool AskMergedName();

protected:
    PuGrid* m_grid = nullptr;
    int m_currentRow = 0;
    bool m_busy = false;
    int m_statusColumn = 0;
    wxString m_mergedName;

private:
    // The name dialog's OK: a name of blanks alone is refused and the dialog stays open.
    static void OnMergedNameOk(wxTextEntryDialog& dialog, wxCommandEvent& event);
    void OnRowStartedEvent(wxCommandEvent& event) { OnRowStarted(event); }
    void OnRenderStatusEvent(GaGridCellRenderCommandEvent& event) { OnRenderStatus(event); }

    wxDECLARE_DYNAMIC_CLASS(SelectWindow);
    wxDECLARE_EVENT_TABLE();
};

// The captured run and the process-wide pointer to the current one.
#include "RunView.h"

#include <mutex>

namespace {

// The GUI thread sets g_view and the worker reads it, so both go through this mutex.
std::mutex g_viewMutex;
std::shared_ptr<RunView> g_view;

}  // namespace

void RunSnapshot::AddRow(int row, const wxString& path, const wxString& outputName, const wxString& outputDir)
{
    m_rows.Add(row);
    // operator[] creates the entry if none exists and keeps any cells already set. Each call
    // appends to m_rows, so adding a row twice lists it twice in run order.
    Row& data = m_data[row];
    data.path = path;
    data.cells[COLUMN_OUTPUT_NAME] = outputName;
    data.outputDir = outputDir;
    data.hasOutputDir = true;
}

void RunSnapshot::SetCellValue(int row, int column, const wxString& value)
{
    // This creates the entry if it is missing. A row made only here has no path and is not among
    // the run rows.
    m_data[row].cells[column] = value;
}

void RunSnapshot::SetOutputDir(int row, const wxString& outputDir)
{
    Row& data = m_data[row];
    data.outputDir = outputDir;
    data.hasOutputDir = true;
}

void RunSnapshot::SetHandlers(wxEvtHandler* list, wxEvtHandler* top, int topId)
{
    m_list = list;
    m_top = top;
    m_topId = topId;
}

const RunSnapshot::Row* RunSnapshot::Find(int row) const
{
    // The getters go through Find, so a lookup never inserts into m_data the way the setters'
    // operator[] does.
    auto it = m_data.find(row);
    return it == m_data.end() ? nullptr : &it->second;
}

wxString RunSnapshot::GetFilePath(int row) const
{
    const Row* data = Find(row);
    return data ? data->path : wxString();
}

wxString RunSnapshot::GetCellValue(int row, int column) const
{
    const Row* data = Find(row);
    if (!data)
        return wxString();
    auto it = data->cells.find(column);
    return it == data->cells.end() ? wxString() : it->second;
}

wxString RunSnapshot::GetOutputDir(int row) const
{
    const Row* data = Find(row);
    return data && data->hasOutputDir ? data->outputDir : wxString();
}

std::shared_ptr<RunView> GetRunView()
{
    std::lock_guard<std::mutex> lock(g_viewMutex);
    // The copy is taken under the lock, so the caller keeps the view alive even if SetRunView
    // replaces it meanwhile.
    return g_view;
}

void SetRunView(std::shared_ptr<RunView> view)
{
    std::lock_guard<std::mutex> lock(g_viewMutex);
    // The previous view is released here once no other holder keeps it.
    g_view = std::move(view);
}

// The file list inside the real main frame: adding files and their refusals, the row texts,
// the status cells drawn from the run's row events, and the list refusing edits while busy.
#include <sys/stat.h>

#include <wx/dcmemory.h>
#include <wx/grid.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "ConvertRun.h"
#include "DomainConfig.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NyGridCellRenderer.h"
#include "PuGrid.h"
#include "ScreenCapture.h"
#include "SelectWindowEPUB.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

class FileListTest : public MainFrameTest {
protected:
    std::string Cell(int row, int column) const { return List()->GetCellValue(row, column).utf8_string(); }
};

struct AddCase {
    const char* name;
    // Paths to add, in one joined list, after the files of the fixture exist.
    std::function<std::vector<std::string>(FileListTest&)> paths;
    // The paths that become rows, in order.
    std::function<std::vector<std::string>(FileListTest&)> rows;
    // The messages shown, in order.
    std::function<std::vector<std::string>(FileListTest&)> messages;
};

const char kEmptyText[] = " It's not a valid file,file size is 0KB.  \n";

TEST_F(FileListTest, AddFilesAcceptsRefusesAndReports)
{
    const std::string a = MakeFile("a.txt");
    const std::string upper = MakeFile("A.txt");
    const std::string empty = MakeFile("empty.txt", "");
    const std::string report = MakeFile("report.final.txt");
    testsupport::MakeDirs(m_dir / "folder.txt");
    const std::string folder = m_dir / "folder.txt";
    const std::string missing = m_dir / "missing.txt";

    const AddCase cases[] = {
        {"one file", [&](FileListTest&) { return std::vector<std::string>{a}; },
         [&](FileListTest&) { return std::vector<std::string>{a}; },
         [](FileListTest&) { return std::vector<std::string>{}; }},
        {"the same path twice", [&](FileListTest&) { return std::vector<std::string>{a, a}; },
         [&](FileListTest&) { return std::vector<std::string>{a}; },
         [&](FileListTest&) { return std::vector<std::string>{" This file already exists  \n " + a}; }},
        {"paths differing in case", [&](FileListTest&) { return std::vector<std::string>{a, upper}; },
         [&](FileListTest&) { return std::vector<std::string>{a, upper}; },
         [](FileListTest&) { return std::vector<std::string>{}; }},
        {"an empty file", [&](FileListTest&) { return std::vector<std::string>{empty, report}; },
         [&](FileListTest&) { return std::vector<std::string>{report}; },
         [&](FileListTest&) { return std::vector<std::string>{kEmptyText + empty}; }},
        {"a folder and a missing file", [&](FileListTest&) { return std::vector<std::string>{folder, missing, a}; },
         [&](FileListTest&) { return std::vector<std::string>{a}; },
         [&](FileListTest&) {
             return std::vector<std::string>{kEmptyText + folder, kEmptyText + missing};
         }},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        List()->RemoveAllRows();
        m_dialogs.Clear();
        Add(c.paths(*this));
        EXPECT_EQ(c.rows(*this), Paths());
        EXPECT_EQ(c.messages(*this), m_dialogs.Shown());
        EXPECT_EQ(!c.rows(*this).empty(), List()->GetGrid()->IsShown());
    }
}

TEST_F(FileListTest, EmptyPieceIsRefusedAndRemembersNoFolder)
{
    const std::string a = MakeFile("a.txt");
    const std::string b = MakeFile("b.txt");
    List()->AddFiles(wxString::FromUTF8(a) + "||" + wxString::FromUTF8(b) + "|");
    EXPECT_EQ((std::vector<std::string>{a, b}), Paths());
    EXPECT_EQ(std::vector<std::string>{kEmptyText}, m_dialogs.Shown());

    m_dialogs.Clear();
    List()->AddFiles("||");
    EXPECT_EQ(std::vector<std::string>{kEmptyText}, m_dialogs.Shown());
    EXPECT_EQ("", TheDomainConfig->GetLastConvertDir());

    // A refused file still counts as the folder the user came from.
    const std::string empty = MakeFile("empty.txt", "");
    Add({empty});
    EXPECT_EQ(m_dir.path(), TheDomainConfig->GetLastConvertDir().utf8_string());
}

TEST_F(FileListTest, RowHoldsTheFileTexts)
{
    const std::string report = MakeFile("report.final.txt", std::string(2048, 'x'));
    const std::string plain = MakeFile("README");
    Add({report, plain});
    ASSERT_EQ(2, List()->GetRowCount());
    PuGrid* grid = List()->GetGrid();

    EXPECT_EQ("report.final.txt", Cell(0, 0));
    EXPECT_EQ("2.0KB", Cell(0, 1));
    EXPECT_EQ("PDF", Cell(0, 2));
    EXPECT_EQ("report.final", Cell(0, 3));
    EXPECT_EQ("Not Converted", Cell(0, 4));
    EXPECT_EQ("", Cell(1, 3)) << "a name without a dot has no output name";
    EXPECT_EQ(28, grid->GetRowSize(0));
    for (int column : {0, 1, 4})
        EXPECT_TRUE(grid->IsReadOnly(0, column)) << column;
    for (int column : {2, 3})
        EXPECT_FALSE(grid->IsReadOnly(0, column)) << column;
    EXPECT_NE(nullptr, dynamic_cast<wxGridCellChoiceEditor*>(grid->GetEditor(0, COLUMN_OUTPUT_TYPE)));
    EXPECT_NE(nullptr, dynamic_cast<NyGridCellRenderer*>(grid->GetRenderer(0, COLUMN_STATUS)));
    int horizontal = 0, vertical = 0;
    grid->GetCellAlignment(0, 3, &horizontal, &vertical);
    EXPECT_EQ(wxALIGN_LEFT, horizontal);
    EXPECT_EQ(wxALIGN_CENTRE, vertical);
}

// What the status cell of a row draws, as pixels.
wxImage DrawCell(PuGrid& grid, wxGridCellRenderer& renderer, int row)
{
    const wxSize size(168, 28);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxGridCellAttr* attr = grid.GetOrCreateCellAttr(row, 4);
    renderer.Draw(grid, *attr, dc, wxRect(wxPoint(0, 0), size), row, 4, false);
    attr->DecRef();
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The cell as a renderer with the expected colour, label and percentage would draw it.
wxImage Expected(PuGrid& grid, int row, const wxColour& colour, const wxString& label, int percent)
{
    NyGridCellRenderer reference;
    reference.SetColour(colour);
    reference.SetLabel(label);
    reference.m_percent = percent;
    return DrawCell(grid, reference, row);
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth() * a.GetHeight() * 3)) == 0;
}

TEST_F(FileListTest, StatusEventsDrawKindColourAndLabel)
{
    Add({MakeFile("one.txt"), MakeFile("two.txt")});
    PuGrid* grid = List()->GetGrid();
    const wxColour orange(252, 156, 0);
    const wxColour white(255, 255, 255);

    wxCommandEvent started(EVT_ROW_STARTED, ID_FILE_LIST);
    started.SetInt(1);
    List()->GetEventHandler()->ProcessEvent(started);
    EXPECT_EQ(" ", Cell(1, 4));
    EXPECT_EQ("Not Converted", Cell(0, 4));
    EXPECT_TRUE(SameImage(Expected(*grid, 1, white, "Converting...", 0), DrawCell(*grid, *grid->GetRenderer(1, COLUMN_STATUS), 1)));

    struct StatusCase {
        int kind;
        int value;
        wxColour colour;
        const char* label;
        int percent;
    };
    // Each row follows the one before: a kind that changes nothing keeps what came earlier.
    const StatusCase cases[] = {
        {STATUS_PERCENT, 40, orange, "40%", 40},
        {STATUS_CONVERTING, 0, white, "Converting...", 40},
        {STATUS_PERCENT, 100, orange, "100%", 100},
        {STATUS_FAILED, 7, orange, "Failed", 100},
        {STATUS_STOPPED, 3, orange, "Stop", 100},
        {9, 55, orange, "Stop", 100},
    };
    testsupport::EventCounter statusSeen(List()->GetEventHandler(), EVT_ROW_STATUS);
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto* event = new GaGridCellRenderCommandEvent(EVT_ROW_STATUS, ID_FILE_LIST);
        event->SetRow(1);
        event->SetColumn(4);
        event->SetKind(c.kind);
        event->SetInt(c.value);
        List()->GetEventHandler()->QueueEvent(event);
        ASSERT_TRUE(statusSeen.WaitFor(statusSeen.Count() + 1));
        EXPECT_TRUE(SameImage(Expected(*grid, 1, c.colour, c.label, c.percent),
                              DrawCell(*grid, *grid->GetRenderer(1, COLUMN_STATUS), 1)));
    }
}

TEST_F(FileListTest, StatusForMissingRowIsIgnored)
{
    Add({MakeFile("one.txt")});
    for (int row : {1, 5, -1}) {
        auto* event = new GaGridCellRenderCommandEvent(EVT_ROW_STATUS, ID_FILE_LIST);
        event->SetRow(row);
        event->SetColumn(4);
        event->SetInt(50);
        List()->GetEventHandler()->QueueEvent(event);
        wxCommandEvent* started = new wxCommandEvent(EVT_ROW_STARTED, ID_FILE_LIST);
        started->SetInt(row);
        List()->GetEventHandler()->QueueEvent(started);
    }
    testsupport::Settle();
    EXPECT_EQ(1, List()->GetRowCount());
    EXPECT_EQ("Not Converted", Cell(0, 4));
}

TEST_F(FileListTest, FortyPercentBarOnScreen)
{
    Add({MakeFile("one.txt"), MakeFile("two.txt"), MakeFile("three.txt")});
    auto* event = new GaGridCellRenderCommandEvent(EVT_ROW_STATUS, ID_FILE_LIST);
    event->SetRow(1);
    event->SetColumn(4);
    event->SetInt(40);
    testsupport::EventCounter statusSeen(List()->GetEventHandler(), EVT_ROW_STATUS);
    List()->GetEventHandler()->QueueEvent(event);
    ASSERT_TRUE(statusSeen.WaitFor(1));

    PuGrid* grid = List()->GetGrid();
    grid->ClearSelection();
    wxRect cell = grid->CellToRect(1, 4);
    grid->CalcScrolledPosition(cell.x, cell.y, &cell.x, &cell.y);
    cell.SetPosition(grid->GetGridWindow()->ClientToScreen(cell.GetPosition()));
    auto orangeWidth = [&](const wxImage& shot) {
        int width = 0;
        const int y = shot.GetHeight() / 2 + 6;
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (std::abs(shot.GetRed(x, y) - 252) < 8 && std::abs(shot.GetGreen(x, y) - 156) < 8 &&
                shot.GetBlue(x, y) < 8)
                ++width;
        return width;
    };
    const wxImage shot = testsupport::CaptureWhen(
        cell, [&](const wxImage& image) { return orangeWidth(image) > 0; });
    ASSERT_TRUE(shot.IsOk());
    const int expected = 40 * cell.width / 100;
    EXPECT_NEAR(expected, orangeWidth(shot), 3) << "cell width " << cell.width;
}

TEST_F(FileListTest, BusyListRefusesCellEdits)
{
    Add({MakeFile("one.txt")});
    PuGrid* grid = List()->GetGrid();
    grid->SetGridCursor(0, 3);

    List()->SetBusy();
    grid->EnableCellEditControl(true);
    EXPECT_FALSE(grid->IsCellEditControlShown());

    List()->EndBusy();
    grid->EnableCellEditControl(true);
    EXPECT_TRUE(grid->IsCellEditControlShown());
    grid->DisableCellEditControl();
}

TEST_F(FileListTest, EmptiedListForgetsItsPaths)
{
    const std::string a = MakeFile("a.txt");
    const std::string b = MakeFile("b.txt");
    Add({a, b});
    List()->RemoveAllRows();
    EXPECT_EQ(0, List()->GetRowCount());
    EXPECT_FALSE(List()->GetGrid()->IsShown());
    EXPECT_EQ("", List()->GetFilePath(0).utf8_string());
    Add({b});
    EXPECT_EQ(std::vector<std::string>{b}, Paths());
    EXPECT_TRUE(m_dialogs.Shown().empty());
}

}  // namespace

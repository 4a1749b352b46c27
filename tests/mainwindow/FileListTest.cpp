// The file list inside the real main frame: adding files and their refusals, the row texts,
// the status cells drawn from the run's row events, and the list refusing edits while busy.
#include <algorithm>
#include <chrono>

#include <sys/stat.h>

#include <wx/dcmemory.h>
#include <wx/grid.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "ConvertRun.h"
#include "DnDFile.h"
#include "DomainConfig.h"
#include "FileAdder.h"
#include "GuiServices.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NyGridCellRenderer.h"
#include "PuGrid.h"
#include "ScreenCapture.h"
#include "SelectWindowEPUB.h"
#include "TaskGroup.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

// Runs each test against the real main frame from MainFrameTest. Cell returns the grid text as
// UTF-8, so it can be compared with std::string literals, including names with non-ASCII bytes.
class FileListTest : public MainFrameTest {
protected:
    std::string Cell(int row, int column) const { return List()->GetCellValue(row, column).utf8_string(); }
};

// One add scenario. The lambdas read the files made at the start of the test, and the fixture
// argument goes unused. The rows and messages are compared as exact, ordered vectors.
struct AddCase {
    const char* name;
    // Paths to add, in one call, after the files of the fixture exist.
    std::function<std::vector<std::string>(FileListTest&)> paths;
    // The paths that become rows, in order.
    std::function<std::vector<std::string>(FileListTest&)> rows;
    // The messages shown, in order.
    std::function<std::vector<std::string>(FileListTest&)> messages;
};

// The refusal text for an empty file. The cases below show that the same box also heads refusals
// of a folder, a missing file and a relative path, with the first such path named after it.
const char kEmptyText[] = " It's not a valid file,file size is 0KB.  \n";

TEST_F(FileListTest, AddFilesAcceptsRefusesAndReports)
{
    // Paths of the fixture: "upper" differs from "a" only in case, "empty" has zero bytes,
    // "report" has two dots, "folder.txt" is a directory with a text name, and "missing" is never
    // created.
    const std::string a = MakeFile("a.txt");
    const std::string upper = MakeFile("A.txt");
    const std::string empty = MakeFile("empty.txt", "");
    const std::string report = MakeFile("report.final.txt");
    testsupport::MakeDirs(m_dir / "folder.txt");
    const std::string folder = m_dir / "folder.txt";
    const std::string missing = m_dir / "missing.txt";

    const AddCase cases[] = {
        // clang-format off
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
        // One box per kind: the first file named, the others counted.
        {"a folder, a missing file and a duplicate",
         [&](FileListTest&) { return std::vector<std::string>{folder, a, missing, empty, a}; },
         [&](FileListTest&) { return std::vector<std::string>{a}; },
         [&](FileListTest&) {
             // Worked example: of folder, a, missing, empty, a, three paths share the refusal box,
             // so folder is named and the others become "... and 2 more". The second "a" gets its
             // own duplicate box, and only one row remains.
             return std::vector<std::string>{kEmptyText + folder + "\n... and 2 more",
                                             " This file already exists  \n " + a};
         }},
        // clang-format on
    };
    // Each case starts from an empty list and an empty dialog record, so no row or box carries
    // over from the case before.
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        List()->RemoveAllRows();
        m_dialogs.Clear();
        Add(c.paths(*this));
        EXPECT_EQ(c.rows(*this), Paths());
        EXPECT_EQ(c.messages(*this), m_dialogs.Shown());
        // The grid is shown only while it has rows.
        EXPECT_EQ(!c.rows(*this).empty(), List()->GetGrid()->IsShown());
    }
}

TEST_F(FileListTest, PathThatIsNotAbsoluteIsRefusedAndRemembersNoFolder)
{
    // Adding "a" first sets the last convert folder to m_dir, which the refused relative paths
    // must then leave alone.
    const std::string a = MakeFile("a.txt");
    // The same names in the program's working folder: a relative path would find them.
    testsupport::WorkingFolder here(m_dir.path());
    MakeFile("b.txt");
    testsupport::MakeDirs(m_dir / "sub");
    MakeFile("sub/c.txt");
    Add({a});
    m_dialogs.Clear();
    // The empty string counts as one of the refused paths. Worked example: four paths give one box
    // that names "b.txt" and counts 3 more.
    Add({"b.txt", "", "sub/c.txt", "./b.txt"});
    EXPECT_EQ(std::vector<std::string>{a}, Paths());
    EXPECT_EQ(std::vector<std::string>{std::string(kEmptyText) + "b.txt\n... and 3 more"}, m_dialogs.Shown());
    EXPECT_EQ(m_dir.path(), TheDomainConfig->GetLastConvertDir().utf8_string());

    // A refused file still counts as the folder the user came from.
    testsupport::MakeDirs(m_dir / "other");
    // The file is refused as empty, yet the last convert folder still moves to "other".
    const std::string empty = MakeFile("other/empty.txt", "");
    Add({empty});
    EXPECT_EQ(m_dir / "other", TheDomainConfig->GetLastConvertDir().utf8_string());
}

// Names holding a bar or a line break, with the files a split name would point at lying in
// the program's working folder: every way of adding lists each file whole, and never a file
// of the working folder.
TEST_F(FileListTest, NamesWithBarsAndLineBreaksArriveWholeByEveryRoute)
{
    testsupport::MakeDirs(m_dir / "in");
    std::vector<std::string> files = {MakeFile("in/a|b.txt"), MakeFile("in/x\ny.txt")};
    // Scans and drops may list files in any order, so both sides are sorted before they are
    // compared.
    std::sort(files.begin(), files.end());
    testsupport::TempDir work;
    // Decoys named after the pieces that a split on '|' or '\n' would give. If any of them is
    // listed, a name was split and resolved against the working folder.
    for (const char* decoy : {"b.txt", "y.txt", "x", "a"})
        testsupport::WriteFile(work / decoy, "not chosen\n");
    testsupport::WorkingFolder here(work.path());
    wxArrayString names;
    for (const std::string& file : files)
        names.Add(wxString::FromUTF8(file));
    // The open-file route takes its paths from this chooser. The real chooser is put back at the
    // end so that later tests use it.
    FileAdder::InstallFileChooser([&](const wxString&, const wxString&) { return names; });

    struct Route {
        const char* name;
        std::function<void()> add;
    };
    const Route routes[] = {
        {"dropped files", [&] { dynamic_cast<DnDFile*>(List()->GetDropTarget())->OnDropFiles(5, 5, names); }},
        {"dropped folder",
         [&] {
             wxArrayString folder;
             folder.Add(wxString::FromUTF8(m_dir / "in"));
             dynamic_cast<DnDFile*>(List()->GetDropTarget())->OnDropFiles(5, 5, folder);
         }},
        {"open-file dialog",
         [&] {
             wxCommandEvent command(wxEVT_MENU, ID_ADD_FILE);
             List()->GetEventHandler()->ProcessEvent(command);
         }},
        {"folder scan", [&] { ASSERT_TRUE(FileAdder::StartFolderScan(wxString::FromUTF8(m_dir / "in"))); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        List()->RemoveAllRows();
        m_dialogs.Clear();
        route.add();
        // The folder routes deliver rows later through the scan workers, so the events are pumped
        // until both rows appear.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return List()->GetRowCount() == 2; }));
        // Waits for the workers to go idle, so that no late delivery lands in the next route's
        // list.
        EXPECT_TRUE(FileAdder::ScanWorkers().WaitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
        testsupport::Settle();
        std::vector<std::string> listed = Paths();
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(files, listed);
        EXPECT_EQ(std::vector<std::string>{}, m_dialogs.Shown());
        // The name cell must equal the part after the last '/', so a line break inside a name
        // stays in its cell.
        for (int row = 0; row < List()->GetRowCount(); ++row)
            EXPECT_EQ(List()->GetFilePath(row).AfterLast('/'), List()->GetCellValue(row, COLUMN_FILE_NAME));
    }
    FileAdder::InstallFileChooser(&GuiServices::ChooseFiles);
}

TEST_F(FileListTest, RowHoldsTheFileTexts)
{
    // Worked example: 2048 bytes is 2048 / 1024 = 2.0, shown as "2.0KB".
    const std::string report = MakeFile("report.final.txt", std::string(2048, 'x'));
    const std::string plain = MakeFile("README");
    Add({report, plain});
    ASSERT_EQ(2, List()->GetRowCount());
    PuGrid* grid = List()->GetGrid();

    EXPECT_EQ("report.final.txt", Cell(0, 0));
    EXPECT_EQ("2.0KB", Cell(0, 1));
    EXPECT_EQ("PDF", Cell(0, 2));
    // Only the last extension is dropped: "report.final.txt" gives "report.final".
    EXPECT_EQ("report.final", Cell(0, 3));
    EXPECT_EQ("Not Converted", Cell(0, 4));
    EXPECT_EQ("", Cell(1, 3)) << "a name without a dot has no output name";
    EXPECT_EQ(28, grid->GetRowSize(0));
    // Name, size and status cannot be edited, while output type and output name can.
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
    // The height matches the 28-pixel row. The bitmap is cleared to white so that both drawings
    // start from the same pixels.
    const wxSize size(168, 28);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The attribute is reference-counted and is released with DecRef once drawn.
    wxGridCellAttr* attr = grid.GetOrCreateCellAttr(row, 4);
    renderer.Draw(grid, *attr, dc, wxRect(wxPoint(0, 0), size), row, 4, false);
    attr->DecRef();
    // The bitmap is taken out of the memory DC before it is converted to an image.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The cell as a renderer with the expected colour, label and percentage would draw it.
wxImage Expected(PuGrid& grid, int row, const wxColour& colour, const wxString& label, int percent)
{
    // A fresh renderer set to the expected colour, label and percentage, drawn into the same cell.
    // A pixel match shows the row's renderer holds the same state, without the test knowing the
    // drawing layout.
    NyGridCellRenderer reference;
    reference.SetColour(colour);
    reference.SetLabel(label);
    reference.m_percent = percent;
    return DrawCell(grid, reference, row);
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    // Compares only the RGB bytes, three per pixel. The size check comes first so that memcmp
    // reads equal lengths.
    return a.GetSize() == b.GetSize() &&
           memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth() * a.GetHeight() * 3)) == 0;
}

TEST_F(FileListTest, StatusEventsDrawKindColourAndLabel)
{
    Add({MakeFile("one.txt"), MakeFile("two.txt")});
    PuGrid* grid = List()->GetGrid();
    const wxColour orange(252, 156, 0);
    const wxColour white(255, 255, 255);

    // A start event for row 1 blanks its text and draws it white with "Converting..." at 0%. Row 0
    // keeps "Not Converted".
    wxCommandEvent started(EVT_ROW_STARTED, ID_FILE_LIST);
    started.SetInt(1);
    List()->GetEventHandler()->ProcessEvent(started);
    EXPECT_EQ(" ", Cell(1, 4));
    EXPECT_EQ("Not Converted", Cell(0, 4));
    EXPECT_TRUE(SameImage(Expected(*grid, 1, white, "Converting...", 0),
                          DrawCell(*grid, *grid->GetRenderer(1, COLUMN_STATUS), 1)));

    struct StatusCase {
        int kind;
        int value;
        wxColour colour;
        const char* label;
        int percent;
    };
    // Each row follows the one before: a kind that changes nothing keeps what came earlier.
    const StatusCase cases[] = {
        {STATUS_PERCENT, 40, orange, "40%", 40},    {STATUS_CONVERTING, 0, white, "Converting...", 40},
        {STATUS_PERCENT, 100, orange, "100%", 100}, {STATUS_FAILED, 7, orange, "Failed", 100},
        {STATUS_STOPPED, 3, orange, "Stop", 100},   {9, 55, orange, "Stop", 100},
    };
    testsupport::EventCounter statusSeen(List()->GetEventHandler(), EVT_ROW_STATUS);
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Queued on the heap, because QueueEvent takes ownership of the event.
        auto* event = new GaGridCellRenderCommandEvent(EVT_ROW_STATUS, ID_FILE_LIST);
        event->SetRow(1);
        event->SetColumn(4);
        event->SetKind(c.kind);
        event->SetInt(c.value);
        List()->GetEventHandler()->QueueEvent(event);
        // Waits for one more handled status event, so the cell is drawn only after the renderer
        // was updated.
        ASSERT_TRUE(statusSeen.WaitFor(statusSeen.Count() + 1));
        EXPECT_TRUE(SameImage(Expected(*grid, 1, c.colour, c.label, c.percent),
                              DrawCell(*grid, *grid->GetRenderer(1, COLUMN_STATUS), 1)));
    }
}

TEST_F(FileListTest, StatusForMissingRowIsIgnored)
{
    Add({MakeFile("one.txt")});
    // Rows 1, 5 and -1 all lie outside a one-row list. Both kinds of event are queued for each of
    // them, and the single row must stay as it was.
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
    // Clears the selection so that no selection colour covers the cell in the capture.
    grid->ClearSelection();
    wxRect cell = grid->CellToRect(1, 4);
    // The cell rectangle is moved from grid coordinates through the scroll offset into client and
    // then screen coordinates, so the capture covers the cell itself.
    grid->CalcScrolledPosition(cell.x, cell.y, &cell.x, &cell.y);
    cell.SetPosition(grid->GetGridWindow()->ClientToScreen(cell.GetPosition()));
    auto orangeWidth = [&](const wxImage& shot) {
        int width = 0;
        // Counts the near-orange pixels on one scanline, 6 pixels below the middle, allowing each
        // channel to be off by up to 7.
        const int y = shot.GetHeight() / 2 + 6;
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (std::abs(shot.GetRed(x, y) - 252) < 8 && std::abs(shot.GetGreen(x, y) - 156) < 8 &&
                shot.GetBlue(x, y) < 8)
                ++width;
        return width;
    };
    // Painting happens later, so the capture is retried until some orange shows.
    const wxImage shot = testsupport::CaptureWhen(cell, [&](const wxImage& image) { return orangeWidth(image) > 0; });
    ASSERT_TRUE(shot.IsOk());
    // Worked example: a cell 150 pixels wide gives 40 * 150 / 100 = 60, with 3 pixels of slack.
    const int expected = 40 * cell.width / 100;
    EXPECT_NEAR(expected, orangeWidth(shot), 3) << "cell width " << cell.width;
}

TEST_F(FileListTest, BusyListRefusesCellEdits)
{
    Add({MakeFile("one.txt")});
    PuGrid* grid = List()->GetGrid();
    // Column 3 is editable, so only the busy state can stop the editor from opening.
    grid->SetGridCursor(0, 3);

    List()->SetBusy();
    grid->EnableCellEditControl(true);
    EXPECT_FALSE(grid->IsCellEditControlShown());

    List()->EndBusy();
    grid->EnableCellEditControl(true);
    EXPECT_TRUE(grid->IsCellEditControlShown());
    // Closes the editor so that it does not stay open into the teardown.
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
    // Once emptied, the list answers an empty path for row 0 rather than the old one.
    EXPECT_EQ("", List()->GetFilePath(0).utf8_string());
    // Adding "b" again shows no duplicate box, which shows that the old paths were forgotten.
    Add({b});
    EXPECT_EQ(std::vector<std::string>{b}, Paths());
    EXPECT_TRUE(m_dialogs.Shown().empty());
}

}  // namespace

// The user's commands on the file list, given as a person gives them: the Delete key, the
// list's command ids as the menus send them, the pop-up menu, cell edits; every message box
// is expected with its text.
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "AppEvents.h"
#include "ConvertRun.h"
#include "ExpectDialog.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NyGridCellRenderer.h"
#include "OutputWindow.h"
#include "PuGrid.h"
#include "SelectWindowEPUB.h"
#include "UiScript.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

const char kDeleteQuestion[] = "Are you sure you want to remove the selected items from the list?";
const char kClearQuestion[] = "Are you sure you want to clear all the items from the list?";

class ListCommandTest : public MainFrameTest {
protected:
    PuGrid* Grid() const { return List()->GetGrid(); }

    // Four rows a.txt to d.txt; rows 0, 1 and 3 carry a status of their own, so a status
    // left behind at the wrong row shows.
    void AddFourRows()
    {
        List()->RemoveAllRows();
        m_files.clear();
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            m_files.push_back(MakeFile(name));
        Add(m_files);
        ASSERT_EQ(4, List()->GetRowCount());
        Status(0, STATUS_PERCENT, 40);
        Status(1, STATUS_FAILED, 0);
        Status(3, STATUS_PERCENT, 75);
        m_rows.clear();
        for (int row = 0; row < 4; ++row)
            m_rows.push_back(Describe(row));
    }

    void Status(int row, int kind, int value)
    {
        wxCommandEvent started(EVT_ROW_STARTED, ID_FILE_LIST);
        started.SetInt(row);
        List()->GetEventHandler()->ProcessEvent(started);
        GaGridCellRenderCommandEvent status(EVT_ROW_STATUS, ID_FILE_LIST);
        status.SetRow(row);
        status.SetColumn(4);
        status.SetKind(kind);
        status.SetInt(value);
        List()->GetEventHandler()->ProcessEvent(status);
    }

    // Everything a row shows and holds: path, the five cells and the status bar.
    std::string Describe(int row) const
    {
        std::string text = List()->GetFilePath(row).utf8_string();
        for (int column = 0; column < 5; ++column)
            text += " | " + List()->GetCellValue(row, column).utf8_string();
        auto* renderer = dynamic_cast<NyGridCellRenderer*>(Grid()->GetRenderer(row, COLUMN_STATUS));
        if (renderer)
            text += " | " + std::to_string(renderer->m_percent) + " " + renderer->GetLabel().utf8_string() + " " +
                    renderer->GetColour().GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
        return text;
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < List()->GetRowCount(); ++row)
            rows.push_back(Describe(row));
        return rows;
    }

    // The original rows in the given order.
    std::vector<std::string> Original(const std::vector<int>& order) const
    {
        std::vector<std::string> rows;
        for (int row : order)
            rows.push_back(m_rows[row]);
        return rows;
    }

    void Select(const std::vector<int>& rows)
    {
        Grid()->ClearSelection();
        for (int row : rows)
            Grid()->SelectRow(row, true);
    }

    std::vector<int> Selected() const
    {
        wxArrayInt rows;
        List()->GetSelectedRows(rows);
        return std::vector<int>(rows.begin(), rows.end());
    }

    // The command as the menu bar and the pop-up menu hand it to the list.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        List()->GetEventHandler()->ProcessEvent(event);
    }

    wxPoint CellOnScreen(int row, int column) const
    {
        wxRect cell = Grid()->CellToRect(row, column);
        Grid()->CalcScrolledPosition(cell.x, cell.y, &cell.x, &cell.y);
        return Grid()->GetGridWindow()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    }

    // Keys go where the pointer is (no window manager here) and then to the focused window.
    void PressKey(int key)
    {
        testsupport::MoveMouse(m_sim, Grid()->GetGridWindow()->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
        Grid()->GetGridWindow()->SetFocus();
        testsupport::Settle();
        m_sim.Char(key);
        testsupport::Settle();
    }

    std::vector<std::string> m_files;
    std::vector<std::string> m_rows;
};

struct DeleteCase {
    const char* name;
    std::vector<int> selected;
    // The message box and its answer; none when nothing is asked.
    const char* message;
    int answer;
    std::vector<int> kept;
};

TEST_F(ListCommandTest, DeleteKeyRemovesSelectedRowsWithTheirPathsAndStatus)
{
    const DeleteCase cases[] = {
        {"rows 1 and 2", {1, 2}, kDeleteQuestion, wxID_OK, {0, 3}},
        {"rows 0 and 3", {0, 3}, kDeleteQuestion, wxID_OK, {1, 2}},
        {"cancelled", {1, 2}, kDeleteQuestion, wxID_CANCEL, {0, 1, 2, 3}},
        {"every row", {0, 1, 2, 3}, kDeleteQuestion, wxID_OK, {}},
        {"nothing selected", {}, "Delete failed! No selected file!", wxID_OK, {0, 1, 2, 3}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddFourRows();
        Select(c.selected);
        wxTEST_DIALOG(PressKey(WXK_DELETE), ExpectMessage(c.message, c.answer));
        EXPECT_EQ(Original(c.kept), Rows());
        EXPECT_EQ(!c.kept.empty(), Grid()->IsShown());
        // The duplicate test follows the rows: a deleted file can come back, a kept one cannot.
        for (int row = 0; row < 4; ++row) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), row) != c.kept.end();
            if (kept) {
                wxTEST_DIALOG(Add({m_files[row]}), ExpectMessage(" This file already exists  \n " + m_files[row]));
            } else {
                EXPECT_NO_DIALOG(Add({m_files[row]}));
            }
        }
        EXPECT_EQ(4, List()->GetRowCount());
    }

    List()->RemoveAllRows();
    wxTEST_DIALOG(Command(ID_DELETE_ROWS), ExpectMessage("Delete failed! No file!"));
}

// Ten thousand rows: they go in together, and the commands that remove and move rows
// keep paths, cells and status together and the duplicate test in step with them.
TEST_F(ListCommandTest, TenThousandRowsStayAlignedThroughDeleteAndMove)
{
    const int count = 10000;
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i)
        files.push_back(MakeFile("f" + std::to_string(i) + ".txt"));
    EXPECT_NO_DIALOG(Add(files));
    ASSERT_EQ(count, List()->GetRowCount());
    EXPECT_EQ(files, Paths());
    EXPECT_TRUE(Grid()->IsShown());
    wxTEST_DIALOG(Add({files[5000]}), ExpectMessage(" This file already exists  \n " + files[5000]));

    for (int row : {3, 4, 9998})
        Status(row, STATUS_PERCENT, row % 100);
    std::vector<std::string> before = Rows();

    // Every third row, and the last row: thousands of separate runs.
    std::vector<int> selected;
    std::vector<std::string> kept;
    for (int row = 0; row < count; ++row) {
        if (row % 3 == 0 || row == count - 1)
            selected.push_back(row);
        else
            kept.push_back(before[row]);
    }
    Grid()->BeginBatch();
    Grid()->ClearSelection();
    for (int row : selected)
        Grid()->SelectBlock(row, 0, row, 4, true);
    Grid()->EndBatch();
    wxTEST_DIALOG(Command(2018), ExpectMessage(kDeleteQuestion));
    ASSERT_EQ(kept, Rows());
    EXPECT_TRUE(Selected().empty());

    // A deleted file can come back (at the end); a kept one is still refused.
    wxTEST_DIALOG(Add({files[4]}), ExpectMessage(" This file already exists  \n " + files[4]));
    EXPECT_NO_DIALOG(Add({files[0]}));
    kept.push_back(Describe(List()->GetRowCount() - 1));
    EXPECT_EQ(files[0], List()->GetFilePath(List()->GetRowCount() - 1).utf8_string());

    // Row 2 (f4.txt, 4%) moves up over row 1 (f2.txt).
    Select({2});
    Command(2019);
    std::swap(kept[1], kept[2]);
    EXPECT_EQ(kept, Rows());
    EXPECT_EQ(std::vector<int>{1}, Selected());
}

TEST_F(ListCommandTest, ClearAllAsksAndEmptiesTheList)
{
    wxTEST_DIALOG(Command(ID_CLEAR_ALL), ExpectMessage("Clear failed! No file!"));

    AddFourRows();
    wxTEST_DIALOG(Command(ID_CLEAR_ALL), ExpectMessage(kClearQuestion, wxID_CANCEL));
    EXPECT_EQ(Original({0, 1, 2, 3}), Rows());

    wxTEST_DIALOG(Command(ID_CLEAR_ALL), ExpectMessage(kClearQuestion, wxID_OK));
    EXPECT_EQ(0, List()->GetRowCount());
    EXPECT_FALSE(Grid()->IsShown());
    EXPECT_NO_DIALOG(Add(m_files));
    EXPECT_EQ(4, List()->GetRowCount());
}

struct MoveCase {
    const char* name;
    std::vector<int> selected;
    int command;
    std::vector<int> order;
    // Refusal text; empty when nothing is said.
    const char* message;
    std::vector<int> selectedAfter;
};

TEST_F(ListCommandTest, MoveUpAndDownCarryTheWholeRow)
{
    const MoveCase cases[] = {
        {"row 3 up", {3}, 2019, {0, 1, 3, 2}, "", {2}},
        {"row 1 down", {1}, 2020, {0, 2, 1, 3}, "", {2}},
        {"row 0 up", {0}, 2019, {0, 1, 2, 3}, "", {0}},
        {"last row down", {3}, 2020, {0, 1, 2, 3}, "", {3}},
        {"two rows up", {1, 2}, 2019, {0, 1, 2, 3}, "Move up failed! Please select one file!", {1, 2}},
        {"two rows down", {0, 3}, 2020, {0, 1, 2, 3}, "Move down failed! Please select one file!", {0, 3}},
        {"nothing selected", {}, 2019, {0, 1, 2, 3}, "Move failed! No selected file!", {}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddFourRows();
        Select(c.selected);
        if (*c.message) {
            wxTEST_DIALOG(Command(c.command), ExpectMessage(c.message));
        } else {
            EXPECT_NO_DIALOG(Command(c.command));
        }
        EXPECT_EQ(Original(c.order), Rows());
        EXPECT_EQ(c.selectedAfter, Selected());
    }

    // Moves keep the duplicate test in step: every file is still listed once.
    AddFourRows();
    Select({2});
    Command(ID_MOVE_UP);
    Command(ID_MOVE_UP);
    EXPECT_EQ(Original({2, 0, 1, 3}), Rows());
    wxTEST_DIALOG(Add({m_files[2]}), ExpectMessage(" This file already exists  \n " + m_files[2]));

    List()->RemoveAllRows();
    wxTEST_DIALOG(Command(ID_MOVE_DOWN), ExpectMessage("Move failed! No file!"));
}

struct EditCase {
    const char* name;
    std::string typed;
    bool refused;
    // What the cell holds afterwards.
    std::string cell;
    // Put into the editor at once, as a paste does, rather than typed key by key.
    bool pasted = false;
};

TEST_F(ListCommandTest, EditedOutputNameIsCheckedAndRestored)
{
    Add({MakeFile("report.final.txt")});
    const EditCase cases[] = {
        {"a colon", "new:name", true, "report.final"},
        {"only blanks", "   ", true, "report.final"},
        {"a slash", "a/b", true, "report.final"},
        {"a valid name with blanks", "my report ", false, "my report "},
        // Names the file system takes for no file of the folder, or refuses as too long.
        {"a dot", ".", true, "report.final"},
        {"two dots", "..", true, "report.final"},
        {"300 bytes", std::string(300, 'n'), true, "report.final", true},
        {"255 bytes with .pdf", std::string(251, 'n'), false, std::string(251, 'n'), true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Grid()->SetCellValue(0, 3, "report.final");
        Grid()->SetGridCursor(0, 3);
        Grid()->EnableCellEditControl(true);
        ASSERT_TRUE(Grid()->IsCellEditControlShown());
        auto* text = dynamic_cast<wxTextCtrl*>(Grid()->GetEditor(0, COLUMN_OUTPUT_NAME)->GetControl());
        ASSERT_NE(nullptr, text);
        text->SetFocus();
        ASSERT_TRUE(testsupport::PumpUntil([text] { return wxWindow::FindFocus() == text; }, 2000));
        text->SelectAll();
        if (c.pasted)
            text->WriteText(c.typed);
        else
            m_sim.Text(c.typed.c_str());
        ASSERT_TRUE(testsupport::PumpUntil([&] { return text->GetValue() == c.typed; }, 2000))
            << text->GetValue().utf8_string();
        if (c.refused) {
            wxTEST_DIALOG(PressKey(WXK_RETURN), ExpectMessage("Invalid file name!"));
        } else {
            EXPECT_NO_DIALOG(PressKey(WXK_RETURN));
        }
        ASSERT_TRUE(testsupport::PumpUntil([this] { return !Grid()->IsCellEditControlShown(); }, 2000));
        EXPECT_EQ(c.cell, List()->GetCellValue(0, COLUMN_OUTPUT_NAME).utf8_string());
    }
}

TEST_F(ListCommandTest, ConvertSelectedConvertsEachSelectedRowOnce)
{
    AddFourRows();
    testsupport::MakeDirs(m_dir / "out");
    auto* output = dynamic_cast<OutputWindow*>(Panel(ID_OUTPUT_PANEL));
    ASSERT_NE(nullptr, output);
    output->SetMerge(false);
    Grid()->ClearSelection();
    // Rows picked with the pointer: a click, then Ctrl-clicks, the way a person adds rows.
    m_frame->Raise();
    const std::pair<int, std::vector<int>> clicks[] = {{3, {3}}, {0, {0, 3}}, {2, {0, 2, 3}}};
    for (const auto& [row, selectedAfter] : clicks) {
        testsupport::MoveMouse(m_sim, CellOnScreen(row, 1));
        if (row != 3) {
            m_sim.KeyDown(WXK_CONTROL);
            testsupport::Settle();
        }
        testsupport::ClickLeft(m_sim);
        if (row != 3)
            m_sim.KeyUp(WXK_CONTROL);
        EXPECT_TRUE(testsupport::PumpUntil([&, &after = selectedAfter] { return Selected() == after; }, 3000))
            << "after the click on row " << row;
    }
    ASSERT_EQ((std::vector<int>{0, 2, 3}), Selected());

    Command(ID_CONVERT_SELECTED);
    ASSERT_TRUE(testsupport::PumpUntil([] { return RunState == RUN_FINISHED; }, 20000));
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }, 5000));
    std::shared_ptr<RunView> view = GetRunView();
    ASSERT_TRUE(view);
    EXPECT_EQ((std::vector<int>{0, 2, 3}), std::vector<int>(view->GetRunRows().begin(), view->GetRunRows().end()));
    EXPECT_EQ(3, view->GetRunFileCount());
    for (const char* name : {"a", "c", "d"})
        EXPECT_TRUE(testsupport::Exists(m_dir / (std::string(name) + ".pdf"))) << name;
    EXPECT_FALSE(testsupport::Exists(m_dir / "b.pdf"));

    // Nothing selected: nothing starts and nothing is said.
    Grid()->ClearSelection();
    RunState = RUN_IDLE;
    EXPECT_NO_DIALOG(Command(ID_CONVERT_SELECTED));
    EXPECT_EQ(RUN_IDLE, RunState.load());
}

TEST_F(ListCommandTest, PopupMenuOffersTheCommandsAndIsRefusedDuringARun)
{
    AddFourRows();
    std::vector<std::string> labels;
    int opened = 0;
    List()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        if (!event.GetMenu() || event.GetMenu()->IsAttached())
            return;
        ++opened;
        labels.clear();
        for (wxMenuItem* item : event.GetMenu()->GetMenuItems())
            labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
    });
    Select({1});
    m_frame->Raise();

    // Right-click, then the third item (Delete) from the keyboard; the list asks and deletes.
    {
        wxTEST_DIALOG(
            {
                testsupport::UiScript script;
                script
                    .Do("right-click row 3",
                        [&] {
                            m_sim.MouseMove(CellOnScreen(3, 1));
                            m_sim.MouseClick(wxMOUSE_BTN_RIGHT);
                        })
                    .When(
                        "menu open", [&] { return opened == 1; }, [&] {})
                    .Do("choose Delete",
                        [&] {
                            for (int i = 0; i < 3; ++i)
                                m_sim.Char(WXK_DOWN);
                            m_sim.Char(WXK_RETURN);
                        })
                    .When(
                        "row deleted", [&] { return List()->GetRowCount() == 3; }, [] {});
                EXPECT_TRUE(script.Run()) << script.Failure();
            },
            ExpectMessage(kDeleteQuestion));
    }
    EXPECT_EQ((std::vector<std::string>{"Add File", "Add Folder", "Delete", "Clear All", "-", "Move Up", "Move Down",
                                        "-", "Convert Selected"}),
              labels);
    EXPECT_EQ(Original({0, 2, 3}), Rows());

    // During a run a right-click opens nothing: the next left click selects a row at once.
    FakeRun::Reset();
    ConvertMode::Install(&FakeRun::Mode());
    dynamic_cast<OutputWindow*>(Panel(ID_OUTPUT_PANEL))->SetMerge(false);
    Grid()->ClearSelection();
    wxCommandEvent start(EVT_CONVERT_ALL, ID_FILE_LIST);
    List()->GetEventHandler()->ProcessEvent(start);
    ASSERT_TRUE(List()->IsBusy());
    testsupport::MoveMouse(m_sim, CellOnScreen(2, 1));
    m_sim.MouseClick(wxMOUSE_BTN_RIGHT);
    testsupport::Settle();
    testsupport::MoveMouse(m_sim, CellOnScreen(0, 1));
    testsupport::ClickLeft(m_sim);
    EXPECT_TRUE(testsupport::PumpUntil([this] { return Selected() == std::vector<int>{0}; }, 3000));
    EXPECT_EQ(1, opened);
    FakeRun::release = true;
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }, 5000));
}

}  // namespace

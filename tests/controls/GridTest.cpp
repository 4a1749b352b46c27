// The file grid's selection rules and the progress cell's bar.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "GuiTestSupport.h"
#include "NyGridCellRenderer.h"
#include "NyRegularCellRenderer.h"
#include "PuGrid.h"
#include "WindowIds.h"

namespace {

// Each test gets a fresh frame holding a PuGrid of 3 columns and 8 rows in row selection mode,
// shown before the test and destroyed after it.
class PuGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(10, 10), wxSize(600, 400));
        m_grid = new PuGrid(m_frame, ID_FILE_GRID, wxPoint(0, 0), wxSize(600, 400));
        m_grid->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
        m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
        m_grid->AppendCols(3);
        m_grid->AppendRows(8);
        // The fixed 28 px height lets the press tests compute positions: row n spans window y 28*n
        // to 28*n+27, so the eight rows end at y 224.
        for (int row = 0; row < 8; ++row)
            m_grid->SetRowSize(row, 28);
        // The frame is shown and waited for so the grid window has a real client size before any
        // press or scroll.
        testsupport::ShowAndWait(m_frame);
    }
    void TearDown() override { testsupport::DestroyAndWait(m_frame); }

    // Sends a synthetic cell-click grid event on column 1 with Ctrl down (the first
    // wxKeyboardState flag) and no pixel position. It goes straight to the grid's handlers without
    // moving the pointer.
    void CtrlClick(int row)
    {
        wxKeyboardState keys(true, false, false, false);
        wxGridEvent event(m_grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, m_grid, row, 1, -1, -1, true, keys);
        m_grid->ProcessWindowEvent(event);
    }

    // A left click on the cell area at a point of the visible window.
    void PressAt(int y)
    {
        // Press and release go to the grid window's own handler in its window coordinates. Settle
        // then lets queued events run before the selection is read.
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(wxPoint(30, y));
        event.SetEventObject(m_grid->GetGridWindow());
        m_grid->GetGridWindow()->GetEventHandler()->ProcessEvent(event);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.SetPosition(wxPoint(30, y));
        release.SetEventObject(m_grid->GetGridWindow());
        m_grid->GetGridWindow()->GetEventHandler()->ProcessEvent(release);
        testsupport::Settle();
    }

    // Copied into a std::vector so EXPECT_EQ can compare and print it.
    std::vector<int> Selected() const
    {
        wxArrayInt rows = m_grid->GetAllSelectedRows();
        return std::vector<int>(rows.begin(), rows.end());
    }

    wxFrame* m_frame = nullptr;
    PuGrid* m_grid = nullptr;
};

struct SelectionCase {
    const char* name;
    std::function<void(PuGrid&)> select;
    std::vector<int> expected;
};

TEST_F(PuGridTest, AllSelectedRowsListsEachRowOnceInOrder)
{
    // The trailing true adds to the current selection, while without it a block replaces it. In
    // the overlapping case, rows 5-6, 3, 2-4 and 4-5 share rows 4 and 5, yet each must appear once
    // and in order.
    const SelectionCase cases[] = {
        {"one row", [](PuGrid& g) { g.SelectRow(3); }, {3}},
        {"a block", [](PuGrid& g) { g.SelectBlock(2, 0, 4, 2); }, {2, 3, 4}},
        {"a row plus a block",
         [](PuGrid& g) {
             g.SelectRow(1);
             g.SelectBlock(2, 0, 4, 2, true);
         },
         {1, 2, 3, 4}},
        {"overlapping blocks",
         [](PuGrid& g) {
             g.SelectBlock(5, 0, 6, 2);
             g.SelectRow(3, true);
             g.SelectBlock(2, 0, 4, 2, true);
             g.SelectBlock(4, 0, 5, 2, true);
         },
         {2, 3, 4, 5, 6}},
        {"after deselect",
         [](PuGrid& g) {
             // Deselecting the middle row of the 2-4 block leaves {2, 4}.
             g.SelectBlock(2, 0, 4, 2);
             g.DeselectRow(3);
         },
         {2, 4}},
        {"nothing", [](PuGrid&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared between cases so no case inherits rows from the one before.
        m_grid->ClearSelection();
        c.select(*m_grid);
        EXPECT_EQ(c.expected, Selected());
    }
}

TEST_F(PuGridTest, CtrlClickTogglesRowKeepingOthers)
{
    // The Ctrl-clicks toggle one row at a time: 5 is added, 6 is added, then 5 is removed again,
    // and row 1 survives throughout.
    m_grid->SelectRow(1);
    CtrlClick(5);
    EXPECT_EQ((std::vector<int>{1, 5}), Selected());
    CtrlClick(6);
    EXPECT_EQ((std::vector<int>{1, 5, 6}), Selected());
    CtrlClick(5);
    EXPECT_EQ((std::vector<int>{1, 6}), Selected());
}

TEST_F(PuGridTest, ClickBelowLastRowClearsSelection)
{
    m_grid->SelectBlock(1, 0, 2, 2);
    // 28*8+30 = 254 is 30 px below the last row's bottom at 224.
    PressAt(28 * 8 + 30);
    EXPECT_TRUE(Selected().empty());

    // A press on a row does not clear by itself.
    m_grid->SelectRow(4);
    // 28*4+5 = 117 falls in row 4 (112 to 139).
    PressAt(28 * 4 + 5);
    EXPECT_FALSE(Selected().empty());
}

// Scrolled to the end, the window shows an empty band under the last row. A press there is
// below the rows, although the same window position would be on a row of an unscrolled list.
TEST_F(PuGridTest, ClickBelowRowsOfScrolledListUsesListPosition)
{
    // 48 rows of 28 px make 1344 px, more than the window shows, so the scroll to 10000 stops at
    // the end of the list.
    m_grid->AppendRows(40);
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        m_grid->SetRowSize(row, 28);
    m_grid->Scroll(0, 10000);
    testsupport::Settle();
    int top = 0;
    // top receives the list y shown at the window's top edge.
    m_grid->CalcUnscrolledPosition(0, 0, nullptr, &top);
    ASSERT_GT(top, 28 * 8);
    const int bottom = m_grid->GetGridWindow()->GetClientSize().y - 2;
    // In list coordinates the press point is past the last row, but the same raw window y would
    // hit a row. This is what makes the test tell the two apart.
    ASSERT_EQ(wxNOT_FOUND, m_grid->YToRow(top + bottom));
    ASSERT_NE(wxNOT_FOUND, m_grid->YToRow(bottom));

    m_grid->SelectRow(45);
    PressAt(bottom);
    EXPECT_TRUE(Selected().empty());
    m_grid->SelectRow(45);
    PressAt(10);  // on a row
    EXPECT_FALSE(Selected().empty());
}

TEST_F(PuGridTest, RendererAccessKeepsReferenceCount)
{
    // The grid holds its own reference to the renderer. Five GetRenderer calls must hand back the
    // same object without leaving the count raised.
    auto* renderer = new NyGridCellRenderer;
    m_grid->SetCellRenderer(0, 2, renderer);
    const int before = renderer->GetRefCount();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(renderer, m_grid->GetRenderer(0, 2));
    EXPECT_EQ(before, renderer->GetRefCount());
    // Column 1 has no editor set, so this one comes from the grid's defaults.
    wxGridCellEditor* editor = m_grid->GetEditor(0, 1);
    ASSERT_NE(nullptr, editor);
    const int editorCount = editor->GetRefCount();
    m_grid->GetEditor(0, 1);
    EXPECT_EQ(editorCount, editor->GetRefCount());
}

// Width of the bar drawn in the cell: columns whose bottom-row pixel is not white.
int BarWidth(PuGrid& grid, wxGridCellRenderer& renderer, int cellWidth)
{
    // A 200 px white canvas leaves room to the right of the cell, so any drawing past cellWidth
    // would also be counted.
    wxBitmap bitmap(200, 28);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // GetOrCreateCellAttr hands back a reference that the caller owns, and DecRef below releases
    // it.
    wxGridCellAttr* attr = grid.GetOrCreateCellAttr(0, 0);
    attr->SetBackgroundColour(*wxWHITE);
    renderer.Draw(grid, *attr, dc, wxRect(0, 0, cellWidth, 28), 0, 0, false);
    attr->DecRef();
    // The bitmap is deselected from the DC before it is converted to an image.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    int width = 0;
    // A column counts as bar when any channel at y 25 is below 240.
    for (int x = 0; x < 200; ++x)
        if (image.GetRed(x, 25) < 240 || image.GetGreen(x, 25) < 240 || image.GetBlue(x, 25) < 240)
            ++width;
    return width;
}

TEST_F(PuGridTest, StatusBarIsPercentOfCellWidth)
{
    struct BarCase {
        int percent;
        int cell;
        int expected;
    };
    // The bar is percent of the cell width, truncated: 50% of 81 is 40.5, giving 40, and 99% gives
    // 80.19, giving 80.
    for (const BarCase& c : {BarCase{50, 81, 40}, BarCase{100, 81, 81}, BarCase{99, 81, 80}, BarCase{0, 81, 0}}) {
        SCOPED_TRACE(c.percent);
        NyGridCellRenderer renderer;
        renderer.SetColour(wxColour(252, 156, 0));
        renderer.SetLabel(wxString::Format("%d%%", c.percent));
        renderer.m_percent = c.percent;
        EXPECT_EQ(c.expected, BarWidth(*m_grid, renderer, c.cell));
    }
    // The finished-row renderer fills the whole 81 px cell.
    NyRegularCellRenderer finished;
    EXPECT_EQ(81, BarWidth(*m_grid, finished, 81));
}

}  // namespace

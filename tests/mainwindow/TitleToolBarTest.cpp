// The main window's own title bar and its tool bar, used with the real pointer: the icon,
// title and buttons in place, dragging the window by the bar, close (with and without a
// run) and minimise; the tool bar's buttons reaching the file list and locked during a run;
// and a screenshot of the whole window.
#include <algorithm>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/grid.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "ConvertRun.h"
#include "DomainConfig.h"
#include "FileAdder.h"
#include "GaBitmapButton.h"
#include "GuiServices.h"
#include "GuiTestSupport.h"
#include "ImageUtil.h"
#include "MainWindowTestSupport.h"
#include "NyToolBar.h"
#include "PuGrid.h"
#include "ScreenCapture.h"
#include "SelectWindowEPUB.h"
#include "TitleWindow.h"
#include "VoTitleLabel.h"
#include "WindowIds.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

using namespace mainwindowtest;

namespace {

// Compared verbatim with what the dialog recorder captured, so any change in wording fails these
// tests.
const char kExitQuestion[] = "The file is converting, do you want to exit this program?";
const char kDeleteQuestion[] = "Are you sure you want to remove the selected items from the list?";
const char kClearQuestion[] = "Are you sure you want to clear all the items from the list?";

wxImage ThemeImage(const char* entry)
{
    wxImage image;
    // A failed read is a non-fatal failure naming the entry; the image is returned as it was left.
    EXPECT_TRUE(ImageUtil::ReadThemeImage(entry, wxBITMAP_TYPE_PNG, image)) << entry;
    return image;
}

// How many opaque pixels of `picture` differ from what `shot` shows at `at`.
int Mismatches(const wxImage& shot, const wxPoint& at, const wxImage& picture)
{
    // Pixels with alpha below 255 are skipped, so edges that blend into the background never
    // count. A pixel outside the shot counts as wrong. Otherwise the channel differences are
    // summed and only a sum over 24 counts: each channel off by 8 gives 24 and passes, off by 9
    // gives 27 and counts.
    int wrong = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            if (picture.HasAlpha() && picture.GetAlpha(x, y) != 255)
                continue;
            const int sx = at.x + x, sy = at.y + y;
            if (sx >= shot.GetWidth() || sy >= shot.GetHeight()) {
                ++wrong;
                continue;
            }
            const int d = std::abs(shot.GetRed(sx, sy) - picture.GetRed(x, y)) +
                          std::abs(shot.GetGreen(sx, sy) - picture.GetGreen(x, y)) +
                          std::abs(shot.GetBlue(sx, sy) - picture.GetBlue(x, y));
            wrong += d > 24;
        }
    return wrong;
}

int WhitePixels(const wxImage& shot, const wxRect& area)
{
    // Counts pixels whose red, green and blue are all above 235, clipped to the shot. GetBottom is
    // y + height - 1, hence the +1: an area at y 0 with height 30 covers rows 0 to 29.
    int white = 0;
    for (int y = area.y; y < area.GetBottom() + 1 && y < shot.GetHeight(); ++y)
        for (int x = area.x; x < area.GetRight() + 1 && x < shot.GetWidth(); ++x)
            white += shot.GetRed(x, y) > 235 && shot.GetGreen(x, y) > 235 && shot.GetBlue(x, y) > 235;
    return white;
}

class TitleBarTest : public MainFrameTest {
protected:
    // Null if the panel is not a TitleWindow.
    TitleWindow* Bar() const { return dynamic_cast<TitleWindow*>(Panel(ID_TITLE_BAR)); }

    wxImage Shot(wxWindow* window)
    {
        // Raised and settled so that nothing covers the window and pending paints are done before
        // the real screen pixels are read.
        m_frame->Raise();
        testsupport::Settle();
        testsupport::WaitForPaint(window);
        return testsupport::CaptureScreen(window->GetScreenRect());
    }

    // Presses at `grab` of `on`, moves by `by` in steps with the button held, releases.
    void DragBy(wxWindow* on, const wxPoint& grab, const wxPoint& by)
    {
        m_frame->Raise();
        testsupport::Settle();
        const wxPoint start = on->ClientToScreen(grab);
        testsupport::MoveMouse(m_sim, start);
        testsupport::PressLeft(m_sim);
        // Four steps with integer division: by (10, 5) passes start+(2,1), (5,2), (7,3) and ends
        // exactly at (10,5).
        for (int i = 1; i <= 4; ++i)
            testsupport::MoveMouse(m_sim, start + wxPoint(by.x * i / 4, by.y * i / 4));
        testsupport::ReleaseLeft(m_sim);
    }

    void StartFakeRun()
    {
        FakeRun::Reset();
        // Installs the fake mode, turns merge off and sends convert-all straight to the list. The
        // fake run stays in progress until a test sets FakeRun::release, as the tests below do.
        ConvertMode::Install(&FakeRun::Mode());
        MergeFlag = false;
        wxCommandEvent convertAll(EVT_CONVERT_ALL, ID_FILE_LIST);
        List()->GetEventHandler()->ProcessEvent(convertAll);
        ASSERT_TRUE(testsupport::PumpUntil([] { return FakeRun::entered.load(); }));
    }
};

TEST_F(TitleBarTest, IconTitleAndButtonsInPlace)
{
    TitleWindow* bar = Bar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(wxSize(800, 30), bar->GetBestSize());
    auto* title = dynamic_cast<VoTitleLabel*>(bar->FindWindow(ID_TITLE_LABEL));
    ASSERT_NE(nullptr, title);
    EXPECT_EQ("Brivexa Folionix", title->GetLabel());
    // The icon is drawn at (13, 7), 16 wide, so the title begins 5 pixels past its right edge.
    EXPECT_EQ(wxPoint(34, 7), title->GetPosition());
    // Dragging the title moves the frame, not the label.
    EXPECT_EQ(m_frame, title->GetMoveWindow());
    const wxSize buttonSize = ThemeImage("image/titlebar/minimize-normal.png").GetSize();
    wxWindow* minimize = bar->FindWindow(ID_TITLE_MINIMIZE);
    wxWindow* close = bar->FindWindow(ID_TITLE_CLOSE);
    ASSERT_TRUE(minimize && close);
    EXPECT_EQ(wxRect(wxPoint(701, 5), buttonSize), minimize->GetRect());
    // The close button sits 4 pixels right of minimise, both taking their size from the minimise
    // picture.
    EXPECT_EQ(wxRect(wxPoint(701 + buttonSize.x + 4, 5), buttonSize), close->GetRect());

    const wxImage shot = Shot(bar);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(0, Mismatches(shot, wxPoint(13, 7), ThemeImage("image/application/application.png")));
    EXPECT_EQ(0, Mismatches(shot, wxPoint(701, 5), ThemeImage("image/titlebar/minimize-normal.png")));
    // The close picture comes from image/base, not from the title bar folder.
    EXPECT_EQ(0, Mismatches(shot, minimize->GetPosition() + wxPoint(buttonSize.x + 4, 0),
                            ThemeImage("image/base/close-normal.png")));
    // The title is white text on the bar's skin.
    EXPECT_GT(WhitePixels(shot, title->GetRect()), 30);
    // A strip starting 4 pixels right of the title, 200 wide and 30 high, has no white, so the
    // white text stays inside the label.
    EXPECT_EQ(0, WhitePixels(shot, wxRect(title->GetRect().GetRight() + 4, 0, 200, 30)));

    // The icon was read with the bar: a repaint without the theme still shows it.
    const wxString archive = ImageUtil::GetThemeArchivePath();
    // The theme path points at a file that does not exist; it is put back right after the capture,
    // before any check, so later tests still find the theme.
    ImageUtil::SetThemeArchivePath(m_dir / "no-theme.zip");
    bar->Refresh();
    const wxImage again = Shot(bar);
    ImageUtil::SetThemeArchivePath(archive);
    EXPECT_EQ(0, Mismatches(again, wxPoint(13, 7), ThemeImage("image/application/application.png")));
}

struct IconCase {
    const char* name;
    wxSize size;  // 0 x 0: no image at all
};

TEST_F(TitleBarTest, AnyIconIsShownAtSixteenBySixteen)
{
    // Each case must give a valid 16 by 16 bitmap; the no-image case checks only that.
    const IconCase cases[] = {
        {"larger", wxSize(48, 48)}, {"smaller", wxSize(8, 8)},  {"not square", wxSize(32, 16)},
        {"exact", wxSize(16, 16)},  {"no image", wxSize(0, 0)},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap icon;
        if (c.size.x > 0) {
            wxImage image(c.size);
            // The whole image is filled, so the centre pixel (8, 8) keeps the fill colour however
            // the picture is scaled.
            image.SetRGB(wxRect(c.size), 200, 30, 40);
            icon = wxBitmap(image);
        }
        const wxBitmap fitted = TitleWindow::FitAppIcon(icon);
        ASSERT_TRUE(fitted.IsOk());
        EXPECT_EQ(wxSize(16, 16), fitted.GetSize());
        if (c.size.x > 0) {
            const wxImage seen = fitted.ConvertToImage();
            EXPECT_EQ(200, seen.GetRed(8, 8));
            EXPECT_EQ(30, seen.GetGreen(8, 8));
        }
    }
}

struct DragCase {
    const char* name;
    int on;        // the window pressed on: the bar or its title
    wxPoint grab;  // where on it
};

TEST_F(TitleBarTest, DraggingTheBarOrItsTitleMovesTheWindow)
{
    const DragCase cases[] = {
        {"the bar's background", ID_TITLE_BAR, wxPoint(400, 15)},
        {"the bar left of the title", ID_TITLE_BAR, wxPoint(5, 5)},
        {"the title", ID_TITLE_LABEL, wxPoint(10, 5)},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        const wxPoint before = m_frame->GetPosition();
        wxWindow* on = Panel(c.on);
        DragBy(on, c.grab, wxPoint(10, 5));
        // The frame moves asynchronously, so the check waits up to 2000 ms for it to land exactly
        // at the drag offset.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return m_frame->GetPosition() == before + wxPoint(10, 5); }, 2000))
            << "at " << m_frame->GetPosition().x << ", " << m_frame->GetPosition().y;
        // The bar or title must release the mouse capture once the button is up.
        EXPECT_FALSE(on->HasCapture());
        // The pointer still holds the point it grabbed.
        EXPECT_EQ(on->ClientToScreen(c.grab), wxGetMousePosition());
    }

    // The button held down elsewhere and dragged across the bar moves nothing.
    const wxPoint before = m_frame->GetPosition();
    wxWindow* list = Panel(ID_FILE_LIST);
    // The press starts on the list, so neither the bar nor its title gets the button-down, and
    // passing over it with the button held must not move the frame.
    testsupport::MoveMouse(m_sim, list->ClientToScreen(wxPoint(300, 100)));
    testsupport::PressLeft(m_sim);
    testsupport::MoveMouse(m_sim, Bar()->ClientToScreen(wxPoint(400, 15)));
    testsupport::MoveMouse(m_sim, Bar()->ClientToScreen(wxPoint(420, 20)));
    testsupport::ReleaseLeft(m_sim);
    EXPECT_EQ(before, m_frame->GetPosition());
}

TEST_F(TitleBarTest, CloseButtonClosesAtOnceWithoutARun)
{
    Click(Panel(ID_TITLE_CLOSE));
    // m_frameRef is empty once the frame has been destroyed.
    EXPECT_TRUE(testsupport::PumpUntil([this] { return !m_frameRef; }, 2000));
    EXPECT_TRUE(m_dialogs.Shown().empty());
    // The closing flag stays off when no run needed to be stopped.
    EXPECT_FALSE(ClosingFlag.load());
}

TEST_F(TitleBarTest, CloseButtonDuringARunAsksAndWaitsForTheWorker)
{
    Add({MakeFile("one.txt")});
    StartFakeRun();

    // First attempt cancelled: the frame stays shown and the run goes on.
    m_dialogs.Answer(wxID_CANCEL);
    Click(Panel(ID_TITLE_CLOSE));
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !m_dialogs.Shown().empty(); }, 2000));
    EXPECT_EQ(std::vector<std::string>{kExitQuestion}, m_dialogs.Shown());
    testsupport::Settle();
    ASSERT_TRUE(m_frameRef);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_EQ(RUN_RUNNING, RunState.load());
    EXPECT_FALSE(ClosingFlag.load());

    m_dialogs.Answer(wxID_OK);
    // Second attempt accepted: the frame hides and the closing flag is set, but the frame is
    // destroyed only after FakeRun::release lets the worker finish, leaving WorkerIdle at 1.
    Click(Panel(ID_TITLE_CLOSE));
    ASSERT_TRUE(testsupport::PumpUntil([this] { return m_dialogs.Shown().size() == 2; }, 2000));
    EXPECT_TRUE(ClosingFlag.load());
    ASSERT_TRUE(m_frameRef) << "the frame outlives the worker";
    EXPECT_FALSE(m_frame->IsShown());
    FakeRun::release = true;
    EXPECT_TRUE(testsupport::PumpUntil([this] { return !m_frameRef; }, 3000));
    EXPECT_EQ(1, WorkerIdle.load());
}

// Watches the root window for the request a window sends to be iconified (ICCCM
// WM_CHANGE_STATE with IconicState); with no window manager on the virtual screen the
// request is all there is to see.
class IconifyWatch {
public:
    // Opens its own display connection and selects SubstructureNotify on the root window, where
    // ICCCM clients send WM_CHANGE_STATE; XSync makes the selection take effect before the test
    // clicks.
    IconifyWatch() : m_display(XOpenDisplay(nullptr))
    {
        // Without a display, Requested always returns false, so the test fails instead of
        // crashing.
        if (!m_display)
            return;
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        m_changeState = XInternAtom(m_display, "WM_CHANGE_STATE", False);
        XSync(m_display, False);
    }
    ~IconifyWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    IconifyWatch(const IconifyWatch&) = delete;
    IconifyWatch& operator=(const IconifyWatch&) = delete;

    bool Requested(Window window)
    {
        if (!m_display)
            return false;
        // Drains every pending event and latches m_seen once a matching request arrives, so later
        // calls still report it after the queue is empty.
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == m_changeState &&
                event.xclient.window == window && event.xclient.data.l[0] == IconicState)
                m_seen = true;
        }
        return m_seen;
    }

private:
    Display* m_display;
    Atom m_changeState = 0;
    bool m_seen = false;
};

TEST_F(TitleBarTest, MinimiseButtonIconifiesTheWindow)
{
    // The X id of the frame's GTK window, which is the window the iconify request names.
    const Window frameWindow = GDK_WINDOW_XID(gtk_widget_get_window(m_frame->GetHandle()));
    IconifyWatch watch;
    testsupport::Settle();
    // Nothing may be requested before the click.
    EXPECT_FALSE(watch.Requested(frameWindow));
    Click(Panel(ID_TITLE_MINIMIZE));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return watch.Requested(frameWindow); }, 3000));
    EXPECT_TRUE(m_frameRef) << "minimised, not closed";
}

class ToolBarTest : public TitleBarTest {
protected:
    void TearDown() override
    {
        // Called before the base teardown because tests here install their own file chooser
        // through FileAdder.
        GuiServices::Install();
        TitleBarTest::TearDown();
    }

    wxWindow* Button(int id) const { return Panel(ID_TOOL_BAR)->FindWindow(id); }

    // Clicks a tool bar button and waits until what it queued has been handled.
    void ClickTool(int id)
    {
        Click(Button(id));
        // Settle lets whatever the click queued be handled before the caller checks the result.
        testsupport::Settle();
    }
};

struct LayoutCase {
    const char* name;
    bool mainWindow;  // the main window's bar, or one with the class defaults
    wxPoint first;    // where the first button sits
    int gap;
};

TEST_F(ToolBarTest, ButtonsSitInARowFromTheirMargins)
{
    const wxImage picture = ThemeImage("image/toolbar/add-file-normal.png");
    const wxSize size = picture.GetSize();
    // The main window's bar starts at its corner with no gap; a new bar with the class defaults
    // starts at (13, 10) with 4 pixels between buttons, so its second button is at x = 13 + width
    // + 4.
    const LayoutCase cases[] = {
        {"main window: from the corner, edge to edge", true, wxPoint(0, 0), 0},
        {"class defaults", false, wxPoint(13, 10), 4},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* bar = Panel(ID_TOOL_BAR);
        std::unique_ptr<NyToolBar> own;
        if (!c.mainWindow) {
            // The unique_ptr destroys this extra bar when its iteration ends.
            own = std::make_unique<NyToolBar>(new wxBitmap(size * 5, 24), Panel(ID_ROOT_PANEL), wxID_ANY,
                                              wxPoint(0, 300), wxSize(600, 60), wxBORDER_NONE);
            bar = own.get();
        }
        int x = c.first.x;
        for (int id : {ID_TOOL_ADD_FILE, ID_TOOL_ADD_FOLDER, ID_TOOL_DELETE, ID_TOOL_CLEAR_ALL}) {
            wxWindow* button = bar->FindWindow(id);
            ASSERT_NE(nullptr, button) << id;
            EXPECT_EQ(wxRect(wxPoint(x, c.first.y), size), button->GetRect()) << id;
            x += size.x + c.gap;
        }
    }
}

TEST_F(ToolBarTest, FourButtonsReachTheList)
{
    testsupport::TempDir folder;
    // Only the two text files are expected from the scan, b.TXT included despite its upper-case
    // extension; c.doc is left out.
    for (const char* name : {"a.txt", "b.TXT", "c.doc"})
        testsupport::WriteFile(folder / name, "text\n");
    const std::string other = MakeFile("other.txt");
    const wxString lastBefore = TheDomainConfig->GetLastConvertDir();

    // Add Folder, cancelled: nothing changes, not even the remembered folder.
    std::string offered;
    // Records the message of any folder chooser; with Cancel as the answer the list and the
    // remembered folder must stay as they were.
    m_dialogs.OnShow([&](wxDialog* dialog) {
        if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog))
            offered = chooser->GetMessage().utf8_string();
    });
    m_dialogs.Answer(wxID_CANCEL);
    ClickTool(ID_TOOL_ADD_FOLDER);
    EXPECT_EQ("Select a folder", offered);
    EXPECT_EQ(lastBefore, TheDomainConfig->GetLastConvertDir());
    EXPECT_EQ(0, List()->GetRowCount());

    // Add Folder, the prepared folder chosen in the real dialog: its text files arrive
    // from the scan.
    ChooseInNextFolderDialog(folder.path());
    ClickTool(ID_TOOL_ADD_FOLDER);
    m_dialogs.OnShow(nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 2; }, 5000));
    std::vector<std::string> scanned = Paths();
    // Sorted because the scan order is not fixed; the unsorted second path is kept for the delete
    // check below.
    std::sort(scanned.begin(), scanned.end());
    EXPECT_EQ((std::vector<std::string>{folder / "a.txt", folder / "b.TXT"}), scanned);
    const std::string second = Paths()[1];
    EXPECT_EQ(folder.path(), TheDomainConfig->GetLastConvertDir().utf8_string());

    // Add Files: the open-file dialog's choice becomes a row.
    FileAdder::InstallFileChooser(
        [&](const wxString&, const wxString&) { return wxArrayString(1, wxString::FromUTF8(other)); });
    ClickTool(ID_TOOL_ADD_FILE);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 3; }, 2000));
    EXPECT_EQ(other, Paths().back());

    // Delete the selected first row, then Clear All; each asks first.
    m_dialogs.Clear();
    // Deleting row 0 leaves the second scanned file and the added one, in that order.
    List()->GetGrid()->SelectRow(0);
    ClickTool(ID_TOOL_DELETE);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 2; }, 2000));
    EXPECT_EQ((std::vector<std::string>{second, other}), Paths());
    ClickTool(ID_TOOL_CLEAR_ALL);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 0; }, 2000));
    EXPECT_EQ((std::vector<std::string>{kDeleteQuestion, kClearQuestion}), m_dialogs.Shown());

    // On the empty list the list gives its own answers.
    m_dialogs.Clear();
    // With no rows the list shows its own failure messages instead of the confirmation questions.
    ClickTool(ID_TOOL_DELETE);
    ClickTool(ID_TOOL_CLEAR_ALL);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return m_dialogs.Shown().size() == 2; }, 2000));
    EXPECT_EQ((std::vector<std::string>{"Delete failed! No file!", "Clear failed! No file!"}), m_dialogs.Shown());
}

TEST_F(ToolBarTest, ButtonsAreLockedDuringARun)
{
    const std::vector<int> tools = {ID_TOOL_ADD_FILE, ID_TOOL_ADD_FOLDER, ID_TOOL_DELETE, ID_TOOL_CLEAR_ALL};
    Add({MakeFile("one.txt")});
    StartFakeRun();
    for (int id : tools)
        EXPECT_FALSE(Button(id)->IsEnabled()) << id;
    // A click on a locked button reaches nothing.
    int chooserShown = 0;
    // Counts each call and returns an empty list, so a call that does get through adds nothing.
    FileAdder::InstallFileChooser([&](const wxString&, const wxString&) { return ++chooserShown, wxArrayString(); });
    ClickTool(ID_TOOL_ADD_FILE);
    ClickTool(ID_TOOL_CLEAR_ALL);
    EXPECT_EQ(0, chooserShown);
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_EQ(1, List()->GetRowCount());

    FakeRun::release = true;
    // The list stops being busy once the released run has finished, and the buttons must then be
    // enabled again.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }, 5000));
    for (int id : tools)
        EXPECT_TRUE(Button(id)->IsEnabled()) << id;
    ClickTool(ID_TOOL_ADD_FILE);
    EXPECT_EQ(1, chooserShown);
}

TEST_F(ToolBarTest, ScreenshotOfTheWholeWindow)
{
    // One large file and one small one, so the list shows more than one row in the saved picture.
    Add({MakeFile("Quarterly report.txt", std::string(120000, 'q')), MakeFile("Reading list.txt")});
    m_frame->Raise();
    testsupport::Settle();
    const wxRect area(m_frame->GetScreenPosition(), m_frame->GetSize());
    wxWindow* tools = Panel(ID_TOOL_BAR);
    const wxPoint toolsAt = tools->GetScreenPosition() - area.GetPosition();
    const wxImage addFile = ThemeImage("image/toolbar/add-file-normal.png");
    const wxImage clearAll = ThemeImage("image/toolbar/clear-all-normal.png");
    // Keeps capturing until both tool pictures appear in the shot, so the window has finished
    // painting before it is checked.
    const wxImage shot = testsupport::CaptureWhen(area, [&](const wxImage& image) {
        return Mismatches(image, toolsAt, addFile) == 0 && Mismatches(image, toolsAt + wxPoint(312, 0), clearAll) == 0;
    });
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(0, Mismatches(shot, toolsAt, addFile));
    EXPECT_EQ(0, Mismatches(shot, toolsAt + wxPoint(312, 0), clearAll));
    EXPECT_EQ(0, Mismatches(shot, wxPoint(13, 7), ThemeImage("image/application/application.png")));
    EXPECT_EQ(0, Mismatches(shot, wxPoint(749, 5), ThemeImage("image/base/close-normal.png")));
    // Saved beside the test binary so the whole window can be looked at by eye.
    const std::string out = testsupport::SelfDir() + "/mainwindow-whole.png";
    EXPECT_TRUE(shot.SaveFile(out, wxBITMAP_TYPE_PNG)) << out;
}

}  // namespace

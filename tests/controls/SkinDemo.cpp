// Shows the default skin on a shaped frame with the file grid, the way the main window will
// place its panels, for looking at the theme. With --screenshot FILE it saves what the screen
// shows around the frame and exits; --rows fills the grid with a few sample rows.
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/cmdline.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "DomainInterface.h"
#include "ImageUtil.h"
#include "NyGridCellRenderer.h"
#include "NyPieceWindow.h"
#include "PuGrid.h"
#include "ScreenCapture.h"
#include "VODazzleFrame.h"
#include "WindowIds.h"

namespace {

// Each call returns a new heap bitmap read from the theme archive, so every window gets its own
// bitmap.
wxBitmap* Theme(const wxString& entry)
{
    return ImageUtil::CreateThemeBitmap(entry, wxBITMAP_TYPE_PNG);
}

// Loads the entry only to learn its size; the bitmap is dropped afterwards.
wxSize SizeOf(const wxString& entry)
{
    return ImageUtil::LoadThemeBitmap(entry, wxBITMAP_TYPE_PNG).GetSize();
}

// A picture of a button at its place: enough to see the skin, without the button logic.
void Picture(wxWindow* parent, const wxString& entry, const wxPoint& at)
{
    wxBitmap* bitmap = Theme(entry);
    // The piece is made exactly the size of its bitmap, so the picture fills it.
    new NyPieceWindow(parent, bitmap, wxID_ANY, at, bitmap->GetSize(), wxBORDER_NONE);
}

wxStaticText* Label(wxWindow* parent, const wxString& text, const wxPoint& at, bool bold, const wxColour& colour)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text, at);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (bold)
        font.MakeBold();
    label->SetFont(font);
    // GTK wraps a label that is too narrow for its text; the bold font needs more room.
    wxSize extent = label->GetTextExtent(text);
    // The extent is measured after SetFont, so a bold label is sized for bold text; a 90 x 15
    // extent gives a 94 x 17 label.
    label->SetInitialSize(wxSize(extent.x + 4, extent.y + 2));
    label->SetForegroundColour(colour);
    return label;
}

class DemoApp : public wxApp {
public:
    bool OnInit() override;
    // Each option has only a long name; --screenshot and --theme take a value, and --rows is a
    // switch.
    void OnInitCmdLine(wxCmdLineParser& parser) override
    {
        parser.AddOption("", "screenshot", "save the screen around the frame to this PNG file");
        parser.AddOption("", "theme", "folder that holds face.xml and default.zip");
        parser.AddSwitch("", "rows", "show a few sample rows in the grid");
    }
    bool OnCmdLineParsed(wxCmdLineParser& parser) override
    {
        // Found leaves the string empty when the option is absent, and OnInit reads empty as "not
        // given".
        parser.Found("screenshot", &m_screenshot);
        parser.Found("theme", &m_themeDir);
        m_rows = parser.Found("rows");
        return true;
    }

private:
    void Build(VODazzleFrame* frame, wxBitmap* skin);
    void FillRows(PuGrid* grid);

    wxString m_screenshot;
    wxString m_themeDir;
    bool m_rows = false;
    std::unique_ptr<DomainInterface> m_layout;
    wxTimer m_timer;
};

bool DemoApp::OnInit()
{
    // wxApp::OnInit parses the command line, so the three members are set only after this call.
    if (!wxApp::OnInit())
        return false;
    // The PNG handler must be registered before any theme image is read.
    wxInitAllImageHandlers();
    if (!m_themeDir.empty())
        ImageUtil::SetThemeArchivePath(m_themeDir + "/default.zip");
    // Without --theme, face.xml is looked for in the folder of the current archive path, which is
    // everything before its last '/'.
    wxString themeDir = m_themeDir.empty() ? ImageUtil::GetThemeArchivePath().BeforeLast('/') : m_themeDir;
    m_layout = std::make_unique<DomainInterface>(themeDir + "/face.xml");

    // A calm desktop behind the frame, so the outline shows in the screenshot.
    auto* desktop = new wxFrame(nullptr, wxID_ANY, "desktop", wxPoint(0, 0), wxSize(880, 660), wxBORDER_NONE);
    desktop->SetBackgroundColour(wxColour(92, 116, 140));
    desktop->Show();

    auto* frame = new VODazzleFrame;
    // The frame is shaped from its background bitmap at Create, so the bitmap is set first; Build
    // gets a second copy of the same skin for the root panel and its pieces.
    frame->SetBackgroundBitmap(Theme("image/screen1.png"));
    if (!frame->Create(nullptr, ID_MAIN_FRAME, "Brivexa Folionix", wxPoint(40, 40)))
        return false;
    Build(frame, Theme("image/screen1.png"));
    frame->Show();
    frame->Raise();

    // With --screenshot, a one-shot timer captures the screen 1.5 seconds after start and then
    // exits; without it the demo stays open.
    if (!m_screenshot.empty()) {
        m_timer.Bind(wxEVT_TIMER, [this, frame](wxTimerEvent&) {
            // The area reaches 20 pixels past the frame on every side: a frame at (40, 40) sized
            // 800 x 600 gives (20, 20) sized 840 x 640, inside the 880 x 660 desktop.
            wxRect area(frame->GetScreenPosition() - wxPoint(20, 20), frame->GetSize() + wxSize(40, 40));
            wxImage shot = testsupport::CaptureScreen(area);
            if (shot.IsOk())
                shot.SaveFile(m_screenshot, wxBITMAP_TYPE_PNG);
            // The loop ends even when the capture failed and no file was written.
            ExitMainLoop();
        });
        m_timer.StartOnce(1500);
    }
    return true;
}

void DemoApp::Build(VODazzleFrame* frame, wxBitmap* skin)
{
    // The root covers the whole skin at the frame's origin; every piece made below is its child.
    auto* root =
        new NyPieceWindow(frame, skin, ID_ROOT_PANEL, wxPoint(0, 0), skin->GetSize(), wxTAB_TRAVERSAL | wxBORDER_NONE);
    // Cuts the rectangle named in face.xml out of the skin and places it at the same coordinates
    // inside the root, so a piece shows exactly the pixels the root has at that spot.
    auto piece = [&](const char* path, wxWindowID id) {
        LayoutRect r = m_layout->GetLayoutRect(path);
        return new NyPieceWindow(root, ImageUtil::CreateSubBitmap(*skin, r.x, r.y, r.width, r.height), id,
                                 wxPoint(r.x, r.y), wxSize(r.width, r.height), wxTAB_TRAVERSAL | wxBORDER_NONE);
    };

    // Title bar: icon, white bold title, minimise and close.
    NyPieceWindow* title = piece("titlebar", ID_TITLE_BAR);
    Picture(title, "image/application/application.png", wxPoint(13, 7));
    Label(title, "Brivexa Folionix", wxPoint(34, 7), true, *wxWHITE);
    wxSize minimise = SizeOf("image/titlebar/minimize-normal.png");
    Picture(title, "image/titlebar/minimize-normal.png", wxPoint(701, 5));
    // Close sits right of minimise with a 4-pixel gap: a 20-wide minimise puts it at x 725.
    Picture(title, "image/base/close-normal.png", wxPoint(701 + minimise.x + 4, 5));

    NyPieceWindow* menu = piece("menubar", ID_MENU_BAR);
    int x = 8;
    for (const char* name : {"file", "edit", "help"}) {
        wxString entry = wxString("image/menubar/") + name + "-normal.png";
        wxSize size = SizeOf(entry);
        // Menu pictures are centred vertically and 5 pixels apart: a 30-high bar and a 20-high
        // picture give y 5.
        Picture(menu, entry, wxPoint(x, (menu->GetSize().y - size.y) / 2));
        x += size.x + 5;
    }

    NyPieceWindow* modes = piece("radiobar", ID_MODE_BAR);
    // The mode pictures lie edge to edge from x 0, and only the first is drawn pressed.
    x = 0;
    for (const char* name :
         {"text-to-pdf-pressed", "image-to-pdf-normal", "word-to-pdf-normal", "mobi-to-pdf-normal"}) {
        wxString entry = wxString("image/radiobar/") + name + ".png";
        Picture(modes, entry, wxPoint(x, 0));
        x += SizeOf(entry).x;
    }

    NyPieceWindow* tools = piece("toolbar", ID_TOOL_BAR);
    // The tool pictures also lie edge to edge from x 0.
    x = 0;
    for (const char* name : {"add-file", "add-folder", "delete", "clear-all"}) {
        wxString entry = wxString("image/toolbar/") + name + "-normal.png";
        Picture(tools, entry, wxPoint(x, 0));
        x += SizeOf(entry).x;
    }

    NyPieceWindow* list = piece("selectwidow", ID_FILE_LIST);
    // The grid fills the whole file-list piece.
    auto* grid = new PuGrid(list, ID_FILE_GRID, wxPoint(0, 0), list->GetSize(), wxWANTS_CHARS);
    // Made with no rows or columns; the columns are appended one by one below.
    grid->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
    grid->SetColLabelSize(20);
    grid->SetRowLabelSize(20);
    grid->SetSelectionMode(wxGrid::wxGridSelectRows);
    grid->SetLabelBackgroundColour(wxColour(232, 232, 232));
    grid->SetCellHighlightPenWidth(0);
    grid->SetGridLineColour(wxColour(232, 232, 232));
    const std::pair<const char*, int> columns[] = {
        {"File Name", 200}, {"Size", 111}, {"Output Type", 111}, {"Output Name", 160}, {"Status", 168}};
    // Each appended column is the last, so its index is the count minus one; the five widths add
    // up to 750.
    for (const auto& [label, width] : columns) {
        grid->AppendCols(1);
        int col = grid->GetNumberCols() - 1;
        grid->SetColLabelValue(col, label);
        grid->SetColSize(col, width);
    }
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    if (m_rows)
        FillRows(grid);
    else
        grid->Hide();  // the list hides its grid while it has no rows

    NyPieceWindow* output = piece("outputwindow", ID_OUTPUT_PANEL);
    LayoutRect r = m_layout->GetLayoutRect("outputwindow:statictext");
    Label(output, "Output Folder", wxPoint(r.x, r.y), true, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    r = m_layout->GetLayoutRect("outputwindow:sourceradio");
    // Radio pictures sit 2 pixels below the layout point, and their labels 22 pixels to the right
    // and 1 pixel down.
    Picture(output, "image/base/radio-checked.png", wxPoint(r.x, r.y + 2));
    Label(output, "Save target file(s) in source folder", wxPoint(r.x + 22, r.y + 1), false, text);
    r = m_layout->GetLayoutRect("outputwindow:customizeradio");
    Picture(output, "image/base/radio-uncheck.png", wxPoint(r.x, r.y + 2));
    Label(output, "Customize", wxPoint(r.x + 22, r.y + 1), false, text);
    // Placed at a fixed point rather than from face.xml.
    auto* merge = new wxCheckBox(output, ID_MERGE_BOX, "Merge into one file", wxPoint(435, 40));
    merge->SetValue(true);
    r = m_layout->GetLayoutRect("outputwindow:textctrl");
    auto* path = new wxTextCtrl(output, ID_PATH_BOX, "/home/user/Documents/Brivexa/Brivexa Folionix", wxPoint(r.x, r.y),
                                wxSize(r.width, r.height), wxTE_READONLY);
    // Read-only and disabled, so the path is only shown.
    path->Disable();
    r = m_layout->GetLayoutRect("outputwindow:browsebutton");
    Picture(output, "image/output/browse-normal.png", wxPoint(r.x, r.y));
    // The open picture follows the browse rectangle with a 5-pixel gap.
    Picture(output, "image/output/open-normal.png", wxPoint(r.x + r.width + 5, r.y));

    NyPieceWindow* start = piece("startwinow", ID_START_PANEL);
    Picture(start, "image/start/start-normal.png", wxPoint(0, 0));
}

void DemoApp::FillRows(PuGrid* grid)
{
    // The three tables run in parallel, one entry for each of the four rows.
    const char* const names[] = {"Annual report.docx", "Notes.txt", "Holiday photo.jpg", "Novel.mobi"};
    const char* const sizes[] = {"245 KB", "3 KB", "1.8 MB", "640 KB"};
    const int percents[] = {100, 40, 0, 0};
    for (int row = 0; row < 4; ++row) {
        grid->AppendRows(1);
        grid->SetRowSize(row, 28);
        grid->SetCellValue(row, 0, names[row]);
        grid->SetCellValue(row, 1, sizes[row]);
        grid->SetCellValue(row, 2, "PDF");
        // The output name drops the last extension: Annual report.docx becomes Annual report.
        grid->SetCellValue(row, 3, wxString(names[row]).BeforeLast('.'));
        // Every status cell gets a renderer; only rows with a non-zero percent give it a colour,
        // the percent and a label such as 40%.
        auto* renderer = new NyGridCellRenderer;
        grid->SetCellRenderer(row, 4, renderer);
        if (percents[row]) {
            grid->SetCellValue(row, 4, " ");
            renderer->SetColour(wxColour(252, 156, 0));
            renderer->m_percent = percents[row];
            renderer->SetLabel(wxString::Format("%d%%", percents[row]));
        } else {
            // Rows at 0 percent show plain text, and their renderer keeps no colour, percent or
            // label.
            grid->SetCellValue(row, 4, "Not Converted");
        }
        for (int col = 0; col < 5; ++col)
            grid->SetCellAlignment(row, col, wxALIGN_LEFT, wxALIGN_CENTRE);
    }
    // Row 1, Notes.txt, starts selected so the selection colour shows.
    grid->SelectRow(1);
}

}  // namespace

// Makes DemoApp the program's application object and provides the entry point.
wxIMPLEMENT_APP(DemoApp);

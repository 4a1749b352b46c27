// File names as the file system holds them, through the main window: a name whose bytes are
// no UTF-8, among ordinary ones, reaches the list by every route and in every mode, is
// converted, and its PDF carries the same bytes; a name is shown readably in the list, the
// boxes and the log, where a line break in it stays inside its line; a relative output
// folder in the settings gives way to the default one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <tuple>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include "AppGlobals.h"
#include "BookFixture.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DnDFile.h"
#include "DomainConfig.h"
#include "FileAdder.h"
#include "FolionixRadioBar.h"
#include "GuiServices.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "MobiMode.h"
#include "NyButton.h"
#include "OutputWindow.h"
#include "PdfTools.h"
#include "ProductInfo.h"
#include "PuGrid.h"
#include "ScreenCapture.h"
#include "SelectWindowEPUB.h"
#include "TaskGroup.h"
#include "TestSupport.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

// A file of the fixture: its name's bytes, what its PDF must show and how the log names it.
struct Input {
    std::string name;  // without extension
    std::string marker;
    std::string readable;
};

// caf\xe9 is Latin-1, as old archives and shares hand it over; its UTF-8 twin café is
// another file, whose PDF must not take the place of the first one's. The same goes for
// the forms UTF-8 does not have that a lenient reader takes for one character each: FE and
// six bytes more for the twin x\u0400, five bytes from F8 for a value no UTF-8 writes.
const Input kInputs[] = {
    {"caf\xe9", "Latin one", "caf\\xE9"},
    {"caf\xc3\xa9", "Unicode one", "caf\xc3\xa9"},
    {"plain", "Plain one", "plain"},
    {"x\xfe\xa6\x80\x80\x80\x90\x80", "Seven byte one", "x\\xFE\\xA6\\x80\\x80\\x80\\x90\\x80"},
    {"x\xd0\x80", "Cyrillic one", "x\xd0\x80"},
    {"y\xf8\x88\x80\x80\x80", "Five byte one", "y\\xF8\\x88\\x80\\x80\\x80"},
};
constexpr int kInputCount = sizeof kInputs / sizeof kInputs[0];

enum class Route { Drop, AddFolder, AddFiles };

const char* RouteName(Route route)
{
    switch (route) {
    case Route::Drop: return "Drop";
    case Route::AddFolder: return "AddFolder";
    case Route::AddFiles: return "AddFiles";
    }
    return "";
}

struct ModeCase {
    int mode;
    const char* name;
    const char* ext;
};

const ModeCase kModes[] = {
    {MODE_TEXT, "Text", ".txt"},
    {MODE_IMAGE, "Image", ".png"},
    {MODE_WORD, "Word", ".docx"},
    {MODE_MOBI, "Mobi", ".prc"},
};

// The rows of the table by their names.
void PrintTo(Route route, std::ostream* os)
{
    *os << RouteName(route);
}

void PrintTo(const ModeCase& mode, std::ostream* os)
{
    *os << mode.name;
}

// A file URI as a file manager puts it into a drop: every byte outside the plain letters
// escaped, so a Latin-1 name arrives as %E9.
std::string FileUri(const std::string& path)
{
    std::string uri = "file://";
    const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/-._~";
    for (const char byte : path) {
        if (plain.find(byte) != std::string::npos) {
            uri += byte;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(byte));
            uri += escape;
        }
    }
    return uri;
}

// A name as the file system holds it, through the converter the program uses.
std::string Bytes(const wxString& name)
{
    return std::string(name.fn_str());
}

class NameBytesTest : public RunThroughWindowTest {
protected:
    void TearDown() override
    {
        MobiMode::SetProgramPath(wxString());
        FileAdder::InstallFileChooser(&GuiServices::ChooseFiles);
        RunThroughWindowTest::TearDown();
    }

    OutputWindow* Output() const { return dynamic_cast<OutputWindow*>(Panel(ID_OUTPUT_PANEL)); }

    void ChooseMode(int mode)
    {
        // The test program does not stand in the install's bin/ folder; the staged one does.
        MobiMode::SetProgramPath(wxString::FromUTF8(testsupport::StageDir() + "/bin/ebookrender"));
        if (ConvertMode::GetModeId() == mode)
            return;
        auto* bar = dynamic_cast<FolionixRadioBar*>(Panel(ID_MODE_BAR));
        ASSERT_NE(nullptr, bar);
        Click(bar->GetButton(mode));
        ASSERT_TRUE(testsupport::PumpUntil([mode] { return ConvertMode::GetModeId() == mode; }, 5000));
    }

    // Drops `paths` as a file manager does: a URI list whose escapes the drop target decodes.
    void DropUris(const std::vector<std::string>& paths)
    {
        std::string uris;
        for (const std::string& path : paths)
            uris += FileUri(path) + "\r\n";
        auto* target = dynamic_cast<DnDFile*>(List()->GetDropTarget());
        ASSERT_NE(nullptr, target);
        auto* data = dynamic_cast<wxFileDataObject*>(target->GetDataObject());
        ASSERT_NE(nullptr, data);
        ASSERT_TRUE(data->SetData(uris.size() + 1, uris.c_str()));
        target->OnDropFiles(10, 10, data->GetFilenames());
        WaitForScans();
    }

    // Add Files from the list's command, in the real open-file dialog: the folder of
    // `paths` opened and every file the mode's filter shows there chosen, as a person does
    // with Ctrl+A; OK once the dialog holds them all.
    void AddFiles(const std::vector<std::string>& paths)
    {
        FileAdder::InstallFileChooser(&GuiServices::ChooseFiles);
        const std::string folder = paths.front().substr(0, paths.front().rfind('/'));
        wxTimer poll;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The open-file dialog passes the modal hook twice, its own ShowModal and the base's.
        bool scripted = false;
        m_dialogs.OnShow([&](wxDialog* dialog) {
            if (!dynamic_cast<wxFileDialog*>(dialog) || scripted)
                return;
            scripted = true;
            auto* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
            // The chooser reads a folder in the background and takes a selection only once
            // it shows the files: they are chosen again until it holds them all.
            poll.Bind(wxEVT_TIMER, [&, dialog, chooser](wxTimerEvent&) {
                GSList* chosen = gtk_file_chooser_get_filenames(chooser);
                const size_t count = g_slist_length(chosen);
                g_slist_free_full(chosen, g_free);
                if (count < paths.size() && std::chrono::steady_clock::now() < deadline) {
                    char* current = gtk_file_chooser_get_current_folder(chooser);
                    const bool there = current && folder == current;
                    g_free(current);
                    if (there)
                        gtk_file_chooser_select_all(chooser);
                    else
                        gtk_file_chooser_set_current_folder(chooser, folder.c_str());
                    return;
                }
                poll.Stop();
                gtk_dialog_response(GTK_DIALOG(dialog->GetHandle()), GTK_RESPONSE_ACCEPT);
            });
            poll.Start(20);
        });
        m_dialogs.Answer(wxID_NONE);
        m_dialogs.Answer(wxID_NONE);
        wxCommandEvent command(wxEVT_MENU, ID_ADD_FILE);
        List()->GetEventHandler()->ProcessEvent(command);
        m_dialogs.OnShow(nullptr);
    }

    // The list's paths and file names as the file system's bytes, sorted.
    std::vector<std::string> ListedBytes(int column = -1) const
    {
        std::vector<std::string> listed;
        for (int row = 0; row < List()->GetRowCount(); ++row)
            listed.push_back(Bytes(column < 0 ? List()->GetFilePath(row) : List()->GetCellValue(row, column)));
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    // The PDFs of a folder, by their names' bytes.
    static std::vector<std::string> PdfsIn(const std::string& folder)
    {
        std::vector<std::string> pdfs;
        for (const std::string& name : testsupport::ListFolder(folder))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
                pdfs.push_back(name);
        return pdfs;
    }

    // The runs keep asking for a merged name; the test gives it.
    void AnswerMergedName(const std::string& name)
    {
        m_dialogs.OnShow([name](wxDialog* dialog) {
            if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog))
                entry->SetValue(wxString::FromUTF8(name));
        });
    }

    // What the screen shows of a cell of the list.
    wxImage CaptureCell(int row, int column)
    {
        PuGrid* grid = List()->GetGrid();
        grid->MakeCellVisible(row, column);
        grid->ForceRefresh();
        testsupport::WaitForPaint(grid->GetGridWindow());
        wxRect cell = grid->CellToRect(row, column);
        cell.SetPosition(grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition())));
        cell.Deflate(1);
        return testsupport::CaptureScreen(cell);
    }
};

// One case of the table: the fixture's files in one folder, brought to the list by
// the route in the mode, converted one PDF each and (but for MOBI/PRC) merged into one.
class RouteAndMode : public NameBytesTest, public ::testing::WithParamInterface<std::tuple<Route, ModeCase>> {
protected:
    Route m_route = Route::Drop;
    ModeCase m_mode{};

    std::string Folder() const { return m_dir / "in"; }
    std::string PathOf(const Input& input) const { return Folder() + "/" + input.name + m_mode.ext; }

    void MakeInput(const Input& input, int index)
    {
        const std::string path = PathOf(input);
        const std::string scratch = m_dir / (std::string("scratch") + m_mode.ext);
        switch (m_mode.mode) {
        case MODE_TEXT: testsupport::WriteFile(path, input.marker + "\n"); return;
        case MODE_MOBI: {
            bookfixture::Book book;
            book.text = "<h1>" + input.marker + "</h1><p>Body of the book.</p>";
            book.title = input.marker;
            testsupport::WriteFile(path, bookfixture::BuildBook(book));
            return;
        }
        case MODE_IMAGE: {
            // Each picture a size of its own, to be told apart in the PDFs.
            wxImage image(PictureWidth(index), 40);
            image.SetRGB(wxRect(0, 0, image.GetWidth(), 40), 30, 90, 200);
            ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(scratch), wxBITMAP_TYPE_PNG));
            break;
        }
        case MODE_WORD: {
            std::string log;
            ASSERT_TRUE(testsupport::MakeDocx(scratch, input.marker + "\n", &log))
                << "pandoc is needed (scripts/packages.txt): " << log;
            break;
        }
        }
        ASSERT_EQ(0, std::rename(scratch.c_str(), path.c_str()));
    }

    static int PictureWidth(int index) { return 50 + index; }
    static std::string PictureLine(int page, int index)
    {
        return std::to_string(page) + " " + std::to_string(PictureWidth(index)) + "x40 rgb image";
    }

    void ExpectHolds(const std::string& pdf, int index)
    {
        SCOPED_TRACE(pdf);
        if (m_mode.mode == MODE_IMAGE)
            EXPECT_EQ(std::vector<std::string>{PictureLine(1, index)}, testsupport::PdfImages(pdf));
        else
            EXPECT_NE(std::string::npos, testsupport::PdfText(pdf).find(kInputs[index].marker));
    }

    void Check();
};

void RouteAndMode::Check()
{
    ChooseMode(m_mode.mode);
    testsupport::MakeDirs(Folder());
    std::vector<std::string> paths, names;
    for (int i = 0; i < kInputCount; ++i) {
        MakeInput(kInputs[i], i);
        paths.push_back(PathOf(kInputs[i]));
        names.push_back(kInputs[i].name + m_mode.ext);
    }

    // Listed, all of them, under their own bytes, and nothing refused.
    switch (m_route) {
    case Route::Drop: DropUris(paths); break;
    case Route::AddFolder: AddFolder(Folder()); break;
    case Route::AddFiles: AddFiles(paths); break;
    }
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == kInputCount; }, 10000))
        << ::testing::PrintToString(Messages());
    EXPECT_TRUE(FileAdder::ScanWorkers().WaitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    testsupport::Settle();
    std::sort(paths.begin(), paths.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(paths, ListedBytes());
    EXPECT_EQ(names, ListedBytes(COLUMN_FILE_NAME));
    EXPECT_EQ(std::vector<std::string>{}, Messages());

    // One PDF each, named with the input's bytes, and no other.
    if (m_mode.mode != MODE_MOBI)
        Output()->SetMerge(false);
    PressStartAndWait();
    EXPECT_EQ(std::vector<std::string>{}, Messages());
    std::vector<std::string> pdfs;
    for (int i = 0; i < kInputCount; ++i) {
        pdfs.push_back(kInputs[i].name + ".pdf");
        ExpectHolds(Folder() + "/" + kInputs[i].name + ".pdf", i);
    }
    std::sort(pdfs.begin(), pdfs.end());
    EXPECT_EQ(pdfs, PdfsIn(Folder()));
    for (int row = 0; row < kInputCount; ++row)
        EXPECT_TRUE(ShowsDone(row)) << row;
    // The log names each file readably.
    const std::string log = NewLog();
    for (const Input& input : kInputs)
        EXPECT_EQ(1, Count(log, "Converting [" + Folder() + "/" + input.readable + m_mode.ext + "] [0]")) << log;
    EXPECT_EQ(0, Count(log, "Fail [")) << log;
    if (m_mode.mode == MODE_MOBI)
        return;

    // Merged: the one PDF holds the Latin-1 file too.
    Output()->SetMerge(true);
    AnswerMergedName("all");
    PressStartAndWait();
    m_dialogs.OnShow(nullptr);
    const std::string all = Folder() + "/all.pdf";
    if (m_mode.mode == MODE_IMAGE) {
        std::vector<std::string> sizes;
        for (const std::string& line : testsupport::PdfImages(all))
            sizes.push_back(line.substr(line.find(' ') + 1));
        std::sort(sizes.begin(), sizes.end());
        std::vector<std::string> expected;
        for (int i = 0; i < kInputCount; ++i)
            expected.push_back(PictureLine(1, i).substr(2));
        EXPECT_EQ(expected, sizes);
    } else {
        const std::string text = testsupport::PdfText(all);
        for (const Input& input : kInputs)
            EXPECT_NE(std::string::npos, text.find(input.marker)) << input.marker << " in " << text;
    }
    for (int row = 0; row < kInputCount; ++row)
        EXPECT_TRUE(ShowsDone(row)) << row;
}

TEST_P(RouteAndMode, ListedConvertedAndNamedWithTheSameBytes)
{
    std::tie(m_route, m_mode) = GetParam();
    Check();
}

INSTANTIATE_TEST_SUITE_P(Names, RouteAndMode,
                         ::testing::Combine(::testing::Values(Route::Drop, Route::AddFolder, Route::AddFiles),
                                            ::testing::ValuesIn(kModes)),
                         [](const ::testing::TestParamInfo<RouteAndMode::ParamType>& info) {
                             return std::string(RouteName(std::get<0>(info.param))) + std::get<1>(info.param).name;
                         });

// A line break in a name and bytes that are no part of a character: the list and the
// replace question show them as \n and \xF8, the files convert, and the log keeps one
// entry a line.
TEST_F(NameBytesTest, LineBreaksAndStrayBytesInNamesAreShownAndLoggedVisibly)
{
    const std::string broken = MakeFile("new\nline.txt", "broken name\n");
    const std::string latin = MakeFile("caf\xe9.txt", "latin name\n");
    // Five bytes from F8, which a lenient reader takes for one character beyond Unicode.
    const std::string beyond = MakeFile("y\xf8\x88\x80\x80\x80.txt", "five byte name\n");
    testsupport::WriteFile(m_dir / "new\nline.pdf", "an older PDF");
    DropUris({broken, latin, beyond});
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 3; }));
    testsupport::Settle();
    EXPECT_EQ(std::vector<std::string>{}, Messages());

    // The list draws each name as its readable text would be drawn.
    const struct {
        int row;
        int column;
        const char* readable;
    } shown[] = {
        {0, COLUMN_FILE_NAME, "new\\nline.txt"},
        {1, COLUMN_FILE_NAME, "caf\\xE9.txt"},
        {2, COLUMN_FILE_NAME, "y\\xF8\\x88\\x80\\x80\\x80.txt"},
        {0, COLUMN_OUTPUT_NAME, "new\\nline"},
        {1, COLUMN_OUTPUT_NAME, "caf\\xE9"},
        {2, COLUMN_OUTPUT_NAME, "y\\xF8\\x88\\x80\\x80\\x80"},
    };
    for (const auto& cell : shown) {
        SCOPED_TRACE(cell.readable);
        const int column = cell.column;
        const wxImage drawn = CaptureCell(cell.row, column);
        ASSERT_TRUE(drawn.IsOk());
        PuGrid* grid = List()->GetGrid();
        const wxString value = grid->GetCellValue(cell.row, column);
        grid->SetCellValue(cell.row, column, cell.readable);
        const wxImage expected = CaptureCell(cell.row, column);
        grid->SetCellValue(cell.row, column, value);
        ASSERT_TRUE(expected.IsOk());
        EXPECT_TRUE(drawn.GetSize() == expected.GetSize() &&
                    std::equal(drawn.GetData(), drawn.GetData() + drawn.GetWidth() * drawn.GetHeight() * 3,
                               expected.GetData()));
    }

    Output()->SetMerge(false);
    m_dialogs.Answer(wxID_YES);
    PressStartAndWait();
    EXPECT_EQ(std::vector<std::string>{" This file or directory " + m_dir.path() +
                                       "/new\\nline.pdf already exists.\n Are you sure you want to replace it? "},
              Messages());
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "new\nline.pdf").find("broken name"));
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "caf\xe9.pdf").find("latin name"));
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "y\xf8\x88\x80\x80\x80.pdf").find("five byte name"));

    const std::string log = NewLog();
    const std::regex entry(R"(# (\.{45}|\d\d:\d\d:\d\d \S.*))");
    for (const std::string& line : testsupport::Lines(log))
        EXPECT_TRUE(std::regex_match(line, entry)) << "[" << line << "] in\n" << log;
    EXPECT_EQ(1, Count(log, "Converting [" + m_dir.path() + "/new\\nline.txt] [0]\n")) << log;
    EXPECT_EQ(1, Count(log, "Converting [" + m_dir.path() + "/caf\\xE9.txt] [0]\n")) << log;
    EXPECT_EQ(1, Count(log, "Converting [" + m_dir.path() + "/y\\xF8\\x88\\x80\\x80\\x80.txt] [0]\n")) << log;
    EXPECT_EQ(3, Count(log, "Finished [] [0]\n")) << log;
}

// A folder whose own name is no UTF-8, chosen in the folder dialogs: Add Folder lists its
// files and Browse takes it as the output folder, where the run writes.
TEST_F(NameBytesTest, AFolderNamedInLatinOneIsTakenFromTheFolderDialogs)
{
    const std::string folder = m_dir / "m\xe9lange";
    testsupport::MakeDirs(folder);
    testsupport::WriteFile(folder + "/a.txt", "alpha line\n");
    AddFolder(folder);
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 1; }, 5000))
        << ::testing::PrintToString(Messages());
    EXPECT_EQ(std::vector<std::string>{folder + "/a.txt"}, ListedBytes());
    EXPECT_EQ(folder, Bytes(TheDomainConfig->GetLastConvertDir()));

    const std::string output = m_dir / "sorti\xe9";
    testsupport::MakeDirs(output);
    ClickAt(Panel(ID_CUSTOM_RADIO), wxPoint(6, Panel(ID_CUSTOM_RADIO)->GetSize().y / 2));
    ASSERT_TRUE(Output()->IsCustomDir());
    ChooseInNextFolderDialog(output);
    Click(Panel(ID_BROWSE));
    m_dialogs.OnShow(nullptr);
    EXPECT_EQ(std::vector<std::string>{}, Messages());
    EXPECT_EQ(output, Bytes(TheDomainConfig->GetLastOutputDir()));

    Output()->SetMerge(false);
    PressStartAndWait();
    EXPECT_NE(std::string::npos, testsupport::PdfText(output + "/a.pdf").find("alpha line"));
    EXPECT_EQ(1, Count(NewLog(), "Output Dir  [" + m_dir.path() + "/sorti\\xE9] [0]")) << NewLog();
}

// "relout" in the settings would be taken below whatever folder the program started in:
// the run writes into the default output folder instead.
TEST_F(NameBytesTest, ARelativeOutputFolderInTheSettingsGivesWayToTheDefault)
{
    testsupport::TempDir work;
    testsupport::MakeDirs(work / "relout");
    testsupport::WorkingFolder here(work.path());
    // The program starts with these settings: the settings object and the window anew.
    delete TheDomainConfig;
    testsupport::WriteFile(ProductInfo::GetSettingsPath().utf8_string(),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting>\n"
                           "   <last-convert-dir></last-convert-dir>\n"
                           "   <last-output-dir>relout</last-output-dir>\n</setting>\n");
    TheDomainConfig = new DomainConfig(ProductInfo::GetSettingsPath());
    const std::string fallback = ProductInfo::GetDefaultOutputDir().utf8_string();
    EXPECT_EQ(fallback, TheDomainConfig->GetLastOutputDir().utf8_string());
    ASSERT_TRUE(testsupport::DestroyAndWait(m_frame));
    m_frame = new MainFrameFOLIONIX;
    m_frameRef = m_frame;
    ASSERT_TRUE(m_frame->Create(ID_MAIN_FRAME, ProductInfo::GetWindowTitle()));
    testsupport::ShowAndWait(m_frame);

    ClickAt(Panel(ID_CUSTOM_RADIO), wxPoint(6, Panel(ID_CUSTOM_RADIO)->GetSize().y / 2));
    ASSERT_TRUE(Output()->IsCustomDir());
    DropUris({MakeFile("report.txt", "report line\n")});
    ASSERT_TRUE(testsupport::PumpUntil([this] { return List()->GetRowCount() == 1; }));
    Output()->SetMerge(false);
    PressStartAndWait();

    EXPECT_EQ(std::vector<std::string>{}, Messages());
    EXPECT_NE(std::string::npos, testsupport::PdfText(fallback + "/report.pdf").find("report line"));
    EXPECT_EQ(std::vector<std::string>{}, testsupport::ListFolder(work / "relout"));
    EXPECT_EQ(1, Count(NewLog(), "Output Dir  [" + fallback + "] [0]")) << NewLog();
    std::remove((fallback + "/report.pdf").c_str());
}

}  // namespace

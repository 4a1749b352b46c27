// The output panel.
#include "OutputWindow.h"

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "AppGlobals.h"
#include "AppUtil.h"
#include "ConvertRun.h"
#include "DomainConfig.h"
#include "DomainInterface.h"
#include "FileNames.h"
#include "FileUtil.h"
#include "GaBitmapButton.h"
#include "GaRadioButton.h"
#include "ImageUtil.h"
#include "MyStaticText.h"
#include "ProductInfo.h"
#include "SelectWindow.h"
#include "ThemeButton.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(OutputWindow, NyPieceWindow);

// Open goes through OnOpenEvent to the virtual OnOpen, so a subclass's OnOpen gets the click.
wxBEGIN_EVENT_TABLE(OutputWindow, NyPieceWindow)
    EVT_BUTTON(ID_OPEN_FOLDER, OutputWindow::OnOpenEvent)
    EVT_BUTTON(ID_BROWSE, OutputWindow::OnBrowse)
    EVT_GARADIOBUTTON(ID_SOURCE_RADIO, OutputWindow::OnSourceFolder)
    EVT_GARADIOBUTTON(ID_CUSTOM_RADIO, OutputWindow::OnCustomFolder)
    EVT_CHECKBOX(ID_MERGE_BOX, OutputWindow::OnMergeClicked)
wxEND_EVENT_TABLE()

namespace {

// Pixels between Browse and Open.
constexpr int kOpenGap = 5;

// A folder takes files when a file can really be made in it: the permission bits alone
// say yes to root for any folder, also one on a file system that takes no files.
bool CanWriteInto(const wxString& folder)
{
    // Tested first, so a missing or read-only folder fails without touching the disk.
    if (!wxDirExists(folder) || !wxIsWritable(folder))
        return false;
    // Silences the error CreateTempFileName would log when it cannot make the file.
    wxLogNull quiet;
    const wxString probe = wxFileName::CreateTempFileName(folder + "/.folionix-");
    // An empty name means no probe file could be created there.
    if (probe.empty())
        return false;
    // The probe is removed at once; only its creation mattered.
    wxRemoveFile(probe);
    return true;
}

}  // namespace

OutputWindow::OutputWindow() = default;

OutputWindow::OutputWindow(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    Create(skin, parent, id, position, size);
}

OutputWindow::~OutputWindow() = default;

bool OutputWindow::Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    if (!NyPieceWindow::Create(parent, skin, id, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE, wxPanelNameStr))
        return false;
    // The panel paints its skin itself (wxPanel no longer takes a background bitmap).
    const wxBitmap piece = skin && skin->IsOk() ? *skin : wxBitmap();

    // Only the label uses this bold copy of the default GUI font.
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    const LayoutRect labelRect = DomainInterface::SkinRect("outputwindow:statictext");
    auto* label = new MyStaticText;
    label->Create(this, ID_OUTPUT_LABEL, "Output Folder", bold, nullptr, wxPoint(labelRect.x, labelRect.y),
                  wxSize(labelRect.width, labelRect.height), wxBORDER_NONE);
    // The label holds only a raw pointer, so the piece stays owned here for as long as the panel
    // lives.
    m_labelBackground.reset(
        ImageUtil::CreateSubBitmap(piece, labelRect.x, labelRect.y, labelRect.width, labelRect.height));
    label->SetBitmap(m_labelBackground.get());

    m_group = std::make_unique<GaRadioGroup>();
    const wxBitmap unchecked = ImageUtil::LoadThemeBitmap("image/base/radio-uncheck.png", wxBITMAP_TYPE_PNG);
    const wxBitmap checked = ImageUtil::LoadThemeBitmap("image/base/radio-checked.png", wxBITMAP_TYPE_PNG);

    const LayoutRect sourceRect = DomainInterface::SkinRect("outputwindow:sourceradio");
    m_sourceRadio = new GaRadioButton(this, ID_SOURCE_RADIO, unchecked, checked, "Save target file(s) in source folder",
                                      wxPoint(sourceRect.x, sourceRect.y), wxDefaultSize, wxBORDER_NONE);
    // Source folder is the starting choice; the OnSourceFolder call at the end of Create turns
    // Browse and the path box off to match.
    m_sourceRadio->SetChecked(true);

    // Placed at m_mergeX and m_mergeY, which are 435 and 40 unless SetMergePosition was called
    // first, and hidden until ShowMergeOption.
    m_merge = new wxCheckBox(this, ID_MERGE_BOX, "Merge into one file", wxPoint(m_mergeX, m_mergeY), wxDefaultSize, 0,
                             wxDefaultValidator, wxCheckBoxNameStr);
    m_merge->Show(false);

    // Cuts the skin under a window's current rectangle, so it is used only after that window
    // exists and has its default size.
    auto skinUnder = [&piece](wxWindow* window) {
        const wxRect r = window->GetRect();
        return ImageUtil::GetSubBitmap(piece, r.x, r.y, r.width, r.height);
    };
    m_sourceRadio->SetBitmap(skinUnder(m_sourceRadio));

    const LayoutRect customRect = DomainInterface::SkinRect("outputwindow:customizeradio");
    m_customRadio = new GaRadioButton(this, ID_CUSTOM_RADIO, unchecked, checked, "Customize",
                                      wxPoint(customRect.x, customRect.y), wxDefaultSize, wxBORDER_NONE);
    m_customRadio->SetBitmap(skinUnder(m_customRadio));
    // Both radios join one group; Add returns the group, which allows the chained call.
    m_group->Add(m_sourceRadio)->Add(m_customRadio);
    m_group->FindChecked();

    const LayoutRect boxRect = DomainInterface::SkinRect("outputwindow:textctrl");
    // Starts with the last output folder from TheDomainConfig, or empty without it; read-only, so
    // within this panel only TakeOutputFolder changes it.
    m_pathBox = new wxTextCtrl(this, ID_PATH_BOX, TheDomainConfig ? TheDomainConfig->GetLastOutputDir() : wxString(),
                               wxPoint(boxRect.x, boxRect.y), wxSize(boxRect.width, boxRect.height), wxTE_READONLY,
                               wxDefaultValidator, wxTextCtrlNameStr);
    m_pathBox->SetBackgroundColour(*wxWHITE);

    const LayoutRect browseRect = DomainInterface::SkinRect("outputwindow:browsebutton");
    m_browse = CreateThemeButton(this, ID_BROWSE, "image/output/browse", wxPoint(browseRect.x, browseRect.y), piece);
    const wxRect browse = m_browse->GetRect();
    // Open sits kOpenGap pixels right of Browse: a Browse at x 400 and 70 wide has GetRight 469,
    // so Open starts at 475.
    m_open = CreateThemeButton(this, ID_OPEN_FOLDER, "image/output/open",
                               wxPoint(browse.GetRight() + 1 + kOpenGap, browse.y), piece);

    // A blank event; the handler does not read it.
    wxCommandEvent none;
    OnSourceFolder(none);
    return true;
}

wxString OutputWindow::GetOutputDir(int row)
{
    // Source mode answers the row's own folder, so /books/a.epub gives /books; without the list it
    // answers an empty string.
    if (!IsCustomDir()) {
        wxWindow* top = wxGetTopLevelParent(this);
        auto* list = top ? wxDynamicCast(top->FindWindow(ID_FILE_LIST), SelectWindow) : nullptr;
        return list ? list->GetFilePath(row).BeforeLast('/') : wxString();
    }
    // Custom mode answers the path box, whatever row is asked.
    return GetPathText();
}

void OutputWindow::DisableControls()
{
    EnableControls(false);
}

void OutputWindow::EnableAllControls()
{
    EnableControls(true);
}

bool OutputWindow::IsCustomDir()
{
    // False before Create, when no radio exists yet.
    return m_customRadio && m_customRadio->IsChecked();
}

void OutputWindow::SetMerge(bool merge)
{
    if (m_merge)
        m_merge->SetValue(merge);
    // MergeFlag follows the value too, so readers of the flag see the same choice even while the
    // box is hidden or absent.
    MergeFlag = merge;
}

void OutputWindow::EnableControls(bool enable)
{
    if (m_sourceRadio)
        m_sourceRadio->Enable(enable);
    if (m_customRadio)
        m_customRadio->Enable(enable);
    // Back from a run, Browse and the path box follow the radio again: in source-folder
    // mode a folder chosen now would be ignored.
    if (m_browse)
        m_browse->Enable(enable && IsCustomDir());
    // The path box is only touched when enabling; disabling leaves it as it was.
    if (enable && m_pathBox)
        m_pathBox->Enable(IsCustomDir());
    // A hidden merge box is left as it is.
    if (m_merge && m_merge->IsShown())
        m_merge->Enable(enable);
}

void OutputWindow::OnOpen(wxCommandEvent&)
{
    // Source mode opens the folder of the first selected row, or of row 0 when none is selected;
    // an empty list opens nothing.
    if (m_sourceRadio && m_sourceRadio->IsChecked()) {
        wxWindow* top = wxGetTopLevelParent(this);
        auto* list = top ? wxDynamicCast(top->FindWindow(ID_FILE_LIST), SelectWindow) : nullptr;
        if (!list || list->GetRowCount() == 0)
            return;
        wxArrayInt selected;
        const int row = list->GetSelectedRows(selected) > 0 ? selected[0] : 0;
        AppUtil::OpenFolder(GetOutputDir(row));
        return;
    }
    const wxString path = GetPathText();
    // Custom mode needs a non-empty path that exists; otherwise the user gets a message.
    if (!path.empty() && FileUtil::IsExists(path))
        AppUtil::OpenFolder(path);
    else
        wxMessageBox("Output directory doesn't exist.", ProductInfo::GetAppName(), wxOK | wxCENTRE);
}

wxString OutputWindow::GetPathText() const
{
    return m_pathBox ? m_pathBox->GetValue() : wxString();
}

void OutputWindow::ShowMergeOption()
{
    if (m_merge)
        m_merge->Show(true);
}

void OutputWindow::HideMergeOption()
{
    if (m_merge)
        m_merge->Show(false);
}

bool OutputWindow::IsMerge() const
{
    return m_merge && m_merge->GetValue();
}

void OutputWindow::SetMergePosition(int x, int y)
{
    m_mergeX = x;
    m_mergeY = y;
}

void OutputWindow::OnBrowse(wxCommandEvent&)
{
    // The dialog opens at the current path; cancelling it changes nothing.
    wxDirDialog dialog(this, "Select a output folder", GetPathText(), 0, wxDefaultPosition, wxDefaultSize,
                       wxDirDialogNameStr);
    if (dialog.ShowModal() != wxID_OK)
        return;
    TakeOutputFolder(platform::GetChosenFolder(dialog));
}

bool OutputWindow::TakeOutputFolder(const wxString& path)
{
    // No backslash is turned into "/": here it is a legal character of a file name.
    if (!CanWriteInto(path)) {
        // A refused folder leaves the path box and the remembered folder as they were.
        wxMessageBox("The folder is unwritable, please choose another one!", ProductInfo::GetAppName(),
                     wxOK | wxICON_INFORMATION);
        return false;
    }
    // m_pathBox is used without a null test, so Create must have run first.
    m_pathBox->SetValue(path);
    if (TheDomainConfig)
        TheDomainConfig->SetLastOutputDir(path);
    return true;
}

void OutputWindow::OnSourceFolder(wxCommandEvent&)
{
    // Source mode ignores the chosen path, so Browse and the path box are turned off.
    if (m_browse)
        m_browse->Disable();
    if (m_pathBox)
        m_pathBox->Disable();
}

void OutputWindow::OnCustomFolder(wxCommandEvent&)
{
    // Custom mode makes the path box's folder the answer of GetOutputDir, so both become usable.
    if (m_browse)
        m_browse->Enable(true);
    if (m_pathBox)
        m_pathBox->Enable(true);
}

void OutputWindow::OnMergeClicked(wxCommandEvent&)
{
    // Keeps MergeFlag in step with the user's click, as SetMerge does for calls from code.
    MergeFlag = m_merge->GetValue();
}

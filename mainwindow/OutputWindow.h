// The output panel: where converted files go (each source file's folder or one chosen
// folder) and whether a run merges its inputs into one PDF.
#pragma once

#include <memory>

#include "NyPieceWindow.h"

class GaBitmapButton;
class GaRadioButton;
class GaRadioGroup;
class wxCheckBox;
class wxTextCtrl;

class OutputWindow : public NyPieceWindow {
public:
    OutputWindow();
    OutputWindow(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);
    ~OutputWindow() override;

    virtual bool Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);
    // The folder a list row's output goes to: the row's own folder, or the chosen one.
    virtual wxString GetOutputDir(int row);
    virtual void DisableControls();
    virtual void EnableAllControls();
    virtual bool IsCustomDir();
    // Sets the check box and MergeFlag alike.
    virtual void SetMerge(bool merge);
    virtual void EnableControls(bool enable);
    virtual void OnOpen(wxCommandEvent& event);

    wxString GetPathText() const;
    void ShowMergeOption();
    void HideMergeOption();
    bool IsMerge() const;
    // Only before Create.
    void SetMergePosition(int x, int y);
    // The folder chosen in Browse's dialog: shown and remembered when files can be written
    // into it, else refused with a message. Answers whether it was taken.
    bool TakeOutputFolder(const wxString& path);

private:
    void OnOpenEvent(wxCommandEvent& event) { OnOpen(event); }
    void OnBrowse(wxCommandEvent& event);
    void OnSourceFolder(wxCommandEvent& event);
    void OnCustomFolder(wxCommandEvent& event);
    void OnMergeClicked(wxCommandEvent& event);

    wxTextCtrl* m_pathBox = nullptr;
    GaRadioButton* m_sourceRadio = nullptr;
    GaRadioButton* m_customRadio = nullptr;
    GaBitmapButton* m_browse = nullptr;
    GaBitmapButton* m_open = nullptr;
    std::unique_ptr<GaRadioGroup> m_group;
    int m_mergeX = 435;
    int m_mergeY = 40;
    wxCheckBox* m_merge = nullptr;
    // The label's piece of the skin; the label paints it for as long as it lives.
    std::unique_ptr<wxBitmap> m_labelBackground;

    wxDECLARE_DYNAMIC_CLASS(OutputWindow);
    wxDECLARE_EVENT_TABLE();
};

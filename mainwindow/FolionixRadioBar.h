// The conversion-mode bar: four picture buttons (text, image, Word, MOBI/PRC), one of them
// selected; a switch that would empty a non-empty file list asks first.
#pragma once

#include <memory>

#include <wx/panel.h>

class NyButton;
class NyButtonGroup;

class FolionixRadioBar : public wxPanel {
public:
    FolionixRadioBar();
    ~FolionixRadioBar() override;

    // The background bitmap must be set first; the bar is as large as it.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, long style);

    void EnableButtons();
    void DisableButtons();
    wxBitmap* GetBitmap() const { return m_bitmap; }
    // Takes ownership; no repaint, and a bitmap held before is not deleted.
    void SetBitmap(wxBitmap* bitmap) { m_bitmap = bitmap; }
    // True when the mode may change: the list is empty, or the user agreed to empty it
    // (then it is emptied).
    bool ConfirmModeChange();

    NyButton* GetButton(int modeId) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnModeButton(wxCommandEvent& event);

    std::unique_ptr<NyButtonGroup> m_group;
    wxBitmap* m_bitmap = nullptr;
    NyButton* m_textButton = nullptr;
    NyButton* m_imageButton = nullptr;
    NyButton* m_wordButton = nullptr;
    NyButton* m_mobiButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};

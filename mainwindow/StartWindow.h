// The Start/Stop panel: Start asks the file list to convert every row, Stop asks the
// running conversion to stop; the two buttons share one place.
#pragma once

#include "NyPieceWindow.h"

class GaBitmapButton;

class StartWindow : public NyPieceWindow {
public:
    StartWindow() = default;
    StartWindow(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    virtual bool Create(wxBitmap* bitmap, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Stop while RunState is RUN_RUNNING, Start otherwise.
    void ShowRunState();
    // The same, for the end of a run.
    void ShowRunStateAfterRun() { ShowRunState(); }
    wxSize GetButtonSize() const { return m_buttonSize; }

    GaBitmapButton* GetStartButton() const { return m_start; }
    GaBitmapButton* GetStopButton() const { return m_stop; }

private:
    void OnStart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);

    GaBitmapButton* m_start = nullptr;
    GaBitmapButton* m_stop = nullptr;
    wxSize m_buttonSize{0, 0};

    wxDECLARE_DYNAMIC_CLASS(StartWindow);
    wxDECLARE_EVENT_TABLE();
};

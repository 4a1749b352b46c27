// The main window: the frame base that knows how to close safely, and the application frame.
#pragma once

#include <wx/frame.h>

class MainFrame : public wxFrame {
public:
    MainFrame() = default;

    // The creation entry that start-up calls with the frame's id and title.
    virtual bool Create(wxWindowID id, const wxString& title);
    virtual void SetLanguage(int language);
    virtual void OnCloseWindow(wxCloseEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(MainFrame);
    wxDECLARE_EVENT_TABLE();
};

class MainFrameFOLIONIX : public MainFrame {
public:
    MainFrameFOLIONIX() = default;

    bool Create(wxWindowID id, const wxString& title) override;

private:
    wxDECLARE_DYNAMIC_CLASS(MainFrameFOLIONIX);
};

// The main window. For now a plain top-level frame with the product title.
#include "MainFrame.h"

#include "MainApp.h"

wxIMPLEMENT_DYNAMIC_CLASS(MainFrame, wxFrame);
wxIMPLEMENT_DYNAMIC_CLASS(MainFrameFOLIONIX, MainFrame);

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CLOSE(MainFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

bool MainFrame::Create(wxWindowID id, const wxString& title)
{
    return wxFrame::Create(nullptr, id, title, wxDefaultPosition, wxSize(800, 600));
}

void MainFrame::SetLanguage(int language)
{
    if (auto* app = dynamic_cast<MainApp*>(wxApp::GetInstance()))
        app->SetLanguage(language);
}

void MainFrame::OnCloseWindow(wxCloseEvent&)
{
    Destroy();
}

bool MainFrameFOLIONIX::Create(wxWindowID id, const wxString& title)
{
    return MainFrame::Create(id, title);
}

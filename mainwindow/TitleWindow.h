// The main window's own title bar (the frame has no system one): the application icon, the
// window title, minimise and close, and dragging the window by the bar.
#pragma once

#include "NyPieceWindow.h"

class TitleWindow : public NyPieceWindow {
public:
    TitleWindow() = default;
    TitleWindow(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    // `skin` is the bar's piece of the window's skin; the bar owns it once created.
    bool Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    // Where the title goes (its y also places the icon) and where the minimise button goes;
    // they take effect only before Create.
    void SetTitlePosition(int x, int y) { m_titlePosition = wxPoint(x, y); }
    void SetButtonPosition(int x, int y) { m_buttonPosition = wxPoint(x, y); }

    // The application icon at 16 x 16, read from the theme when the bar was created.
    wxBitmap GetAppIcon() const { return m_appIcon; }
    // `icon` as the bar shows it: scaled to 16 x 16 unless it is that size already.
    static wxBitmap FitAppIcon(const wxBitmap& icon);

protected:
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    virtual void OnMouseMove(wxMouseEvent& event);

    wxSize DoGetBestSize() const override;

private:
    void OnPaintEvent(wxPaintEvent& event) { OnPaint(event); }
    void OnLeftDownEvent(wxMouseEvent& event) { OnLeftDown(event); }
    void OnLeftUpEvent(wxMouseEvent& event) { OnLeftUp(event); }
    void OnMouseMoveEvent(wxMouseEvent& event) { OnMouseMove(event); }
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnMinimize(wxCommandEvent& event);

    // The pointer's screen position minus the window's position, from press to release.
    wxPoint m_dragOffset{0, 0};
    wxPoint m_titlePosition{34, 7};
    wxPoint m_buttonPosition{701, 5};
    wxBitmap m_appIcon;

    wxDECLARE_DYNAMIC_CLASS(TitleWindow);
    wxDECLARE_EVENT_TABLE();
};

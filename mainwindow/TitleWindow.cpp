// The main window's title bar.
#include "TitleWindow.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "GaWindowMove.h"
#include "ImageUtil.h"
#include "ProductInfo.h"
#include "ThemeButton.h"
#include "VoTitleLabel.h"
#include "WindowIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(TitleWindow, NyPieceWindow);

wxBEGIN_EVENT_TABLE(TitleWindow, NyPieceWindow)
    EVT_PAINT(TitleWindow::OnPaintEvent)
    EVT_BUTTON(ID_TITLE_CLOSE, TitleWindow::OnClose)
    EVT_BUTTON(ID_TITLE_MINIMIZE, TitleWindow::OnMinimize)
    EVT_LEFT_DOWN(TitleWindow::OnLeftDownEvent)
    EVT_LEFT_UP(TitleWindow::OnLeftUpEvent)
    EVT_MOTION(TitleWindow::OnMouseMoveEvent)
    EVT_MOUSE_CAPTURE_LOST(TitleWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {

const char kAppIconEntry[] = "image/application/application.png";
const int kIconSize = 16;
const int kIconX = 13;
// Between the minimise and the close button.
const int kButtonGap = 4;

}  // namespace

TitleWindow::TitleWindow(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                         long style)
{
    Create(skin, parent, id, position, size, style);
}

bool TitleWindow::Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                         long style)
{
    if (!NyPieceWindow::Create(parent, skin, id, position, size, style, wxPanelNameStr))
        return false;
    // Read once here: decoding it out of the archive on every paint would cost each repaint
    // of the bar a zip lookup and a PNG decode.
    m_appIcon = FitAppIcon(ImageUtil::LoadThemeBitmap(kAppIconEntry, wxBITMAP_TYPE_PNG));

    const wxBitmap piece = skin && skin->IsOk() ? *skin : wxBitmap();
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    auto* title = new VoTitleLabel(skin, ProductInfo::GetWindowTitle(), this, ID_TITLE_LABEL, m_titlePosition, bold,
                                   wxColour(255, 255, 255));
    title->SetMoveWindow(wxGetTopLevelParent(this));

    GaBitmapButton* minimize =
        CreateThemeButton(this, ID_TITLE_MINIMIZE, "image/titlebar/minimize", m_buttonPosition, piece);
    const wxPoint closeAt(m_buttonPosition.x + minimize->GetSize().x + kButtonGap, m_buttonPosition.y);
    CreateThemeButton(this, ID_TITLE_CLOSE, "image/base/close", closeAt, piece);
    return true;
}

wxBitmap TitleWindow::FitAppIcon(const wxBitmap& icon)
{
    if (icon.IsOk() && icon.GetWidth() == kIconSize && icon.GetHeight() == kIconSize)
        return icon;
    wxImage image = icon.IsOk() ? icon.ConvertToImage() : wxImage(kIconSize, kIconSize);
    image.Rescale(kIconSize, kIconSize, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}

wxSize TitleWindow::DoGetBestSize() const
{
    return m_bitmap && m_bitmap->IsOk() ? m_bitmap->GetSize() : wxSize(0, 0);
}

void TitleWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_bitmap && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, true);
    if (m_appIcon.IsOk())
        dc.DrawBitmap(m_appIcon, kIconX, m_titlePosition.y, true);
}

void TitleWindow::OnLeftDown(wxMouseEvent& event)
{
    GaWindowMove::BeginMove(wxGetTopLevelParent(this), this, event, m_dragOffset);
}

void TitleWindow::OnMouseMove(wxMouseEvent& event)
{
    GaWindowMove::DoMove(wxGetTopLevelParent(this), this, event, m_dragOffset);
}

void TitleWindow::OnLeftUp(wxMouseEvent& event)
{
    GaWindowMove::EndMove(wxGetTopLevelParent(this), this, event, m_dragOffset);
}

void TitleWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the pointer: the drag is over.
}

void TitleWindow::OnClose(wxCommandEvent&)
{
    // Queued, so the frame decides (and may destroy itself) after the click has returned;
    // the frame's close rules ask during a run and wait for the worker.
    wxWindow* top = wxGetTopLevelParent(this);
    if (!top)
        return;
    auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, 0);
    close->SetEventObject(top);
    close->SetCanVeto(true);
    top->GetEventHandler()->QueueEvent(close);
}

void TitleWindow::OnMinimize(wxCommandEvent&)
{
    if (auto* top = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow))
        top->Iconize(true);
}

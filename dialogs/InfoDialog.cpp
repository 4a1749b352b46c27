// The skinned dialog base.
#include "InfoDialog.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "EscapePress.h"
#include "GaBitmapButton.h"
#include "GaWindowMove.h"
#include "ImageUtil.h"
#include "MyStaticText.h"
#include "WindowIds.h"
#include "WindowShape.h"

// Builds a borderless, shaped dialog the size of its skin picture, with a close button at the top
// right and a bold title at the top left. Painting draws the whole skin at the origin. A child
// that needs a background gets a piece cut from the same skin at its own place, so it matches what
// lies under it. Press, motion and release go to GaWindowMove, which shares one drag offset and is
// limited by the drag height.
wxIMPLEMENT_DYNAMIC_CLASS(InfoDialog, wxDialog);

wxBEGIN_EVENT_TABLE(InfoDialog, wxDialog)
    EVT_PAINT(InfoDialog::OnPaint)
    EVT_BUTTON(ID_DIALOG_CLOSE, InfoDialog::OnEnd)
    EVT_BUTTON(wxID_OK, InfoDialog::OnEnd)
    EVT_LEFT_DOWN(InfoDialog::OnLeftDown)
    EVT_LEFT_UP(InfoDialog::OnLeftUp)
    EVT_MOTION(InfoDialog::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(InfoDialog::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {

constexpr int kCornerRadius = 8;
constexpr int kCloseMarginRight = 8;
constexpr int kCloseTop = 2;
const wxPoint kTitlePosition(10, 3);
const wxSize kTitleSize(100, 23);

}  // namespace

bool InfoDialog::Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position)
{
    if (!wxDialog::Create(parent, id, title, position, wxDefaultSize, wxBORDER_NONE | wxFRAME_SHAPED, wxDialogNameStr))
        return false;
    m_skin = skin;
    // Without a usable skin the size is 0 x 0, and the close button and title are still made.
    const wxSize size = m_skin && m_skin->IsOk() ? m_skin->GetSize() : wxSize(0, 0);
    // With -1 for x and y and no size flags, only the size changes. This must come before
    // CreateCloseButton, which reads the width.
    SetSize(-1, -1, size.x, size.y, 0);
    SetRoundShape(size.x, size.y);
    CreateCloseButton();
    // Escape ends the dialog as the close button does; a derived dialog's Cancel ends it so too.
    PressOnEscape(*this, ID_DIALOG_CLOSE);
    return true;
}

void InfoDialog::SetRoundShape(int width, int height)
{
    SetShape(platform::CreateRoundRectRgn(0, 0, width, height, 2 * kCornerRadius, 2 * kCornerRadius));
}

wxBitmap* InfoDialog::SkinPiece(const wxRect& rect)
{
    // Without a usable skin a placeholder is handed out, so a caller never gets null.
    wxBitmap* piece = m_skin && m_skin->IsOk()
                          ? ImageUtil::CreateSubBitmap(*m_skin, rect.x, rect.y, rect.width, rect.height)
                          : new wxBitmap(ImageUtil::MakePlaceholder());
    // Each call makes a new piece, even for a rectangle asked for before; the vector owns every
    // piece until the dialog goes.
    m_pieces.emplace_back(piece);
    return piece;
}

void InfoDialog::CreateCloseButton()
{
    const int width = GetSize().x;
    wxBitmap* normal = ImageUtil::CreateThemeBitmap("image/base/close-normal.png", wxBITMAP_TYPE_PNG);
    wxBitmap* current = ImageUtil::CreateThemeBitmap("image/base/close-current.png", wxBITMAP_TYPE_PNG);
    wxBitmap* pressed = ImageUtil::CreateThemeBitmap("image/base/close-pressed.png", wxBITMAP_TYPE_PNG);
    // For a 300-pixel dialog and a 20-pixel-wide picture the button sits at x 300 - 20 - 8 = 272,
    // y 2.
    const wxPoint at(width - normal->GetWidth() - kCloseMarginRight, kCloseTop);
    auto* close = new GaBitmapButton(this, ID_DIALOG_CLOSE, at, normal->GetSize(), wxBORDER_NONE);
    close->SetNormalBitmap(normal)->SetPressedBitmap(pressed)->SetCurrentBitmap(current);
    if (m_skin && m_skin->IsOk())
        close->SetBackground(ImageUtil::GetSubBitmap(*m_skin, at.x, at.y, normal->GetWidth(), normal->GetHeight()));

    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    m_titleText = new MyStaticText;
    // A title longer than its place is not cut: the text grows to show all of it.
    wxSize titleSize = kTitleSize;
    int titleWidth = 0;
    GetTextExtent(GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &font);
    // A title measuring 140 widens the text to 140; one measuring 60 keeps the 100 of kTitleSize.
    titleSize.x = std::max(titleSize.x, titleWidth);
    m_titleText->Create(this, wxID_ANY, GetTitle(), font, this, kTitlePosition, titleSize, wxBORDER_NONE);
    m_titleText->SetForegroundColour(*wxWHITE);
    // The piece is cut after Create, so it has the text's grown size.
    m_titleText->SetBitmap(SkinPiece(wxRect(kTitlePosition, m_titleText->GetSize())));
}

void InfoDialog::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_skin && m_skin->IsOk())
        dc.DrawBitmap(*m_skin, 0, 0, false);
}

void InfoDialog::OnEnd(wxCommandEvent&)
{
    // The close button and OK both end with 0, so the caller cannot tell them apart.
    EndDialog(0);
}

void InfoDialog::OnLeftDown(wxMouseEvent& event)
{
    GaWindowMove::BeginBandMove(this, this, event, m_dragHeight, m_dragOffset);
}

void InfoDialog::OnMotion(wxMouseEvent& event)
{
    GaWindowMove::DoMove(this, this, event, m_dragOffset);
}

void InfoDialog::OnLeftUp(wxMouseEvent& event)
{
    GaWindowMove::EndMove(this, this, event, m_dragOffset);
}

void InfoDialog::OnCaptureLost(wxMouseCaptureLostEvent&) {}

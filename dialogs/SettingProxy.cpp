// The proxy settings dialog.
#include "SettingProxy.h"

#include <algorithm>
#include <memory>

#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "AppGlobals.h"
#include "DomainConfig.h"
#include "ImageUtil.h"
#include "MyStaticText.h"
#include "VODecorationButton.h"
#include "WindowIds.h"

// Lays out a proxy form on the skinned InfoDialog base: a type choice and four text fields in rows
// 40 pixels apart. Each label is painted over its own skin piece, and the OK and Cancel picture
// buttons are placed from the skin's width. Address and port come from TheDomainConfig when it
// exists. OK writes all four fields back and ends with the dialog's id, while Cancel ends with 0
// through Dismiss.
wxBEGIN_EVENT_TABLE(SettingProxy, InfoDialog)
    EVT_BUTTON(ID_PROXY_OK, SettingProxy::OnOk)
    EVT_BUTTON(ID_PROXY_CANCEL, SettingProxy::OnCancel)
wxEND_EVENT_TABLE()

namespace {

const int kLabelX = 60;
const int kFirstLabelY = 40;
const int kRowStep = 40;
const wxSize kLabelSize(80, 20);
const wxSize kFieldSize(150, 20);

// A decoration button from the theme's "<stem>-normal/-current/-pressed.png" pictures.
VODecorationButton* MakeButton(const wxString& stem)
{
    auto load = [&stem](const char* state) {
        return ImageUtil::CreateThemeBitmap(stem + "-" + state + ".png", wxBITMAP_TYPE_PNG);
    };
    wxBitmap* normal = load("normal");
    wxBitmap* pressed = load("pressed");
    wxBitmap* current = load("current");
    auto* button = new VODecorationButton;
    // The normal picture fills both the first and the last slot.
    button->SetBitmaps(normal, current, pressed, normal);
    return button;
}

}  // namespace

bool SettingProxy::Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& position)
{
    if (!InfoDialog::Create(skin, parent, id, title, position))
        return false;

    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    const wxString labels[] = {"Proxy type: ", "Proxy Address: ", "Proxy Port: ", "User Name: ", "PassWord: "};
    // The labels are at least 80 x 20 and as large as their texts need; the fields stand
    // 5 pixels right of the widest, so no text is cut and the fields line up.
    wxSize label = kLabelSize;
    for (const wxString& text : labels) {
        int width = 0, height = 0;
        GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
        label.x = std::max(label.x, width);
        label.y = std::max(label.y, height);
    }
    // A widest label measuring 95 x 16 makes label 95 x 20 and puts the fields at x 60 + 95 + 5 =
    // 160.
    const int fieldX = kLabelX + label.x + 5;

    // Without a config object the record is empty, so address and port start blank.
    const ProxyRecord stored = TheDomainConfig ? TheDomainConfig->GetProxy() : ProxyRecord();
    // HTTP is the only type, and OnOk never reads it.
    m_type = new wxChoice(this, wxID_ANY, wxPoint(fieldX, kFirstLabelY), kFieldSize, wxArrayString(1, "HTTP"), 0,
                          wxDefaultValidator, "type");
    m_type->SetSelection(0);
    const struct {
        wxTextCtrl** field;
        const char* name;
        wxString text;
        long style;
    } texts[] = {
        {&m_address, "address", stored.address, 0},
        {&m_port, "port", stored.port, 0},
        {&m_user, "user", wxString(), 0},
        {&m_password, "password", wxString(), wxTE_PASSWORD},
    };
    int y = kFirstLabelY;
    for (const auto& row : texts) {
        // The step comes first, so the type sits at y 40 and the four fields at 80, 120, 160 and
        // 200, level with the labels below.
        y += kRowStep;
        *row.field = new wxTextCtrl(this, wxID_ANY, row.text, wxPoint(fieldX, y), kFieldSize, row.style,
                                    wxDefaultValidator, row.name);
    }
    y = kFirstLabelY;
    for (const wxString& text : labels) {
        auto* caption = new MyStaticText;
        caption->Create(this, wxID_ANY, text, font, nullptr, wxPoint(kLabelX, y), label, wxBORDER_NONE);
        caption->SetBitmap(SkinPiece(wxRect(wxPoint(kLabelX, y), label)));
        y += kRowStep;
    }
    // GTK will not draw a text box or a choice 20 pixels high: each gets the least height
    // that shows its text, at the place it was given.
    for (wxWindow* field :
         {static_cast<wxWindow*>(m_type), static_cast<wxWindow*>(m_address), static_cast<wxWindow*>(m_port),
          static_cast<wxWindow*>(m_user), static_cast<wxWindow*>(m_password)})
        field->SetSize(wxSize(kFieldSize.x, std::max(kFieldSize.y, field->GetBestSize().y)));

    const int skinWidth = skin && skin->IsOk() ? skin->GetWidth() : 0;
    const int lastLabelY = kFirstLabelY + 4 * kRowStep;
    VODecorationButton* ok = MakeButton("image/about/ok");
    const int okWidth = ok->GetBitmap(VODecorationButton::NormalSlot)->GetWidth();
    // With a 400-pixel skin and a 60-pixel OK, OK sits at x 400 - 40 - 120 = 240 and Cancel at 400
    // - 20 - 60 = 320, both at y 200 + 35 = 235.
    const wxPoint okAt(skinWidth - 40 - 2 * okWidth, lastLabelY + 35);
    ok->Create(this, ID_PROXY_OK, okAt, wxBORDER_NONE);
    VODecorationButton* cancel = MakeButton("image/about/cancel");
    cancel->Create(this, ID_PROXY_CANCEL, wxPoint(skinWidth - 20 - okWidth, okAt.y), wxBORDER_NONE);

    // The menu bar opens the dialog: it is centred over the bar's window, not over the
    // thin bar, which would put it half above the window.
    if (wxWindow* over = parent ? wxGetTopLevelParent(parent) : nullptr) {
        // The dialog's centre lands on the centre of the top-level window's screen rectangle.
        const wxRect area = over->GetScreenRect();
        Move(area.x + (area.width - GetSize().x) / 2, area.y + (area.height - GetSize().y) / 2);
    } else {
        Centre(wxBOTH);
    }
    return true;
}

void SettingProxy::OnOk(wxCommandEvent&)
{
    ProxyRecord proxy;
    proxy.address = m_address->GetValue();
    proxy.port = m_port->GetValue();
    proxy.user = m_user->GetValue();
    proxy.password = m_password->GetValue();
    // Without a config object the typed values are dropped, and the dialog still ends as accepted.
    if (TheDomainConfig)
        TheDomainConfig->SetProxy(proxy);
    EndDialog(ID_PROXY_DIALOG);
}

void SettingProxy::OnCancel(wxCommandEvent&)
{
    // Going through the virtual Dismiss lets a derived dialog change how Cancel ends.
    Dismiss();
}

void SettingProxy::Dismiss()
{
    EndDialog(0);
}

void OpenProxySettings(wxWindow* parent)
{
    // The skin is declared before the dialog, so the dialog is destroyed first and the skin
    // outlives it as the base requires.
    std::unique_ptr<wxBitmap> skin(ImageUtil::CreateThemeBitmap("image/base/settingdialog.png", wxBITMAP_TYPE_PNG));
    SettingProxy dialog;
    // Set before Create; presses in the top 30 pixels drag the dialog.
    dialog.SetDragHeight(30);
    if (!dialog.Create(skin.get(), parent, ID_PROXY_DIALOG, "Proxy Settings", wxDefaultPosition))
        return;
    dialog.ShowModal();
}

// Image buttons from the theme's pictures.
#include "ThemeButton.h"

#include "ImageUtil.h"

GaBitmapButton* CreateThemeButton(wxWindow* parent, wxWindowID id, const wxString& stem, const wxPoint& position,
                                  const wxBitmap& skin)
{
    // Each picture's name is the stem plus a suffix. Example: a stem "image/a/close" loads
    // "image/a/close-normal.png", "-current.png" and "-pressed.png".
    wxBitmap* normal = ImageUtil::CreateThemeBitmap(stem + "-normal.png", wxBITMAP_TYPE_PNG);
    wxBitmap* current = ImageUtil::CreateThemeBitmap(stem + "-current.png", wxBITMAP_TYPE_PNG);
    wxBitmap* pressed = ImageUtil::CreateThemeBitmap(stem + "-pressed.png", wxBITMAP_TYPE_PNG);
    // The normal picture is dereferenced here, so it must load; its size is the button's size.
    const wxSize size = normal->GetSize();
    auto* button = new GaBitmapButton(parent, id, position, size, wxBORDER_NONE);
    // The normal picture also fills the disabled slot.
    button->SetNormalBitmap(normal)->SetPressedBitmap(pressed)->SetCurrentBitmap(current)->SetDisabledBitmap(normal);
    // The background piece has the button's place and size. Example: a 24 x 24 button at (10, 5)
    // takes the skin's rectangle (10, 5, 24, 24), so the skin must be laid out in the parent's
    // client coordinates.
    button->SetBackground(ImageUtil::GetSubBitmap(skin, position.x, position.y, size.x, size.y));
    return button;
}

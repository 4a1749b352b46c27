// GTK implementation: a wxMenu's GtkMenu is its public m_menu.
#include "MenuPopup.h"

#include <gtk/gtk.h>
#include <wx/menu.h>

namespace platform {

void CloseMenu(wxMenu* menu)
{
    if (menu && menu->m_menu && gtk_widget_get_mapped(menu->m_menu))
        gtk_menu_shell_cancel(GTK_MENU_SHELL(menu->m_menu));
}

bool IsMenuShown(const wxMenu* menu)
{
    return menu && menu->m_menu && gtk_widget_get_mapped(menu->m_menu);
}

}  // namespace platform

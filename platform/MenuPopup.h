// Pop-up menus beyond what wxWidgets offers: closing one that is open from code (a skinned
// menu bar does it when the pointer slides onto a neighbour), and asking whether it shows.
#pragma once

class wxMenu;

namespace platform {

// Closes `menu` as Escape would, when it is open as a pop-up; the PopupMenu call that
// showed it then returns. Nothing happens when it is not open.
void CloseMenu(wxMenu* menu);

// True while `menu` is on the screen as a pop-up.
bool IsMenuShown(const wxMenu* menu);

}  // namespace platform

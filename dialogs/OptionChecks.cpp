// Refusals of the PDF options dialog.
#include "OptionChecks.h"

wxString CheckPageOption(const PageOption& option)
{
    const int width = static_cast<int>(option.width);
    const int height = static_cast<int>(option.height);
    if (option.height < option.up + option.down)
        return wxString::Format("Top value add Bottom value can not bigger than %d.", height);
    if (option.width < option.left + option.right)
        return wxString::Format("Left value add Right value can not bigger than %d.", width);
    if (!option.user.empty()) {
        if (option.owner.empty())
            return "Tip: if you set user password, you must also set owner password.";
        if (option.owner == option.user)
            return "Tip: User password must not be the same as owner password.";
    }
    return wxString();
}

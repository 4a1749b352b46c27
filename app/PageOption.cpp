// The room the page options leave for text.
#include "PageOption.h"

namespace {

// The refusal for two margins of one side: "over" when they pass the side, "filled" when
// they fill it exactly. Written so that a side that is not a number refuses too.
wxString CheckSide(float first, float second, float side, const char* over, const char* filled)
{
    if (first + second < side)
        return wxString();
    return wxString::Format(side < first + second ? over : filled, static_cast<int>(side));
}

}  // namespace

wxString CheckPageRoom(const PageOption& option)
{
    const wxString tall =
        CheckSide(option.up, option.down, option.height, "Top value add Bottom value can not bigger than %d.",
                  "Top value add Bottom value must be smaller than %d.");
    if (!tall.empty())
        return tall;
    return CheckSide(option.left, option.right, option.width, "Left value add Right value can not bigger than %d.",
                     "Left value add Right value must be smaller than %d.");
}

// Version ordering.
#include "VersionCompare.h"

#include <wx/arrstr.h>

namespace {

// True only for a non-empty run of ASCII digits, so an empty or mixed part such as "1rc" is not a
// number.
bool IsNumber(const wxString& part)
{
    if (part.empty())
        return false;
    for (wxUniChar c : part)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Two digit runs by value, whatever their length: leading zeros dropped, then the longer
// is larger, then the digits decide.
int CompareNumbers(wxString a, wxString b)
{
    // Zeros are dropped but one digit is kept, so "000" becomes "0" and equals "0".
    while (a.length() > 1 && a[0] == '0')
        a.erase(0, 1);
    while (b.length() > 1 && b[0] == '0')
        b.erase(0, 1);
    if (a.length() != b.length())
        return a.length() < b.length() ? -1 : 1;
    // Same length after trimming, so text order is numeric order: "34" against "35" gives -1.
    return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
}

}  // namespace

int CompareVersion(const wxString& program, const wxString& offered)
{
    const wxArrayString mine = wxSplit(program.Strip(wxString::both), '.', '\0');
    const wxArrayString theirs = wxSplit(offered.Strip(wxString::both), '.', '\0');
    const size_t count = std::max(mine.size(), theirs.size());
    for (size_t i = 0; i < count; ++i) {
        // Missing or empty parts read as "0": "2.1" against "2.1.0" ends comparing "0" with "0",
        // so both are the same version.
        const wxString a = i < mine.size() && !mine[i].empty() ? mine[i] : wxString("0");
        const wxString b = i < theirs.size() && !theirs[i].empty() ? theirs[i] : wxString("0");
        // A part that is not all digits on either side is ordered as plain text.
        const int order = IsNumber(a) && IsNumber(b) ? CompareNumbers(a, b) : a.compare(b);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

// Orders two version texts such as "3.4.12", as the update check and its offer need.
#pragma once

#include <wx/string.h>

// Below 0 when `offered` is a newer version than `program`, 0 when both are the same
// version, above 0 when `offered` is older. Dot-separated parts are compared one by one,
// numbers as numbers (3.4.9 is older than 3.4.12), other parts as text; a missing part
// counts as 0, so 2.1 and 2.1.0 are the same version.
int CompareVersion(const wxString& program, const wxString& offered);

// Narrow texts for the converter libraries: always UTF-8, whatever the locale the
// program was started in.
#pragma once

#include <string>

#include <wx/string.h>

// The UTF-8 form of a path. False (and `out` empty) when the path cannot be carried
// faithfully: a NUL inside or a character UTF-8 cannot encode would name another file.
bool ToNarrowPath(const wxString& path, std::string& out);
// The UTF-8 form of a text such as an author or a title; "" when it cannot be converted.
std::string ToNarrowText(const wxString& text);

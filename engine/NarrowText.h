// Narrow texts and paths for the converter libraries: a text is always UTF-8, whatever the
// locale the program was started in; a path is the file system's own bytes.
#pragma once

#include <string>

#include <wx/string.h>

// The bytes that name `path` on the file system (platform::PathBytes), for a converter or
// ebookrender. False (and `out` empty) when no file can have that name: handing on anything
// else would name another file.
bool ToNarrowPath(const wxString& path, std::string& out);
// The UTF-8 form of a text such as an author or a title; "" when it cannot be converted.
std::string ToNarrowText(const wxString& text);
// Whether ToNarrowText carries `text` whole: UTF-8 has no place for a NUL inside a C string
// or for half of a surrogate pair.
bool IsWholeText(const wxString& text);

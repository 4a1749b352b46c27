// File names between the file system and the program. A name is the file system's bytes,
// any but "/" and NUL; wxGTK carries them in a wxString through its file-name converter
// (wxConvFileName), which maps bytes that are not UTF-8 to private-use characters and back.
// Every path handed to the system, a converter or ebookrender goes through PathBytes, every
// name read from the system through PathFromBytes, and what people read through ReadableName.
#pragma once

#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxDialog;
class wxDirDialog;

namespace platform {

// The bytes that name `path` on the file system. False (and `bytes` empty) when no file
// can have that name: a NUL inside, or a character the file-name encoding cannot write.
// Never UTF-8 of the string: a byte such as E9 would become C3 A9, the name of another file.
bool PathBytes(const wxString& path, std::string& bytes);
// As above; empty when no file can have that name.
std::string PathBytes(const wxString& path);

// The string for a name the file system gives as `bytes`; empty when the file-name
// encoding cannot read them (never so for UTF-8, which carries every byte).
wxString PathFromBytes(const std::string& bytes);

// A name or path as people read it, in the list, a message box or the log: each byte the
// file-name encoding could not read as "\xE9", line breaks and other control characters as
// "\n", "\r", "\t", "\x01" or "\u0085", Unicode's line and paragraph separators as
// "\u2028" and "\u2029"; everything else as it is. For showing only: it names no file.
wxString ReadableName(const wxString& text);

// The paths chosen in a wxFileDialog or wxDirDialog that has just ended with OK, read from
// its GTK file chooser as bytes. wxWidgets 3.2 reads them as UTF-8, which gives an empty path
// for a name that is not. False when the dialog is no GTK file chooser (use its own getters).
bool GetChosenPaths(wxDialog& dialog, wxArrayString& paths);
// The folder chosen in a wxDirDialog that has just ended with OK, so read.
wxString GetChosenFolder(wxDirDialog& dialog);

// Lets the filters of a wxFileDialog made with `wildcard` ("description|*.a;*.b|...") also
// match a file by its own name. GTK matches a filter's patterns against the name it shows,
// and shows a name that is not UTF-8 as "caf\uFFFD.txt (invalid encoding)", which no
// "*.txt" matches: such a file could not even be seen in the dialog.
void MatchFiltersOnFileNames(wxDialog& dialog, const wxString& wildcard);

}  // namespace platform

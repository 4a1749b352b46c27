// File names between the file system and the program. A name is the file system's bytes,
// any but "/" and NUL. A string carries them as UTF-8 read strictly (the shortest form, no
// surrogate halves, nothing past U+10FFFF), every other byte, 80 to FF, as the private-use
// character U+100000 + byte, whatever the locale; the UTF-8 of a character in that range is
// read as its bytes too. The same reading is installed as wxWidgets' file-name converter
// (wxConvFileName) as the application starts, so the names wxWidgets reads itself (a drop)
// and the paths it opens and tests itself come out alike.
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
// can have that name: a NUL inside, or a character no name is read as (a surrogate half,
// a value past U+10FFFF, U+100000 to U+10007F).
// Never UTF-8 of the string: a byte such as E9 would become C3 A9, the name of another file.
bool PathBytes(const wxString& path, std::string& bytes);
// As above; empty when no file can have that name.
std::string PathBytes(const wxString& path);

// The string for a name the file system gives as `bytes`, from which PathBytes gives the
// same bytes back; empty for bytes with a NUL inside, which name nothing.
wxString PathFromBytes(const std::string& bytes);

// A name or path as people read it, in the list, a message box or the log: each byte that
// is no part of a character as "\xE9", line breaks and other control characters as
// "\n", "\r", "\t", "\x01" or "\u0085", Unicode's line and paragraph separators as
// "\u2028" and "\u2029", a value UTF-8 cannot write as "\uD800" or "\U00110000";
// everything else as it is, so the result always converts to UTF-8. For showing only: it
// names no file.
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

// The row texts of one input file for the file list: full path, file name, size text, folder.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

// [0] the full path, [1] the file name, [2] the size text, [3] the folder. An empty array
// means the current mode refuses the file.
using FileRowInfo = wxArrayString;

enum FileRowField { FILE_ROW_PATH = 0, FILE_ROW_NAME = 1, FILE_ROW_SIZE = 2, FILE_ROW_FOLDER = 3 };

// The row texts of a path whose file holds `size` bytes: the name is the text after the
// last "/" (the whole path without one), the folder the text before it (empty without one).
// Touches no file.
FileRowInfo MakeFileRow(const wxString& path, int64_t size);

// A file offered to the file list, as one look-up of it found it.
struct AddedFile {
    wxString path;
    // A whole path naming a readable plain file that is not empty; the list refuses any
    // other with the size notice.
    bool valid = false;
    // The mode's row texts of a valid file; empty when not valid or when the mode refuses it.
    FileRowInfo row;
};

// The row texts of one input file for the file list: full path, file name, size text, folder.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// [0] the full path, [1] the file name, [2] the size text, [3] the folder. An empty array
// means the current mode refuses the file.
using FileRowInfo = wxArrayString;

enum FileRowField { FILE_ROW_PATH = 0, FILE_ROW_NAME = 1, FILE_ROW_SIZE = 2, FILE_ROW_FOLDER = 3 };

// The row texts of a path: the name is the text after the last "/" (the whole path
// without one), the folder the text before it (empty without one).
FileRowInfo MakeFileRow(const wxString& path);

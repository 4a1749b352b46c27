// The PDF page options every conversion uses: page size and margins in points, document
// author, passwords and permissions (1 = allowed).
#pragma once

#include <wx/string.h>

struct PageOption {
    float width = 595;
    float height = 842;
    float up = 40;
    float down = 40;
    float left = 40;
    float right = 40;
    wxString author;
    wxString owner;
    wxString user;
    int copy = 1;
    int print = 1;
    int edit = 1;
};

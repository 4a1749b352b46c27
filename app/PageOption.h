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

// Whether the margins leave text room on the page: top and bottom together must stay below
// the height, left and right together below the width. Empty when they do; else the first
// refusal, top and bottom first, naming the whole points of the side they fill. Margins that
// meet would have a converter put one character on each page, or nothing at all. The
// options dialog refuses such margins; a run fails every row that would lay text out
// between those read from a hand-edited page file.
wxString CheckPageRoom(const PageOption& option);

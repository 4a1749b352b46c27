// Drop target of the file list.
#include "DnDFile.h"

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString&)
{
    return false;
}

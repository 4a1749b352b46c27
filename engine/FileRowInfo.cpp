// Row texts of an input file.
#include "FileRowInfo.h"

#include "ProductInfo.h"

// Builds the four row texts by splitting the path at its last slash.
FileRowInfo MakeFileRow(const wxString& path, int64_t size)
{
    FileRowInfo row;
    row.reserve(4);
    const int slash = path.Find('/', true);
    row.Add(path);
    row.Add(slash == wxNOT_FOUND ? path : path.Mid(slash + 1));
    row.Add(ProductInfo::FormatFileSize(size));
    // A file at the root, such as "/x.txt", also gets an empty folder.
    row.Add(slash == wxNOT_FOUND ? wxString() : path.Left(slash));
    return row;
}

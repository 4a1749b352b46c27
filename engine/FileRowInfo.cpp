// Row texts of an input file.
#include "FileRowInfo.h"

#include "FileUtil.h"
#include "ProductInfo.h"

FileRowInfo MakeFileRow(const wxString& path)
{
    FileRowInfo row;
    const int slash = path.Find('/', true);
    row.Add(path);
    row.Add(slash == wxNOT_FOUND ? path : path.Mid(slash + 1));
    row.Add(ProductInfo::FormatFileSize(FileUtil::GetFileSize(path)));
    row.Add(slash == wxNOT_FOUND ? wxString() : path.Left(slash));
    return row;
}

// The file tables of the four conversion modes.
#include "FileType.h"

#include <climits>

#include "FileNames.h"

namespace {

// The seventeen picture types, lower case, in the order the folder scan and the dialog use.
const char* const kImageExts[] = {"jpg", "jpeg", "png", "bmp",  "ico",  "tif", "cur", "xbm", "xpm",
                                  "gif", "pnm",  "pcx", "pict", "icon", "ani", "iff", "tga"};

// The constant texts are built once, on first use; the folder-scan worker and the GUI
// thread may get there together, which function-local statics make safe. Only copies
// leave these functions: a shared wxString must never be converted in place by two threads.
const wxString& TxtFilter()
{
    static const wxString text = "TXT files(*.txt)|*.txt";
    return text;
}

const wxString& DocxFilter()
{
    static const wxString text = "WORD files(*.docx)|*.docx";
    return text;
}

const wxString& MobiFilter()
{
    static const wxString text = "MOBI files(*.mobi;*.prc)|*.mobi;*.prc";
    return text;
}

const wxString& ImageFilter()
{
    static const wxString text = [] {
        wxString filter = "Image files|";
        bool first = true;
        for (const char* ext : kImageExts) {
            if (!first)
                filter += ";";
            filter += "*." + wxString(ext).Upper();
            first = false;
        }
        return filter;
    }();
    return text;
}

const wxString& TxtExts()
{
    static const wxString text = ";txt;";
    return text;
}

const wxString& DocxExts()
{
    static const wxString text = ";docx;";
    return text;
}

const wxString& MobiExts()
{
    static const wxString text = ";mobi;prc;";
    return text;
}

const wxString& ImageExts()
{
    static const wxString text = [] {
        wxString list = ";";
        for (const char* ext : kImageExts)
            list += wxString(ext) + ";";
        return list;
    }();
    return text;
}

}  // namespace

bool FileType::IsExtInList(const wxString& ext, const wxString& list)
{
    // A separator inside the extension would let "mobi;prc" match the whole list: that is
    // no extension of any one kind, so it is refused before the lookup.
    if (ext.find(';') != wxString::npos)
        return false;
    return list.find(";" + ext + ";") != wxString::npos;
}

wxArrayString FileType::GetTxtMasks()
{
    wxArrayString masks;
    masks.Add("*.txt");
    return masks;
}

wxString FileType::GetTxtFilter()
{
    return TxtFilter();
}
wxString FileType::GetTxtOutputExt()
{
    return ".pdf";
}
bool FileType::IsTxtExt(const wxString& ext)
{
    return IsExtInList(ext, TxtExts());
}

wxArrayString FileType::GetDocxMasks()
{
    wxArrayString masks;
    masks.Add("*.docx");
    return masks;
}

wxString FileType::GetDocxFilter()
{
    return DocxFilter();
}
wxString FileType::GetDocxOutputExt()
{
    return ".pdf";
}
bool FileType::IsDocxExt(const wxString& ext)
{
    return IsExtInList(ext, DocxExts());
}

wxArrayString FileType::GetImageMasks()
{
    wxArrayString masks;
    for (const char* ext : kImageExts)
        masks.Add("*." + wxString(ext));
    return masks;
}

wxString FileType::GetImageFilter()
{
    return ImageFilter();
}
wxString FileType::GetImageOutputExt()
{
    return ".pdf";
}
bool FileType::IsImageExt(const wxString& ext)
{
    return IsExtInList(ext, ImageExts());
}

wxArrayString FileType::GetMobiMasks()
{
    wxArrayString masks;
    masks.Add("*.mobi");
    masks.Add("*.prc");
    return masks;
}

wxString FileType::GetMobiFilter()
{
    return MobiFilter();
}
wxString FileType::GetMobiOutputExt()
{
    return ".pdf";
}
bool FileType::IsMobiExt(const wxString& ext)
{
    return IsExtInList(ext, MobiExts());
}

bool FileType::IsValidFileName(wxString& name)
{
    name.Trim(true);
    if (name.empty())
        return false;
    name.Replace(" ", "");
    return name.find_first_of(wxS("\\|/:*?<>\"")) == wxString::npos;
}

bool FileType::IsOutputFileName(const wxString& name, const wxString& ext)
{
    if (name.empty() || name == "." || name == ".." || name.Find('/') != wxNOT_FOUND)
        return false;
    // Counted in the bytes the file system stores: a character beyond ASCII takes several.
    std::string bytes;
    return platform::PathBytes(name + ext, bytes) && bytes.size() <= NAME_MAX;
}

bool FileType::IsTypedOutputName(const wxString& name, const wxString& ext)
{
    wxString cleaned = name;
    return IsValidFileName(cleaned) && IsOutputFileName(name, ext);
}

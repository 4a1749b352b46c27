// File names as bytes, as strings and as people read them.
#include "FileNames.h"

#include <fnmatch.h>

#include <cstring>
#include <memory>
#include <vector>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/arrstr.h>
#include <wx/strconv.h>

namespace platform {

namespace {

// Where wxWidgets' UTF-8 file-name converter puts a byte it cannot read: U+100000 + byte.
constexpr wxUint32 kByteCharFirst = 0x100000;
constexpr wxUint32 kByteCharLast = kByteCharFirst + 0xFF;

// The patterns of one filter, as bytes, for its matching rule.
using Patterns = std::vector<std::string>;

gboolean MatchesFileName(const GtkFileFilterInfo* info, gpointer data)
{
    if (!info->filename)
        return FALSE;
    const char* slash = std::strrchr(info->filename, '/');
    const char* name = slash ? slash + 1 : info->filename;
    for (const std::string& pattern : *static_cast<const Patterns*>(data))
        if (fnmatch(pattern.c_str(), name, 0) == 0)
            return TRUE;
    return FALSE;
}

void FreePatterns(gpointer data)
{
    delete static_cast<Patterns*>(data);
}

void AppendEscape(wxString& out, const char* format, wxUint32 value)
{
    out += wxString::Format(format, static_cast<unsigned>(value));
}

}  // namespace

bool PathBytes(const wxString& path, std::string& bytes)
{
    bytes.clear();
    if (path.empty())
        return true;
    if (path.find(wxUniChar(0)) != wxString::npos)
        return false;
    size_t length = 0;
    const wxCharBuffer converted = wxConvFileName->cWC2MB(path.wc_str(), path.length(), &length);
    if (!converted.data() || length == wxCONV_FAILED)
        return false;
    bytes.assign(converted.data(), length);
    return true;
}

std::string PathBytes(const wxString& path)
{
    std::string bytes;
    PathBytes(path, bytes);
    return bytes;
}

wxString PathFromBytes(const std::string& bytes)
{
    if (bytes.empty())
        return wxString();
    size_t length = 0;
    const wxWCharBuffer converted = wxConvFileName->cMB2WC(bytes.data(), bytes.size(), &length);
    if (!converted.data() || length == wxCONV_FAILED)
        return wxString();
    return wxString(converted.data(), length);
}

wxString ReadableName(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text) {
        const wxUint32 value = c.GetValue();
        if (value >= kByteCharFirst && value <= kByteCharLast) {
            AppendEscape(out, "\\x%02X", value - kByteCharFirst);
        } else if (value >= 0xD800 && value <= 0xDFFF) {
            // A surrogate half stands for the three bytes that encoded it.
            AppendEscape(out, "\\x%02X", 0xE0 | (value >> 12));
            AppendEscape(out, "\\x%02X", 0x80 | ((value >> 6) & 0x3F));
            AppendEscape(out, "\\x%02X", 0x80 | (value & 0x3F));
        } else if (value == '\n') {
            out += "\\n";
        } else if (value == '\r') {
            out += "\\r";
        } else if (value == '\t') {
            out += "\\t";
        } else if (value < 0x20 || value == 0x7F) {
            AppendEscape(out, "\\x%02X", value);
        } else if ((value >= 0x80 && value <= 0x9F) || value == 0x2028 || value == 0x2029) {
            // The C1 controls (U+0085 ends a line for some readers) and the separators.
            AppendEscape(out, "\\u%04X", value);
        } else {
            out += c;
        }
    }
    return out;
}

bool GetChosenPaths(wxDialog& dialog, wxArrayString& paths)
{
    auto* widget = static_cast<GtkWidget*>(dialog.GetHandle());
    if (!widget || !GTK_IS_FILE_CHOOSER(widget))
        return false;
    paths.clear();
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(widget));
    for (GSList* name = names; name; name = name->next) {
        const wxString path = PathFromBytes(static_cast<const char*>(name->data));
        if (!path.empty())
            paths.Add(path);
    }
    g_slist_free_full(names, g_free);
    return true;
}

void MatchFiltersOnFileNames(wxDialog& dialog, const wxString& wildcard)
{
    auto* widget = static_cast<GtkWidget*>(dialog.GetHandle());
    if (!widget || !GTK_IS_FILE_CHOOSER(widget))
        return;
    // Descriptions and pattern lists alternate; the chooser holds one filter per pair, in
    // that order. Each keeps its own rules and gains one more.
    const wxArrayString parts = wxSplit(wildcard, '|', '\0');
    GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(widget));
    GSList* filter = filters;
    for (size_t i = 1; i < parts.size() && filter; i += 2, filter = filter->next) {
        auto patterns = std::make_unique<Patterns>();
        for (const wxString& pattern : wxSplit(parts[i], ';', '\0'))
            if (!pattern.empty())
                patterns->push_back(PathBytes(pattern));
        gtk_file_filter_add_custom(GTK_FILE_FILTER(filter->data), GTK_FILE_FILTER_FILENAME, &MatchesFileName,
                                   patterns.release(), &FreePatterns);
    }
    g_slist_free(filters);
}

wxString GetChosenFolder(wxDirDialog& dialog)
{
    wxArrayString paths;
    return GetChosenPaths(dialog, paths) && !paths.empty() ? paths[0] : dialog.GetPath();
}

}  // namespace platform

// File names as bytes, as strings and as people read them.
#include "FileNames.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/arrstr.h>
#include <wx/module.h>
#include <wx/strconv.h>

namespace platform {

namespace {

// A byte that is no part of a character stands in a string as U+100000 + byte, where
// wxWidgets' own file-name converter puts it too. Only bytes from 80 on need it: below
// that every byte is an ASCII character.
constexpr wxUint32 kByteCharBase = 0x100000;
constexpr wxUint32 kByteCharFirst = kByteCharBase + 0x80;
constexpr wxUint32 kByteCharLast = kByteCharBase + 0xFF;

bool IsByteChar(wxUint32 value)
{
    return value >= kByteCharFirst && value <= kByteCharLast;
}

// Characters no name is read as: surrogate halves, values past U+10FFFF, and the range
// that stands for bytes (U+100000 to U+10007F would stand for ASCII bytes, a NUL or a "/"
// among them).
bool IsUnwritable(wxUint32 value)
{
    return (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF ||
           (value >= kByteCharBase && value < kByteCharFirst);
}

// The length of the well-formed UTF-8 sequence that starts `bytes` (`size` of them), with
// its character in `value`; 0 when none starts there. Well-formed as Unicode has it: the
// shortest form only, no surrogate halves, nothing past U+10FFFF, at most four bytes. A
// lenient reader takes more (C0 AF as "/", FE and six more bytes as one value), and each
// such value would be written back as other bytes, or none.
size_t WellFormedLength(const unsigned char* bytes, size_t size, wxUint32& value)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    size_t length = 0;
    // The second byte's range narrows for some leads; the others run 80 to BF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;    // shorter forms
        high = lead == 0xED ? 0x9F : high;  // surrogate halves
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;    // shorter forms
        high = lead == 0xF4 ? 0x8F : high;  // past U+10FFFF
    } else {
        return 0;
    }
    if (size < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = bytes[i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    return length;
}

// Every byte string reads, and back (EncodeName) gives the same bytes: a well-formed
// character as itself, any other byte as its byte character. A character in the byte
// characters' own range is read as its bytes, since it would be written back as one byte.
std::wstring DecodeName(const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::wstring out;
    out.reserve(size);
    for (size_t at = 0; at < size;) {
        wxUint32 value = 0;
        const size_t length = WellFormedLength(bytes + at, size - at, value);
        if (length > 0 && !(value >= kByteCharBase && value <= kByteCharLast)) {
            out += static_cast<wchar_t>(value);
            at += length;
        } else {
            out += static_cast<wchar_t>(kByteCharBase + bytes[at]);
            ++at;
        }
    }
    return out;
}

// The bytes of a string: a byte character as its byte, any other as its UTF-8. False for a
// character no name is read as.
bool EncodeName(const wchar_t* text, size_t size, std::string& out)
{
    out.clear();
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        const auto value = static_cast<wxUint32>(text[i]);
        if (IsByteChar(value)) {
            out += static_cast<char>(value - kByteCharBase);
        } else if (IsUnwritable(value)) {
            out.clear();
            return false;
        } else if (value < 0x80) {
            out += static_cast<char>(value);
        } else if (value < 0x800) {
            out += static_cast<char>(0xC0 | (value >> 6));
            out += static_cast<char>(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            out += static_cast<char>(0xE0 | (value >> 12));
            out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (value & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (value >> 18));
            out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return true;
}

// Hands a conversion's result over as wxMBConv does: the length it needs, and the units
// themselves when there is a buffer of that length.
template <typename Unit>
size_t Deliver(Unit* buffer, size_t bufferLength, const std::basic_string<Unit>& result)
{
    if (buffer) {
        if (bufferLength < result.size())
            return wxCONV_FAILED;
        std::copy(result.begin(), result.end(), buffer);
    }
    return result.size();
}

// The file-name converter of the whole program. wxWidgets converts names itself, where it
// opens, tests and lists files and where it reads a drop's names; the converter wxGTK
// installs takes forms UTF-8 does not have and reads each as one value, which it writes
// back as the bytes of another name, or fails on. With this one wxWidgets and this file
// read and write every name alike.
class FileNameConverter : public wxMBConv {
public:
    size_t ToWChar(wchar_t* out, size_t outLength, const char* in, size_t inLength) const override
    {
        if (inLength == wxNO_LEN)
            inLength = std::strlen(in) + 1;  // with its NUL, as wxMBConv counts it
        return Deliver(out, outLength, DecodeName(in, inLength));
    }
    size_t FromWChar(char* out, size_t outLength, const wchar_t* in, size_t inLength) const override
    {
        if (inLength == wxNO_LEN)
            inLength = std::wcslen(in) + 1;
        std::string bytes;
        if (!EncodeName(in, inLength, bytes))
            return wxCONV_FAILED;
        return Deliver(out, outLength, bytes);
    }
    size_t GetMaxCharLen() const override { return 4; }
    wxMBConv* Clone() const override { return new FileNameConverter; }
};

// Installs the converter once wxWidgets has set up its own (wxGTK does so as the
// application starts, before the modules), in the program and in every test program alike.
class FileNameConverterModule : public wxModule {
public:
    bool OnInit() override
    {
        static FileNameConverter converter;
        m_previous = wxConvFileName;
        wxConvFileName = &converter;
        return true;
    }
    void OnExit() override { wxConvFileName = m_previous; }

private:
    wxMBConv* m_previous = nullptr;
    wxDECLARE_DYNAMIC_CLASS(FileNameConverterModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(FileNameConverterModule, wxModule);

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
    if (path.find(wxUniChar(0)) != wxString::npos)
        return false;
    return EncodeName(path.wc_str(), path.length(), bytes);
}

std::string PathBytes(const wxString& path)
{
    std::string bytes;
    PathBytes(path, bytes);
    return bytes;
}

wxString PathFromBytes(const std::string& bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return wxString();
    const std::wstring text = DecodeName(bytes.data(), bytes.size());
    return wxString(text.data(), text.size());
}

wxString ReadableName(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text) {
        const wxUint32 value = c.GetValue();
        if (IsByteChar(value)) {
            AppendEscape(out, "\\x%02X", value - kByteCharBase);
        } else if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
            // No name is read as one, and UTF-8, which the log and the windows take, has
            // no place for it.
            AppendEscape(out, value > 0xFFFF ? "\\U%08X" : "\\u%04X", value);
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

// UTF-8 conversion of texts for the converter libraries.
#include "NarrowText.h"

bool ToNarrowPath(const wxString& path, std::string& out)
{
    out.clear();
    if (path.find(wxUniChar(0)) != wxString::npos)
        return false;
    const wxScopedCharBuffer bytes = path.utf8_str();
    std::string narrow(bytes.data(), bytes.length());
    // Lone surrogates and the like encode to bytes that do not decode back: refuse them.
    if (wxString::FromUTF8(narrow.data(), narrow.size()) != path)
        return false;
    out = std::move(narrow);
    return true;
}

std::string ToNarrowText(const wxString& text)
{
    std::string out;
    if (!ToNarrowPath(text, out)) {
        // A text is not a path: a NUL only ends it early, like any C string would.
        const wxString head = text.BeforeFirst(wxUniChar(0));
        if (!ToNarrowPath(head, out))
            out.clear();
    }
    return out;
}

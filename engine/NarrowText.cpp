// Paths as the file system's bytes and texts as UTF-8 for the converter libraries.
#include "NarrowText.h"

#include "FileNames.h"

namespace {

// The UTF-8 form of a text that UTF-8 carries whole; false (and `out` empty) else.
bool ToUtf8(const wxString& text, std::string& out)
{
    out.clear();
    if (!IsWholeText(text))
        return false;
    const wxScopedCharBuffer bytes = text.utf8_str();
    out.assign(bytes.data(), bytes.length());
    return true;
}

}  // namespace

bool ToNarrowPath(const wxString& path, std::string& out)
{
    return platform::PathBytes(path, out);
}

bool IsWholeText(const wxString& text)
{
    // No NUL (it would end the C string early) and no surrogate halves or values beyond
    // U+10FFFF (wx would write bytes that are no UTF-8).
    for (wxUniChar c : text) {
        const wxUint32 value = c.GetValue();
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return false;
    }
    return true;
}

std::string ToNarrowText(const wxString& text)
{
    std::string out;
    if (!ToUtf8(text, out)) {
        // A text is not a path: a NUL only ends it early, like any C string would.
        const wxString head = text.BeforeFirst(wxUniChar(0));
        if (!ToUtf8(head, out))
            out.clear();
    }
    return out;
}

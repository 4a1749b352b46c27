// UTF-8 conversion of texts for the converter libraries.
#include "NarrowText.h"

namespace {

// Characters UTF-8 carries: no NUL (it would end the C string early) and no surrogate
// halves or values beyond U+10FFFF (wx would write bytes that name no real file).
bool IsCarried(const wxString& text)
{
    for (wxUniChar c : text) {
        const wxUint32 value = c.GetValue();
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return false;
    }
    return true;
}

}  // namespace

bool ToNarrowPath(const wxString& path, std::string& out)
{
    out.clear();
    if (!IsCarried(path))
        return false;
    const wxScopedCharBuffer bytes = path.utf8_str();
    out.assign(bytes.data(), bytes.length());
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

// Refusals of the PDF options dialog.
#include "OptionChecks.h"

#include <string>

#include "PdfPassword.h"

namespace {

// The password as the PDF holds it; false with the first character it cannot hold.
bool PdfForm(const wxString& password, std::string& bytes, wxUniChar& refused)
{
    bytes.clear();
    for (const wxUniChar character : password) {
        const int byte = pdfsafe::PdfDocByte(static_cast<char32_t>(character.GetValue()));
        if (byte < 0) {
            refused = character;
            return false;
        }
        bytes += static_cast<char>(byte);
    }
    return true;
}

wxString CannotHold(const char* which, wxUniChar character)
{
    const unsigned code = character.GetValue();
    // A control character shows as nothing; its number names it.
    const wxString shown = code < 0x20 || (code >= 0x7F && code < 0xA0)
                               ? wxString::Format("U+%04X", code)
                               : wxString::Format("\"%s\" (U+%04X)", wxString(character), code);
    return wxString::Format(
        "Tip: %s password cannot hold the character %s. A PDF password takes only Western "
        "European letters, digits and common signs.",
        which, shown);
}

}  // namespace

wxString CheckPageOption(const PageOption& option)
{
    const wxString room = CheckPageRoom(option);
    if (!room.empty())
        return room;
    if (!option.user.empty() && option.owner.empty())
        return "Tip: if you set user password, you must also set owner password.";
    return CheckPasswords(option);
}

wxString CheckPasswords(const PageOption& option)
{
    std::string owner, user;
    wxUniChar refused;
    if (!PdfForm(option.owner, owner, refused))
        return CannotHold("Owner", refused);
    if (!PdfForm(option.user, user, refused))
        return CannotHold("User", refused);
    if (owner.empty() || user.empty())
        return wxString();
    if (option.owner == option.user)
        return "Tip: User password must not be the same as owner password.";
    // The PDF would get an owner password nobody knows, and the owner only a reader's rights.
    if (pdfsafe::SamePdfPassword(owner, user))
        return wxString::Format(
            "Tip: User password must differ from owner password within their first %d "
            "characters; a PDF reads no further.",
            static_cast<int>(pdfsafe::kPasswordBytes));
    return wxString();
}

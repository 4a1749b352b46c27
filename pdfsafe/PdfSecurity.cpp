// PDF passwords and permissions for the libharu writers.
#include "PdfSecurity.h"

namespace pdfsafe {

namespace {

// Bits 7, 8 and 13 to 32 are reserved and must be 1.
constexpr unsigned kReserved = 0xFFFFF0C0u;
constexpr unsigned kFillForms = 1u << 8;
constexpr unsigned kExtractAccessibility = 1u << 9;
constexpr unsigned kAssemble = 1u << 10;
constexpr unsigned kPrintHighResolution = 1u << 11;

}  // namespace

unsigned PermissionValue(unsigned flags)
{
    unsigned value = kReserved | (flags & (kAllowPrint | kAllowEdit | kAllowCopy));
    if (flags & kAllowPrint)
        value |= kPrintHighResolution;
    if (flags & kAllowCopy)
        value |= kExtractAccessibility;
    if (flags & 0x08)
        value |= kAssemble;
    if (flags & 0x20)
        value |= kFillForms;
    return value;
}

bool ApplySecurity(HPDF_Doc doc, const std::string& owner, const std::string& user, unsigned flags)
{
    if (owner.empty() && user.empty())
        return true;
    std::string ownerPassword, userPassword;
    if (!ToPdfDocPassword(owner, ownerPassword) || !ToPdfDocPassword(user, userPassword))
        return false;
    // libharu refuses an empty owner password and one equal to the user password; a guessable
    // stand-in would give the owner's rights away, so no randomness means no document.
    if (ownerPassword.empty() || SamePdfPassword(ownerPassword, userPassword)) {
        ownerPassword = RandomHex(kPasswordBytes);
        if (ownerPassword.empty())
            return false;
    }
    if (HPDF_SetPassword(doc, ownerPassword.c_str(), userPassword.c_str()) == HPDF_OK &&
        HPDF_SetEncryptionMode(doc, HPDF_ENCRYPT_R3, 16) == HPDF_OK &&
        HPDF_SetPermission(doc, PermissionValue(flags)) == HPDF_OK)
        return true;
    HPDF_ResetError(doc);
    return false;
}

}  // namespace pdfsafe

// PDF passwords and permissions for the libharu writers: one rule for when a document is
// encrypted, which owner password it gets and which rights it grants.
#pragma once

#include "RandomHex.h"

#include <hpdf.h>

#include <cstddef>
#include <string>

#include "PdfPassword.h"

namespace pdfsafe {

// Permission flags as the converter records carry them.
constexpr unsigned kAllowPrint = 0x04;
constexpr unsigned kAllowEdit = 0x08 | 0x20;  // modify contents, modify annotations
constexpr unsigned kAllowCopy = 0x10;

// The P value written to the PDF: the flags with the reserved bits set and the finer
// revision-3 rights following the flag they belong to.
unsigned PermissionValue(unsigned flags);

using platform::RandomHex;

// Encrypts doc (RC4 128-bit, revision 3) with the given rights. The passwords are UTF-8 and
// go into the PDF in PDFDocEncoding, as a reader encodes what its user types; empty owner
// and user passwords leave it open. An owner password that is empty or the same PDF
// password as the user password is replaced by a random one nobody knows, so the user
// password never opens the file as its owner. Answers false, with the document's error
// state reset, on failure, also for a password PDFDocEncoding cannot carry: a file nobody
// could open as its owner is no result.
bool ApplySecurity(HPDF_Doc doc, const std::string& owner, const std::string& user, unsigned flags);

}  // namespace pdfsafe

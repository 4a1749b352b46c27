// What a PDF password is to a reader: characters of PDFDocEncoding, one byte each, of which
// only the first 32 count. The PDF writers encode passwords by this rule and the program
// refuses passwords it cannot carry; no libharu here, so the program links it too.
#pragma once

#include <cstddef>
#include <string>

namespace pdfsafe {

// A PDF reader compares only this many bytes of a password.
constexpr size_t kPasswordBytes = 32;

// The PDFDocEncoding byte of a Unicode character, or -1 when a password cannot hold it: a
// character outside PDFDocEncoding, or a control character no reader's password box takes.
int PdfDocByte(char32_t character);

// The PDFDocEncoding form of a UTF-8 password, the bytes the security handler hashes. False
// (and `out` empty) when the text is not UTF-8 or holds a character PdfDocByte refuses.
bool ToPdfDocPassword(const std::string& utf8, std::string& out);

// Whether two passwords, as the PDF holds them, open the file alike: equal in their first
// 32 bytes.
bool SamePdfPassword(const std::string& a, const std::string& b);

}  // namespace pdfsafe

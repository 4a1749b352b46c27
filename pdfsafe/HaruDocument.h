// An owned libharu document that reports its errors in the one log-line form every PDF
// writer here uses.
#pragma once

#include <hpdf.h>

#include <memory>

namespace pdfsafe {

// Writes "HPDF_STATUS: <error> HPDF_STATUS: <detail>" to standard output. libharu stays in
// its error state afterwards; the code that made the call checks its result and resets it.
void HPDF_STDCALL HaruErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void* data);

struct HaruDocumentFree {
    void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};
using HaruDocument = std::unique_ptr<HPDF_Doc_Rec, HaruDocumentFree>;

// A new document with HaruErrorHandler installed; null when memory ran out.
HaruDocument NewHaruDocument();

}  // namespace pdfsafe

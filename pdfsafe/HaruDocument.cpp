// An owned libharu document with the shared error handler.
#include "HaruDocument.h"

#include <cstdio>

namespace pdfsafe {

void HPDF_STDCALL HaruErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void*)
{
    std::printf("HPDF_STATUS: %lu HPDF_STATUS: %lu\n", static_cast<unsigned long>(error),
                static_cast<unsigned long>(detail));
    std::fflush(stdout);
}

HaruDocument NewHaruDocument()
{
    return HaruDocument(HPDF_New(HaruErrorHandler, nullptr));
}

}  // namespace pdfsafe

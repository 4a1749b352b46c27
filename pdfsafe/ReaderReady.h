// What a libharu document needs, just before it is written, for every reader to take it
// without complaint: Ghostscript, MuPDF and pdf.js as much as poppler.
#pragma once

#include <hpdf.h>

namespace pdfsafe {

// A page with nothing drawn on it gets a content stream of no bytes and no filter, where
// libharu would name FlateDecode for zero bytes that are no flate data; and the header names
// a version that has every feature the document uses (soft masks: 1.4), where libharu keeps
// 1.3 unless encryption raised it.
void PrepareForReaders(HPDF_Doc doc);

}  // namespace pdfsafe

// The one output step of the libharu writers: the document goes through a stream of our own
// into an AtomicFile, every byte checked, so a PDF appears whole or not at all. libharu's
// own file writer is never used: it does not look at what closing the file answers.
#pragma once

#include "AtomicFile.h"

#include <hpdf.h>

#include <string>

namespace pdfsafe {

// Writes doc into `file` without committing it, prepared for every reader first
// (PrepareForReaders). False when libharu or a write failed; the document's error state is
// reset.
bool WritePdf(HPDF_Doc doc, platform::AtomicFile& file);

// Saves doc to path: on failure the target is untouched and no temporary file is left; the
// document's error state is reset.
bool SaveAtomically(HPDF_Doc doc, const std::string& path);

}  // namespace pdfsafe

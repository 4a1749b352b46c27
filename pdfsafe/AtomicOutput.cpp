// The libharu writers' output step.
#include "AtomicOutput.h"

#include "ReaderReady.h"

#include <hpdf_doc.h>
#include <hpdf_error.h>
#include <hpdf_streams.h>

#include <cerrno>

namespace pdfsafe {

namespace {

HPDF_STATUS WriteToFile(HPDF_Stream stream, const HPDF_BYTE* bytes, HPDF_UINT size)
{
    auto* file = static_cast<platform::AtomicFile*>(stream->attr);
    if (file->Write(bytes, size))
        return HPDF_OK;
    return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, static_cast<HPDF_STATUS>(file->Error()));
}

}  // namespace

bool WritePdf(HPDF_Doc doc, platform::AtomicFile& file)
{
    if (!doc || !file.IsOpen())
        return false;
    PrepareForReaders(doc);
    // HPDF_SaveToStream writes to the document's own stream, which nothing else here uses:
    // for the save it is a stream that hands each piece to the file as libharu makes it, so
    // the PDF is never held whole in memory beside the document.
    HPDF_Stream stream = HPDF_CallbackWriter_New(doc->mmgr, WriteToFile, &file);
    if (!stream) {
        HPDF_ResetError(doc);
        return false;
    }
    HPDF_Stream own = doc->stream;
    doc->stream = stream;
    const HPDF_STATUS status = HPDF_SaveToStream(doc);
    doc->stream = own;
    HPDF_Stream_Free(stream);
    if (status != HPDF_OK)
        HPDF_ResetError(doc);
    // libharu does not pass on every write's answer; the file remembers the first failure.
    return status == HPDF_OK && file.Error() == 0;
}

bool SaveAtomically(HPDF_Doc doc, const std::string& path)
{
    platform::AtomicFile file(path);
    return WritePdf(doc, file) && file.Commit();
}

}  // namespace pdfsafe

// Image XObjects whose stream is a buffer of ours, and pictures read in one go.
#include "HaruImage.h"

#include "JpegFrame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace pdfsafe {

namespace {

// The bytes behind an image stream and how far libharu has read them.
struct BufferedBytes {
    // Owned by the stream; position stays between 0 and bytes.size(), since ReadBuffer never reads
    // past the end and SeekBuffer refuses any target outside it.
    ImageBytes bytes;
    size_t position = 0;
};

BufferedBytes& Buffer(HPDF_Stream stream)
{
    // attr is set in NewBufferStream and stays valid until FreeBuffer clears it.
    return *static_cast<BufferedBytes*>(stream->attr);
}

// libharu reads an image's stream when it saves the document, in pieces of its own size,
// and takes a short piece with HPDF_STREAM_EOF as the end.
HPDF_STATUS ReadBuffer(HPDF_Stream stream, HPDF_BYTE* out, HPDF_UINT* size)
{
    BufferedBytes& buffer = Buffer(stream);
    const size_t left = buffer.bytes.size() - buffer.position;
    // Example: 100 bytes at position 96 and a request for 4096 gives count 4, position 100, and
    // the answer HPDF_STREAM_EOF with *size 4.
    const size_t count = left < *size ? left : *size;
    if (count > 0)
        std::memcpy(out, buffer.bytes.data() + buffer.position, count);
    buffer.position += count;
    *size = static_cast<HPDF_UINT>(count);
    // The last piece carries the EOF answer along with its bytes, so libharu needs no extra empty
    // read.
    return buffer.position == buffer.bytes.size() ? HPDF_STREAM_EOF : HPDF_OK;
}

HPDF_STATUS SeekBuffer(HPDF_Stream stream, HPDF_INT offset, HPDF_WhenceMode mode)
{
    BufferedBytes& buffer = Buffer(stream);
    // Worked in long long so that a negative offset or the position plus a large offset neither
    // wraps nor overflows; seeking to exactly the end is allowed.
    long long target = offset;
    if (mode == HPDF_SEEK_CUR)
        target += static_cast<long long>(buffer.position);
    else if (mode == HPDF_SEEK_END)
        target += static_cast<long long>(buffer.bytes.size());
    if (target < 0 || target > static_cast<long long>(buffer.bytes.size()))
        return HPDF_SetError(stream->error, HPDF_STREAM_EOF, 0);
    buffer.position = static_cast<size_t>(target);
    return HPDF_OK;
}

HPDF_INT32 TellBuffer(HPDF_Stream stream)
{
    // Fits in HPDF_INT32 because NewImage refuses buffers above kMaxPictureFileBytes (2^30).
    return static_cast<HPDF_INT32>(Buffer(stream).position);
}

HPDF_UINT32 BufferSize(HPDF_Stream stream)
{
    return static_cast<HPDF_UINT32>(Buffer(stream).bytes.size());
}

void FreeBuffer(HPDF_Stream stream)
{
    delete static_cast<BufferedBytes*>(stream->attr);
    // Cleared so that a second call deletes null instead of the same buffer twice.
    stream->attr = nullptr;
}

// A read-only libharu stream over the bytes; it frees them when libharu frees it.
HPDF_Stream NewBufferStream(HPDF_MMgr mmgr, ImageBytes bytes)
{
    // nothrow, so running out of memory answers null instead of throwing through libharu's C code.
    auto* buffer = new (std::nothrow) BufferedBytes{std::move(bytes), 0};
    if (!buffer)
        return nullptr;
    // Taken from libharu's memory manager so that HPDF_Stream_Free can release the record; until
    // the stream exists, nothing else owns the buffer, so it is deleted here.
    auto stream = static_cast<HPDF_Stream>(HPDF_GetMem(mmgr, sizeof(HPDF_Stream_Rec)));
    if (!stream) {
        delete buffer;
        return nullptr;
    }
    std::memset(stream, 0, sizeof(HPDF_Stream_Rec));
    stream->sig_bytes = HPDF_STREAM_SIG_BYTES;
    stream->type = HPDF_STREAM_CALLBACK;
    stream->mmgr = mmgr;
    // Errors raised on this stream land in the document's error state, where Refused and the
    // callers reset them.
    stream->error = mmgr->error;
    stream->read_fn = ReadBuffer;
    stream->seek_fn = SeekBuffer;
    stream->tell_fn = TellBuffer;
    stream->size_fn = BufferSize;
    stream->free_fn = FreeBuffer;
    stream->attr = buffer;
    return stream;
}

const char* ColourSpace(int components)
{
    switch (components) {
    case 1: return "DeviceGray";
    case 3: return "DeviceRGB";
    case 4: return "DeviceCMYK";
    // Any other count has no colour space, and NewImage refuses it.
    default: return nullptr;
    }
}

HPDF_Image Refused(HPDF_Doc doc)
{
    HPDF_ResetError(doc);
    return nullptr;
}

}  // namespace

HPDF_Image NewImage(HPDF_Doc doc, ImageBytes bytes, unsigned width, unsigned height, int components, ImageCoding coding)
{
    const char* colourSpace = ColourSpace(components);
    // The sides go into the dictionary as HPDF_INT32, hence the 0x7fffffff bound; empty or
    // oversized bytes are refused before libharu allocates anything.
    if (!doc || !colourSpace || width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu ||
        bytes.empty() || bytes.size() > kMaxPictureFileBytes)
        return nullptr;
    HPDF_Image image = HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (!image)
        return Refused(doc);
    // The stream libharu made for the image gives way to one over our bytes.
    HPDF_Stream_Free(image->stream);
    image->stream = NewBufferStream(doc->mmgr, std::move(bytes));
    if (!image->stream)
        return Refused(doc);
    image->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
    // JPEG bytes are written as they are under DCTDecode; deflated images are compressed by
    // libharu when the document is saved.
    image->filter = coding == ImageCoding::Jpeg ? HPDF_STREAM_FILTER_DCT_DECODE : HPDF_STREAM_FILTER_FLATE_DECODE;
    if (HPDF_Dict_AddName(image, "Type", "XObject") != HPDF_OK ||
        HPDF_Dict_AddName(image, "Subtype", "Image") != HPDF_OK ||
        HPDF_Dict_AddNumber(image, "Width", static_cast<HPDF_INT32>(width)) != HPDF_OK ||
        HPDF_Dict_AddNumber(image, "Height", static_cast<HPDF_INT32>(height)) != HPDF_OK ||
        HPDF_Dict_AddName(image, "ColorSpace", colourSpace) != HPDF_OK ||
        HPDF_Dict_AddNumber(image, "BitsPerComponent", 8) != HPDF_OK)
        return Refused(doc);
    return image;
}

HPDF_Image LoadJpegImage(HPDF_Doc doc, ImageBytes bytes)
{
    JpegFrame frame;
    // The frame is checked before NewImage takes the bytes, so a refused JPEG leaves the document
    // untouched.
    if (!doc || !ReadJpegFrame(bytes.data(), bytes.size(), frame))
        return nullptr;
    HPDF_Image image = NewImage(doc, std::move(bytes), frame.width, frame.height, frame.components, ImageCoding::Jpeg);
    if (!image || frame.components != 4)
        return image;
    // Four components are taken as Adobe's inverted CMYK, as JPEG writers store it.
    HPDF_Array decode = HPDF_Array_New(image->mmgr);
    if (!decode || HPDF_Dict_Add(image, "Decode", decode) != HPDF_OK)
        return Refused(doc);
    // Fills Decode with [1 0 1 0 1 0 1 0], one inverted range for each of the four components.
    for (int i = 0; i < 4; ++i) {
        if (HPDF_Array_AddNumber(decode, 1) != HPDF_OK || HPDF_Array_AddNumber(decode, 0) != HPDF_OK)
            return Refused(doc);
    }
    return image;
}

bool ReadPictureFile(const std::string& path, ImageBytes& bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // The file must be regular, non-empty and within kMaxPictureFileBytes before anything is
    // allocated.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
              static_cast<unsigned long long>(info.st_size) <= kMaxPictureFileBytes;
    if (ok) {
        try {
            // Even a size within the limit may fail to allocate; that answers false instead of
            // throwing.
            bytes.resize(static_cast<size_t>(info.st_size));
        } catch (const std::bad_alloc&) {
            ::close(fd);
            return false;
        }
        size_t done = 0;
        while (done < bytes.size()) {
            // read may return fewer bytes than asked, so it loops; an interrupted call is retried,
            // and end of file or an error stops the loop.
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        // A file cut short meanwhile holds what was read.
        bytes.resize(done);
        ok = done > 0;
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

}  // namespace pdfsafe

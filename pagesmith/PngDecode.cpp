// PNG header reading and full decoding on libpng, from memory, shared by the PDF writers.
#include "PngDecode.h"

#include "HaruImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace pngdecode {

namespace {

// Larger pictures would need gigabytes once decoded; refuse them instead of failing on memory.
constexpr unsigned long long kMaxPixels = 1ull << 27;
// The most that deflate can pack into one byte: a stream shorter than its picture's rows
// divided by this cannot hold them, however they repeat.
constexpr unsigned long long kMaxDeflateRatio = 1032;

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

unsigned long ReadBigEndian32(const unsigned char* bytes)
{
    return (static_cast<unsigned long>(bytes[0]) << 24) | (static_cast<unsigned long>(bytes[1]) << 16) |
           (static_cast<unsigned long>(bytes[2]) << 8) | static_cast<unsigned long>(bytes[3]);
}

struct ReadState {
    std::string message;
    const unsigned char* data = nullptr;  // the PNG's bytes and how far libpng has read them
    size_t size = 0;
    size_t position = 0;
};

void OnPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    if (state)
        state->message = message ? message : "PNG error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->size - state->position)
        png_error(png, "PNG data cut short");
    std::memcpy(out, state->data + state->position, length);
    state->position += length;
}

// libpng reports errors by longjmp, so this function holds no object with a destructor and
// only fills what its caller owns.
bool ReadPixels(png_structp png, png_infop info, PngPixels& pixels, std::vector<png_bytep>& rows, ReadState& state)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (static_cast<unsigned long long>(width) * height > kMaxPixels) {
        state.message = "picture too large";
        return false;
    }

    png_set_scale_16(png);
    png_set_expand(png);  // palette to RGB, gray below 8 bits to 8 bits, tRNS to alpha
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if ((channels != 3 && channels != 4) || rowBytes != static_cast<size_t>(width) * channels) {
        state.message = "unexpected pixel layout";
        return false;
    }
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.channels = channels;
    pixels.data.assign(rowBytes * height, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data.data() + rowBytes * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// Reads every row into one row buffer, then the chunks after the image data. Like
// ReadPixels it holds no object with a destructor across the longjmp.
bool ReadThrough(png_structp png, png_infop info, std::vector<unsigned char>& row, ReadState& state)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (static_cast<unsigned long long>(width) * height > kMaxPixels) {
        state.message = "picture too large";
        return false;
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row.assign(png_get_rowbytes(png, info), 0);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    return true;
}

// Runs read on a fresh libpng reader of the bytes; error gets libpng's message on failure.
template <typename Read>
bool WithReader(const unsigned char* data, size_t size, std::string* error, Read read)
{
    ReadState state;
    state.data = data;
    state.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (!png) {
        SetError(error, "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    struct ReadGuard {
        png_structp* png;
        png_infop* info;
        ~ReadGuard() { png_destroy_read_struct(png, info, nullptr); }
    } guard{&png, &info};
    if (!info) {
        SetError(error, "libpng could not start");
        return false;
    }
    png_set_read_fn(png, &state, ReadFromMemory);
    bool ok = false;
    try {
        ok = read(png, info, state);
    } catch (const std::bad_alloc&) {
        state.message = "out of memory";
    }
    if (!ok)
        SetError(error, state.message.empty() ? "PNG could not be decoded" : state.message);
    return ok;
}

// Runs check on the bytes of the file at path, read in one go.
template <typename Check>
bool WithFile(const std::string& path, std::string* error, Check check)
{
    pdfsafe::ImageBytes bytes;
    if (!pdfsafe::ReadPictureFile(path, bytes)) {
        SetError(error, "cannot read " + path);
        return false;
    }
    return check(bytes.data(), bytes.size());
}

}  // namespace

bool ReadPngHeader(const unsigned char* data, size_t size, PngHeader& header, std::string* error)
{
    header = PngHeader();
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        SetError(error, "not a PNG file");
        return false;
    }
    bool sawHeader = false;
    bool sawData = false;
    // Every chunk is passed over by its length; the loop ends at IEND, at the end of the data
    // or at a chunk cut short, whose bytes count as far as they go.
    size_t at = 8;
    while (size - at >= 8) {
        const unsigned long length = ReadBigEndian32(data + at);
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        at += 8;
        if (!sawHeader) {
            if (type != "IHDR" || length != 13 || size - at < 13)
                break;
            const unsigned char* ihdr = data + at;
            header.width = static_cast<int>(ReadBigEndian32(ihdr));
            header.height = static_cast<int>(ReadBigEndian32(ihdr + 4));
            header.bitDepth = ihdr[8];
            header.colorType = ihdr[9];
            header.interlaced = ihdr[12] != 0;
            sawHeader = true;
            at = std::min(size, at + 13 + 4);
            continue;
        }
        if (type == "IEND")
            break;
        if (type == "IDAT") {
            sawData = true;
            header.imageDataBytes += std::min<unsigned long long>(length, size - at);
        } else if (type == "tRNS" && !sawData) {
            header.hasTransparency = true;
        }
        if (length > 0x7fffffffUL || static_cast<unsigned long long>(length) + 4 > size - at)
            break;
        at += length + 4;
    }
    if (!sawHeader || !sawData) {
        SetError(error, sawHeader ? "PNG file has no image data" : "PNG header missing");
        return false;
    }
    static const int kSamples[7] = {1, 0, 3, 1, 2, 0, 4};
    const int samples = header.colorType >= 0 && header.colorType <= 6 ? kSamples[header.colorType] : 0;
    const unsigned long long rowBits = static_cast<unsigned long long>(static_cast<unsigned>(header.width)) * samples *
                                       static_cast<unsigned>(header.bitDepth);
    const unsigned long long rawBytes = (rowBits + 7) / 8 * static_cast<unsigned>(header.height);
    if (header.imageDataBytes < rawBytes / kMaxDeflateRatio) {
        SetError(error, "PNG image data too short for the picture's size");
        return false;
    }
    return true;
}

unsigned long long DecodedBytes(const PngHeader& header)
{
    const bool gray = header.colorType == 0 || header.colorType == 4;
    const bool alpha = header.colorType == 4 || header.colorType == 6 || header.hasTransparency;
    const unsigned long long pixels =
        static_cast<unsigned long long>(static_cast<unsigned>(header.width)) * static_cast<unsigned>(header.height);
    return pixels * ((gray ? 1 : 3) + (alpha ? 1 : 0));
}

bool NeedsOwnDecoding(const PngHeader& header)
{
    if (header.bitDepth == 16 || header.interlaced)
        return true;
    return header.hasTransparency && !(header.colorType == 3 && header.bitDepth == 8);
}

bool DecodePng(const unsigned char* data, size_t size, PngPixels& pixels, std::string* error)
{
    pixels = PngPixels();
    // The header first: libpng would set aside the whole picture before its first row.
    PngHeader header;
    if (!ReadPngHeader(data, size, header, error))
        return false;
    std::vector<png_bytep> rows;
    const bool ok = WithReader(data, size, error, [&](png_structp png, png_infop info, ReadState& state) {
        return ReadPixels(png, info, pixels, rows, state);
    });
    if (!ok)
        pixels = PngPixels();
    return ok;
}

bool CheckPng(const unsigned char* data, size_t size, std::string* error)
{
    PngHeader header;
    if (!ReadPngHeader(data, size, header, error))
        return false;
    std::vector<unsigned char> row;
    return WithReader(data, size, error, [&](png_structp png, png_infop info, ReadState& state) {
        return ReadThrough(png, info, row, state);
    });
}

bool ReadPngHeader(const std::string& path, PngHeader& header, std::string* error)
{
    header = PngHeader();
    return WithFile(path, error,
                    [&](const unsigned char* data, size_t size) { return ReadPngHeader(data, size, header, error); });
}

bool DecodePng(const std::string& path, PngPixels& pixels, std::string* error)
{
    pixels = PngPixels();
    return WithFile(path, error,
                    [&](const unsigned char* data, size_t size) { return DecodePng(data, size, pixels, error); });
}

bool CheckPng(const std::string& path, std::string* error)
{
    return WithFile(path, error, [&](const unsigned char* data, size_t size) { return CheckPng(data, size, error); });
}

}  // namespace pngdecode

// Writes small PNG and JPEG files for picture tests (zlib and libjpeg).
#include "ImageFixture.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace imagefixture {

namespace {

// Writes the low 32 bits high byte first, the order PNG uses for every length and size.
void PutU32(std::string& out, unsigned long value)
{
    out += static_cast<char>((value >> 24) & 0xFF);
    out += static_cast<char>((value >> 16) & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// Lays out one PNG chunk: the length counts only the data, while the CRC covers the four type
// letters and the data together.
void Chunk(std::string& out, const char* type, const std::string& data)
{
    PutU32(out, data.size());
    std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

}  // namespace

void WritePng(const std::string& path, int width, int height, PngKind kind)
{
    // Only Rgb16 gets 16-bit samples and only GrayWithTrns is gray (colour type 0); every other
    // kind is 8-bit RGB (type 2).
    int depth = kind == PngKind::Rgb16 ? 16 : 8;
    int colorType = kind == PngKind::GrayWithTrns ? 0 : 2;
    int channels = colorType == 2 ? 3 : 1;
    int bytesPerSample = depth / 8;
    // Each byte comes from x, y and its index c, so neighbouring pixels and samples differ and the
    // fill does not compress to nothing.
    auto pixel = [&](std::string& out, int x, int y) {
        for (int c = 0; c < channels * bytesPerSample; ++c)
            out += static_cast<char>((x * 7 + y * 3 + c * 50) & 0xFF);
    };
    std::string raw;
    if (kind == PngKind::Rgb8Interlaced) {
        // The seven Adam7 passes, each a small image of its own rows.
        static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        // Each pass is {first x, first y, x step, y step}. A pass with no pixel in the image is
        // left out whole, filter bytes included; a 1-pixel-wide image skips the pass starting at x
        // 4.
        for (const auto& pass : passes) {
            if (pass[0] >= width || pass[1] >= height)
                continue;
            for (int y = pass[1]; y < height; y += pass[3]) {
                // Filter type 0 (none) opens each row of each pass.
                raw += '\0';
                for (int x = pass[0]; x < width; x += pass[2])
                    pixel(raw, x, y);
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            raw += '\0';
            for (int x = 0; x < width; ++x)
                pixel(raw, x, y);
        }
    }
    // compressBound gives compress enough room, and packedSize comes back as the real packed
    // length.
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<unsigned long>(width));
    PutU32(header, static_cast<unsigned long>(height));
    header += static_cast<char>(depth);
    header += static_cast<char>(colorType);
    // Compression method 0 and filter method 0, the only ones PNG defines.
    header += std::string(2, '\0');
    header += static_cast<char>(kind == PngKind::Rgb8Interlaced ? 1 : 0);
    Chunk(png, "IHDR", header);
    if (kind == PngKind::GrayWithTrns)
        Chunk(png, "tRNS", std::string("\0\0", 2));
    Chunk(png, "IDAT", std::string(reinterpret_cast<char*>(packed.data()), packedSize));
    Chunk(png, "IEND", "");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
}

void WriteJpeg(const std::string& path, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the size and colour space are set first.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            // Red follows x and green the row, both wrapping past 255; blue stays at 128.
            row[x * 3] = static_cast<unsigned char>(x * 4);
            row[x * 3 + 1] = static_cast<unsigned char>(info.next_scanline * 4);
            row[x * 3 + 2] = 128;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes libjpeg's buffered output to the file, so it must come before the file is
    // closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

}  // namespace imagefixture

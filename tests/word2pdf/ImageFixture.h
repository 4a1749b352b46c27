// Writes small PNG and JPEG files for picture tests.
#pragma once

#include <string>

namespace imagefixture {

enum class PngKind {
    Rgb8,           // what libharu draws itself
    Rgb16,          // 16-bit samples
    GrayWithTrns,   // 8-bit gray with a transparent gray value
    Rgb8Interlaced  // Adam7 interlacing
};

void WritePng(const std::string& path, int width, int height, PngKind kind);
void WriteJpeg(const std::string& path, int width, int height);

}  // namespace imagefixture

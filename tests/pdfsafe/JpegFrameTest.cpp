// Which JPEGs may go into a PDF unchanged: hand-made marker sequences for the structure, and a
// real picture whose frame header is made to lie about its size.
#include "JpegFrame.h"
#include "PictureFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using pdfsafe::JpegFitsPdf;

namespace {

// The bytes go in a buffer of their own size, with nothing behind them (a string has its
// terminator, a short one its object), so that AddressSanitizer sees a read past the end.
bool Fits(const std::string& bytes)
{
    const std::vector<unsigned char> exact(bytes.begin(), bytes.end());
    return JpegFitsPdf(exact.data(), exact.size());
}

// A scan header for one component, then count bytes of scan data.
std::string Scan(size_t count)
{
    return std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + std::string(count, '\x55');
}

// A frame segment of `marker` for a width x height picture of `components` components,
// 8-bit samples unless `precision` says otherwise.
std::string Frame(unsigned char marker, int width, int height, int components = 3, int precision = 8)
{
    std::string frame = {'\xFF',
                         static_cast<char>(marker),
                         0,
                         static_cast<char>(8 + 3 * components),
                         static_cast<char>(precision),
                         static_cast<char>(height >> 8),
                         static_cast<char>(height),
                         static_cast<char>(width >> 8),
                         static_cast<char>(width),
                         static_cast<char>(components)};
    for (int i = 1; i <= components; ++i)
        frame += {static_cast<char>(i), '\x11', 0};
    return frame;
}

const std::string kStart("\xFF\xD8", 2);
const std::string kEnd("\xFF\xD9", 2);

}  // namespace

// Only Huffman-coded baseline, extended and progressive frames go into a PDF unchanged;
// lossless, hierarchical and arithmetic-coded frames, and the markers in between that are
// no frames at all, leave the picture without one.
TEST(JpegFrame, OnlyTheFrameKindsViewersDrawPass)
{
    for (int marker = 0xC0; marker <= 0xCF; ++marker) {
        SCOPED_TRACE("SOF" + std::to_string(marker - 0xC0));
        const std::string bytes = kStart + Frame(static_cast<unsigned char>(marker), 16, 16) + Scan(4) + kEnd;
        EXPECT_EQ(Fits(bytes), marker <= 0xC2);
        pdfsafe::JpegFrame frame;
        if (marker <= 0xC2) {
            ASSERT_TRUE(
                pdfsafe::ReadJpegFrame(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), frame));
            EXPECT_EQ(frame.width, 16u);
            EXPECT_EQ(frame.height, 16u);
            EXPECT_EQ(frame.components, 3);
        }
    }
}

TEST(JpegFrame, FrameHeadersThatCannotBeDrawnAreRefused)
{
    const std::string scan = Scan(4) + kEnd;
    struct Row {
        const char* name;
        std::string bytes;
        bool expected;
    } rows[] = {
        {"gray", kStart + Frame(0xC0, 16, 16, 1) + scan, true},
        {"CMYK", kStart + Frame(0xC2, 16, 16, 4) + scan, true},
        {"progressive frame of size 0, 17 bytes in all", kStart + Frame(0xC6, 0, 0, 1) + kEnd, false},
        {"progressive frame of size 0 with a scan", kStart + Frame(0xC2, 0, 0) + scan, false},
        {"width 0", kStart + Frame(0xC0, 0, 16) + scan, false},
        {"height 0, left to a DNL marker", kStart + Frame(0xC0, 16, 0) + scan, false},
        {"12-bit samples", kStart + Frame(0xC1, 16, 16, 3, 12) + scan, false},
        {"two components", kStart + Frame(0xC0, 16, 16, 2) + scan, false},
        {"five components", kStart + Frame(0xC0, 16, 16, 5) + scan, false},
        {"frame shorter than its components",
         kStart + std::string("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x03\x01\x11\x00", 13) + scan, false},
        {"sampling factor 0", kStart + std::string("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x01\x00", 13) + scan,
         false},
        {"two frames before the scan", kStart + Frame(0xC0, 16, 16) + Frame(0xC2, 64, 64) + scan, false},
        {"frame without a scan", kStart + Frame(0xC0, 16, 16) + kEnd, false},
        {"scan of more components than the frame",
         kStart + Frame(0xC0, 16, 16, 1) + std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14) +
             "\x55" + kEnd,
         false},
        {"arithmetic conditioning before the frame",
         kStart + std::string("\xFF\xCC\x00\x06\x00\x10\x01\x10", 8) + Frame(0xC0, 16, 16) + scan, false},
        {"JPEG-LS frame", kStart + Frame(0xF7, 16, 16) + scan, false},
        {"hierarchical expansion marker", kStart + std::string("\xFF\xDF\x00\x03\x11", 5) + Frame(0xC0, 16, 16) + scan,
         false},
        {"a second start of picture", kStart + kStart + Frame(0xC0, 16, 16) + scan, false},
        {"tables, restart interval and comment before the frame",
         kStart + std::string("\xFF\xDD\x00\x04\x00\x10\xFF\xFE\x00\x05hey", 13) + Frame(0xC0, 16, 16) + scan, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Fits(row.bytes), row.expected);
    }
}

TEST(JpegFrame, MarkerStructure)
{
    const std::string frame16("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00",
                              21);
    struct Row {
        const char* name;
        std::string bytes;
        bool expected;
    } rows[] = {
        {"16 x 16, three components, then a scan", frame16 + Scan(1), true},
        {"progressive frame after an APP0 segment and fill bytes, then a scan",
         std::string("\xFF\xD8\xFF\xE0\x00\x04\xAA\xBB\xFF\xFF\xC2\x00\x0B\x08\x00\x02\x00\x03\x01\x01\x11\x00", 22) +
             Scan(1),
         true},
        {"frame without a scan", frame16, false},
        {"frame, then the end", frame16 + "\xFF\xD9", false},
        {"no frame before the end", std::string("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xD9", 10), false},
        {"image data before any frame", std::string("\xFF\xD8", 2) + Scan(100), false},
        {"frame of height 0", std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x00\x00\x10\x01\x01\x11\x00", 15) + Scan(1),
         false},
        {"frame cut short", std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00", 8), false},
        {"segment longer than the file", std::string("\xFF\xD8\xFF\xE1\xFF\xFF\x00", 7), false},
        {"scan header of length 2 at the end, 6 bytes", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), false},
        {"comment, then a scan header of length 2 at the end, 10 bytes",
         std::string("\xFF\xD8\xFF\xFE\x00\x02\xFF\xDA\x00\x02", 10), false},
        {"frame, then a scan header of length 2 at the end", frame16 + std::string("\xFF\xDA\x00\x02", 4), false},
        {"frame, then a scan header holding only its count", frame16 + std::string("\xFF\xDA\x00\x03\x01", 5), false},
        {"huffman table is not a frame", std::string("\xFF\xD8\xFF\xC4\x00\x0B\x08\x00\x10\x00\x10\x01", 12) + Scan(1),
         false},
        {"not a JPEG", "hello world", false},
        {"empty", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Fits(row.bytes), row.expected);
    }
}

// A 64 x 48 picture is about a kilobyte; its frame may claim what that kilobyte can hold
// (at least a bit per 8 x 8 block) and never more than viewers draw.
TEST(JpegFrame, FrameSizeAgainstDataAndViewerLimit)
{
    testsupport::TempDir dir;
    testsupport::WriteJpeg(dir / "real.jpg", 64, 48, testsupport::Pattern());
    const std::string real = testsupport::ReadFile(dir / "real.jpg");
    ASSERT_GT(real.size(), 300u);
    ASSERT_LT(real.size(), 8000u);
    struct Row {
        const char* name;
        int width, height;
        bool expected;
    } rows[] = {
        {"its own size", 64, 48, true},
        {"a size its data can still hold", 200, 200, true},
        {"65535 x 65535 on a kilobyte", 65535, 65535, false},
        {"60000 x 60000 on a kilobyte", 60000, 60000, false},
        {"65501 wide", 65501, 1, false},
        {"65501 tall", 1, 65501, false},
        {"65500 x 1, the widest a viewer draws", 65500, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string bytes = real;
        testsupport::SetJpegFrameSize(bytes, row.width, row.height);
        EXPECT_EQ(Fits(bytes), row.expected);
    }
}

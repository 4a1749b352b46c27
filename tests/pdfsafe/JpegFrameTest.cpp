// Which JPEGs may go into a PDF unchanged: hand-made marker sequences for the structure, and a
// real picture whose frame header is made to lie about its size.
#include "JpegFrame.h"
#include "PictureFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using pdfsafe::JpegFitsPdf;

namespace {

bool Fits(const std::string& bytes) {
    return JpegFitsPdf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A scan header for one component, then count bytes of scan data.
std::string Scan(size_t count) {
    return std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + std::string(count, '\x55');
}

}  // namespace

TEST(JpegFrame, MarkerStructure) {
    const std::string frame16("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 21);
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
        {"huffman table is not a frame",
         std::string("\xFF\xD8\xFF\xC4\x00\x0B\x08\x00\x10\x00\x10\x01", 12) + Scan(1), false},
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
TEST(JpegFrame, FrameSizeAgainstDataAndViewerLimit) {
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

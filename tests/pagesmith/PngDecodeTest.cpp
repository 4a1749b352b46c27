// The shared PNG reader: what the header says, which kinds bypass libharu, and decoding of
// every kind to 8-bit samples.
#include "PdfTestKit.h"
#include "PngDecode.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace pdftest;
using namespace testsupport;
using testsupport::TempDir;
using testsupport::WriteFile;

// For each bit depth, colour type, interlace and transparency, this checks that the header is read
// back as written and that NeedsOwnDecoding chooses as the table says. It then checks that
// DecodePng gives 8-bit samples with 3 channels, or 4 when there is alpha.
TEST(PngDecode, HeaderDecidesWhoDecodes)
{
    struct Case {
        const char* name;
        int bitDepth, colorType;
        bool interlaced, transparent, ownDecoding;
    };
    const std::vector<Case> cases = {
        {"8-bit RGB", 8, 2, false, false, false},
        {"8-bit RGBA", 8, 6, false, false, false},
        {"16-bit RGB", 16, 2, false, false, true},
        {"interlaced", 8, 2, true, false, true},
        {"2-bit palette", 2, 3, false, false, false},
        {"2-bit palette with tRNS", 2, 3, false, true, true},
        {"8-bit palette with tRNS", 8, 3, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PngFixture fixture;
        fixture.width = 7;
        fixture.height = 3;
        fixture.bitDepth = c.bitDepth;
        fixture.colorType = c.colorType;
        fixture.interlaced = c.interlaced;
        // Palette entry 0 is black and entry 1 is red.
        fixture.palette = {Rgb{0, 0, 0}, Rgb{255, 0, 0}};
        // paletteAlpha {0} makes entry 0 fully transparent, which adds a tRNS chunk.
        if (c.transparent)
            fixture.paletteAlpha = {0};
        // Odd columns take palette index 1, so pixel x = 1 is red and x = 0 is black.
        fixture.index = [](int x, int) { return x % 2; };
        fixture.alpha = [](int, int) { return 128; };
        // For colour types without a palette, the pixels come from TwoHalves. The checks below
        // expect {1, 2, 3} at x = 1 and 4 in the last pixel's first sample.
        WritePng(dir / "p.png", fixture, TwoHalves(7, Rgb{1, 2, 3}, Rgb{4, 5, 6}));

        pngdecode::PngHeader header;
        ASSERT_TRUE(pngdecode::ReadPngHeader(dir / "p.png", header));
        EXPECT_EQ(header.width, 7);
        EXPECT_EQ(header.height, 3);
        EXPECT_EQ(header.bitDepth, c.bitDepth);
        EXPECT_EQ(header.colorType, c.colorType);
        EXPECT_EQ(header.interlaced, c.interlaced);
        EXPECT_EQ(header.hasTransparency, c.transparent);
        EXPECT_EQ(pngdecode::NeedsOwnDecoding(header), c.ownDecoding);
        EXPECT_TRUE(pngdecode::CheckPng(dir / "p.png"));

        pngdecode::PngPixels pixels;
        ASSERT_TRUE(pngdecode::DecodePng(dir / "p.png", pixels));
        EXPECT_EQ(pixels.width, 7);
        EXPECT_EQ(pixels.height, 3);
        // Decoded pixels carry alpha for a tRNS palette or colour type 6 only. Plain palette and
        // RGB pictures decode to three channels.
        const bool alpha = c.transparent || c.colorType == 6;
        ASSERT_EQ(pixels.channels, alpha ? 4 : 3);
        // For example, 7 × 3 × 4 = 84 bytes for RGBA.
        ASSERT_EQ(pixels.data.size(), 7u * 3u * pixels.channels);
        const unsigned char* second = &pixels.data[pixels.channels];  // x = 1
        if (c.colorType == 3) {
            EXPECT_EQ(second[0], 255);
            EXPECT_EQ(pixels.data[0], 0);
            if (alpha) {
                EXPECT_EQ(pixels.data[3], 0);  // index 0 is the transparent one
            }
        } else {
            EXPECT_EQ(second[0], 1);
            EXPECT_EQ(second[2], 3);
            // This is the last pixel (x = 6, y = 2), whose first sample must be 4.
            EXPECT_EQ(pixels.data[pixels.data.size() - pixels.channels], 4);
            if (alpha) {
                // The 128 comes from fixture.alpha and must survive decoding unchanged, including
                // from 16-bit samples.
                EXPECT_EQ(second[3], 128);
            }
        }
    }
}

TEST(PngDecode, NotAPngIsRefused)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"missing", ""},
        {"text", "hello world"},
        {"signature only", "\x89PNG\r\n\x1A\n"},
        {"cut in the header", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0", 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (std::string(c.name) + ".png");
        // The "missing" case writes nothing, so that path does not exist.
        if (!c.bytes.empty())
            WriteFile(path, c.bytes);
        pngdecode::PngHeader header;
        std::string error;
        EXPECT_FALSE(pngdecode::ReadPngHeader(path, header, &error));
        // Each refusal must also fill `error`, not just answer false.
        EXPECT_FALSE(error.empty());
        pngdecode::PngPixels pixels;
        EXPECT_FALSE(pngdecode::DecodePng(path, pixels, &error));
        // A refused decode leaves `pixels` empty, not half filled.
        EXPECT_TRUE(pixels.data.empty());
        EXPECT_FALSE(pngdecode::CheckPng(path));
    }
}

TEST(PngDecode, DamagedImageDataIsFound)
{
    TempDir dir;
    PngFixture fixture;
    fixture.width = 64;
    fixture.height = 64;
    WritePng(dir / "whole.png", fixture, TwoHalves(64, Rgb{10, 20, 30}, Rgb{200, 100, 0}));
    const std::string whole = testsupport::ReadFile(dir / "whole.png");
    // The + 4 skips the chunk type, so `data` is the first byte of the compressed image data.
    const size_t data = whole.find("IDAT") + 4;
    ASSERT_LT(data + 40, whole.size());
    std::string flipped = whole;
    // Every third byte in the first 40 of the data is changed. The header stays intact, so only
    // reading the data can reveal the damage.
    for (size_t i = data + 2; i < data + 40; i += 3)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    std::string noEnd = whole;
    // The - 4 also removes IEND's 4-byte length field, so the end chunk is gone entirely.
    noEnd.resize(whole.rfind("IEND") - 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"image data changed", flipped},
        {"cut inside the image data", whole.substr(0, data + 20)},
        {"end chunk missing", noEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "damaged.png";
        WriteFile(path, c.bytes);
        pngdecode::PngHeader header;
        ASSERT_TRUE(pngdecode::ReadPngHeader(path, header));
        // These pictures are not ones that need own decoding, so CheckPng must find the damage
        // before such a picture is handed to libharu.
        EXPECT_FALSE(pngdecode::NeedsOwnDecoding(header));
        std::string error;
        EXPECT_FALSE(pngdecode::CheckPng(path, &error));
        EXPECT_FALSE(error.empty());
        pngdecode::PngPixels pixels;
        EXPECT_FALSE(pngdecode::DecodePng(path, pixels));
    }
}

// A header may claim any size; the image data says how much can really be there. What
// deflate cannot pack into the data is refused before anything is set aside for it.
TEST(PngDecode, SizeBeyondWhatTheDataCanHoldIsRefused)
{
    // ReadPngHeader itself refuses a size the data cannot hold, with an error naming it too short.
    // DecodePng and CheckPng refuse the same file.
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool plausible;
        unsigned long long decodedBytes;
    };
    const std::vector<Case> cases = {
        {"11585 x 11585 16-bit RGBA interlaced in 69 bytes", PngClaimingSize(11585, 11585, 16, 6, true, 12), false,
         11585ull * 11585 * 4},
        {"8000 x 8000 RGB with 1 KB of data", PngClaimingSize(8000, 8000, 8, 2, false, 1024), false,
         8000ull * 8000 * 3},
        // 8000 x 8000 gray is 64 MB of rows; 62,016 bytes of deflate data can just hold them.
        {"8000 x 8000 gray with just enough data", PngClaimingSize(8000, 8000, 8, 0, false, 62016), true,
         8000ull * 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "claims.png";
        WriteFile(path, c.bytes);
        pngdecode::PngHeader header;
        std::string error;
        EXPECT_EQ(pngdecode::ReadPngHeader(path, header, &error), c.plausible) << error;
        // DecodedBytes is width × height × output channels at 8 bits per sample, even for a 16-bit
        // header or a refused one. For example, 8000 × 8000 RGB gives 192,000,000.
        EXPECT_EQ(pngdecode::DecodedBytes(header), c.decodedBytes);
        // The plausible case stops after the header, so no 64 MB picture is decoded.
        if (c.plausible)
            continue;
        EXPECT_NE(error.find("too short"), std::string::npos) << error;
        pngdecode::PngPixels pixels;
        EXPECT_FALSE(pngdecode::DecodePng(path, pixels, &error));
        EXPECT_TRUE(pixels.data.empty());
        EXPECT_FALSE(pngdecode::CheckPng(path));
    }
}

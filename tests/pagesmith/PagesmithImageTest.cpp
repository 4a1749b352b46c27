// pagesmith's picture pages: JPEG embedded byte for byte, every PNG kind drawn right,
// RGB data, fitting inside the margins, and unreadable pictures answered without harm.
#include "PdfTestKit.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace pdftest;
using namespace testsupport;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Colours far apart in every channel, so a probe with tolerance 40 cannot take one for another;
// white is what the page shows where nothing is drawn.
const Rgb kRed{220, 30, 30};
const Rgb kBlue{30, 30, 220};
const Rgb kWhite{255, 255, 255};

// A picture page 200 x 200 points without margins, so a 100 x 50 picture sits at
// (50, 75) from the top left, drawn 1 pixel to 1 point.
Settings SquarePage()
{
    Settings settings;
    settings.width = settings.height = 200;
    // With no margins the whole 200 x 200 box is free, and a 100 x 50 picture fits unscaled and
    // centred: (200 - 100) / 2 = 50 across, (200 - 50) / 2 = 75 down.
    settings.left = settings.right = settings.top = settings.bottom = 0;
    return settings;
}

// Picks which of the service's three image calls WritePicture makes.
enum class Kind { Jpeg, Png, Rgb };

// Writes one picture page; answers the image call's result.
int WritePicture(const std::string& pdf, Kind kind, const std::string& path, const Settings& settings,
                 const std::vector<unsigned char>& rgb = {}, int width = 0, int height = 0)
{
    ServicePtr service = MakeService();
    service->setOutput(service.get(), pdf.c_str());
    Store(service.get(), settings);
    // The mode is set on the record before begin opens the cycle.
    service->imageMode = PAGESMITH_IMAGE_PAGE;
    // EXPECT rather than ASSERT, so a failing begin or finish is reported but the image call's own
    // result still comes back to the caller.
    EXPECT_EQ(service->begin(service.get()), 0);
    // Stays -1 only if kind matched no case, which the enum's three values rule out.
    int result = -1;
    switch (kind) {
    case Kind::Jpeg: result = service->addJpegFile(service.get(), path.c_str(), width, height); break;
    case Kind::Png: result = service->addPngFile(service.get(), path.c_str(), width, height); break;
    // For Rgb the path is ignored and the pixels come from rgb; for Jpeg and Png, rgb stays empty
    // and unused.
    case Kind::Rgb: result = service->addRgbImage(service.get(), rgb.data(), width, height); break;
    }
    EXPECT_EQ(service->finish(service.get()), 0);
    return result;
}

// Compares each channel on its own; e.g. actual 225,30,30 against kRed with tolerance 3 fails,
// since 225 - 220 = 5.
bool Near(Rgb actual, Rgb expected, int tolerance)
{
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

// Formats a colour as r,g,b for the failure messages.
std::string Show(Rgb c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The 100 x 50 two-halves picture, drawn at its place on the square page.
void ExpectTwoHalvesDrawn(const std::string& pdf, int tolerance, Rgb left = kRed, Rgb right = kBlue)
{
    // A 200-pixel-wide render of the 200-point page gives one pixel per point, so probe
    // coordinates are page points.
    const pngdecode::PngPixels page = Render(pdf, 1);
    ASSERT_EQ(page.width, 200);
    struct Probe {
        int x, y;
        Rgb expected;
    };
    // The picture covers x 50 to 150 and y 75 to 125, split at x = 100. The first four probes sit
    // at least 5 points inside a half; the last four sit 5 points outside the left, right, top and
    // bottom edges.
    const Probe probes[] = {
        {60, 100, left},   {95, 85, left},     {105, 120, right}, {145, 100, right},
        {45, 100, kWhite}, {155, 100, kWhite}, {100, 70, kWhite}, {100, 130, kWhite},
    };
    for (const Probe& probe : probes) {
        const Rgb actual = PixelAt(page, probe.x, probe.y);
        EXPECT_TRUE(Near(actual, probe.expected, tolerance))
            << "at " << probe.x << "," << probe.y << ": " << Show(actual) << " expected " << Show(probe.expected);
    }
}

}  // namespace

TEST(PagesmithImage, JpegIsEmbeddedByteForByte)
{
    TempDir dir;
    const std::string jpeg = dir / "pic.jpg";
    WriteJpeg(jpeg, 100, 50, TwoHalves(100, kRed, kBlue));
    const std::string pdf = dir / "jpeg.pdf";
    ASSERT_EQ(WritePicture(pdf, Kind::Jpeg, jpeg, SquarePage(), {}, 100, 50), 0);

    // The whole JPEG file appears unchanged inside the PDF, so it was passed through and not
    // decoded and re-encoded.
    EXPECT_TRUE(Contains(ReadFile(pdf), ReadFile(jpeg)));
    const std::string list = PdfImagesList(pdf);
    // The spaces around the word match it as a whole column of pdfimages' list.
    EXPECT_TRUE(Contains(list, " jpeg ")) << list;
    // Tolerance 40 allows for JPEG's lossy colours.
    ExpectTwoHalvesDrawn(pdf, 40);
}

// The image's dictionary is written from the frame: gray and CMYK JPEGs keep their colour
// space, CMYK read with Adobe's inverted inks, and all go in unchanged.
TEST(PagesmithImage, GrayAndCmykJpegsAreDrawnRight)
{
    const Rgb kGray{90, 90, 90};
    const Rgb kLight{200, 200, 200};
    // Inks that a viewer's CMYK conversion keeps near their RGB: magenta and yellow, black.
    const Rgb kBlack{0, 0, 0};
    const struct {
        const char* name;
        JpegColours colours;
        const char* colourSpace;  // pdfimages' color column
        Rgb left, right;
    } rows[] = {
        {"gray", JpegColours::Gray, " gray ", kGray, kLight},
        {"CMYK", JpegColours::Cmyk, " cmyk ", kRed, kBlack},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string jpeg = dir / "pic.jpg";
        // row.colours sets the frame's colour kind; the pixels are still given as RGB halves.
        WriteJpeg(jpeg, 100, 50, TwoHalves(100, row.left, row.right), row.colours);
        const std::string pdf = dir / "jpeg.pdf";
        ASSERT_EQ(WritePicture(pdf, Kind::Jpeg, jpeg, SquarePage(), {}, 100, 50), 0);
        EXPECT_TRUE(Contains(ReadFile(pdf), ReadFile(jpeg)));
        const std::string list = PdfImagesList(pdf);
        // The colour column must show the frame's own space, not a conversion to RGB.
        EXPECT_TRUE(Contains(list, row.colourSpace)) << list;
        ExpectTwoHalvesDrawn(pdf, 40, row.left, row.right);
    }
}

TEST(PagesmithImage, EveryPngKindIsDrawnRight)
{
    struct Case {
        const char* name;
        PngFixture fixture;
    };
    PngFixture rgb8;
    rgb8.width = 100;
    rgb8.height = 50;
    // Each variant copies an earlier fixture, so it differs only in the fields set after the copy.
    PngFixture rgb16 = rgb8;
    rgb16.bitDepth = 16;
    PngFixture interlaced = rgb8;
    interlaced.interlaced = true;
    PngFixture interlaced16 = rgb16;
    interlaced16.interlaced = true;
    // 2-bit palette: index 0 transparent, so the page shows white there; 1 red, 2 blue.
    PngFixture palette2 = rgb8;
    // Colour type 3 is indexed colour: pixels are palette indexes, not RGB values.
    palette2.colorType = 3;
    palette2.bitDepth = 2;
    // Entry 0 is green, but its alpha of 0 makes it invisible; a green pixel on the page would
    // show that the transparency was lost.
    palette2.palette = {Rgb{0, 255, 0}, kRed, kBlue};
    palette2.paletteAlpha = {0};
    // Picture rows 0 to 4 (page rows 75 to 79) use the transparent entry; below them, the left
    // half is red and the right half blue, matching the two-halves probes.
    palette2.index = [](int x, int y) { return y < 5 ? 0 : (x < 50 ? 1 : 2); };
    PngFixture palette8 = palette2;
    palette8.bitDepth = 8;
    // Palettes without transparency, which libharu draws itself.
    PngFixture opaque1 = palette2;
    opaque1.bitDepth = 1;
    opaque1.palette = {kRed, kBlue};
    opaque1.paletteAlpha.clear();
    // Without a transparent entry the indexes shift down: 0 is red and 1 is blue.
    opaque1.index = [](int x, int) { return x < 50 ? 0 : 1; };
    PngFixture opaque4 = opaque1;
    opaque4.bitDepth = 4;
    // Alpha channels: the top rows fully transparent.
    PngFixture rgba8 = rgb8;
    rgba8.colorType = 6;
    // Colour type 6 is RGB with alpha; rows 0 to 4 are clear and the rest opaque.
    rgba8.alpha = [](int, int y) { return y < 5 ? 0 : 255; };
    PngFixture rgba16 = rgba8;
    rgba16.bitDepth = 16;
    const std::vector<Case> cases = {
        {"8-bit RGB", rgb8},
        {"16-bit RGB", rgb16},
        {"interlaced 8-bit", interlaced},
        {"interlaced 16-bit", interlaced16},
        {"2-bit palette with transparency", palette2},
        {"8-bit palette with transparency", palette8},
        {"1-bit palette", opaque1},
        {"4-bit palette", opaque4},
        {"8-bit RGBA", rgba8},
        {"16-bit RGBA", rgba16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string png = dir / "pic.png";
        WritePng(png, c.fixture, TwoHalves(100, kRed, kBlue));
        const std::string pdf = dir / "png.pdf";
        ASSERT_EQ(WritePicture(pdf, Kind::Png, png, SquarePage(), {}, 100, 50), 0);
        // Tolerance 3, as PNG is lossless and only the renderer's rounding may move a colour.
        ExpectTwoHalvesDrawn(pdf, 3);
        // Only the palettes with transparency and the type 6 cases have clear top rows.
        if (!c.fixture.paletteAlpha.empty() || c.fixture.colorType == 6) {
            // The transparent top rows leave the page white.
            const pngdecode::PngPixels page = Render(pdf, 1);
            // Page point (60, 77) is picture column 10, row 2, inside the clear rows, so it must
            // show the white page beneath.
            EXPECT_TRUE(Near(PixelAt(page, 60, 77), kWhite, 3)) << Show(PixelAt(page, 60, 77));
        }
        int status = -1;
        // qpdf exits 0 only when the file's structure and streams check out.
        const std::string check = Qpdf("--check", pdf, &status);
        EXPECT_EQ(status, 0) << check;
    }
}

TEST(PagesmithImage, GrayPngKindsKeepTheirLevels)
{
    struct Case {
        const char* name;
        // Colour type 0 is gray; 4 is gray with alpha.
        int bitDepth, colorType;
    };
    const std::vector<Case> cases = {
        {"8-bit gray", 8, 0},
        {"16-bit gray", 16, 0},
        {"8-bit gray with alpha", 8, 4},
        {"16-bit gray with alpha", 16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PngFixture gray;
        gray.width = 100;
        gray.height = 50;
        gray.colorType = c.colorType;
        gray.bitDepth = c.bitDepth;
        // Only the type 4 cases are checked for the clear top rows below.
        gray.alpha = [](int, int y) { return y < 5 ? 0 : 255; };
        const std::string png = dir / "gray.png";
        // Gray levels are given as equal RGB channels; 64 and 192 are far enough apart for the
        // probes to tell the halves apart.
        WritePng(png, gray, TwoHalves(100, Rgb{64, 64, 64}, Rgb{192, 192, 192}));
        const std::string pdf = dir / "gray.pdf";
        ASSERT_EQ(WritePicture(pdf, Kind::Png, png, SquarePage(), {}, 100, 50), 0);
        ExpectTwoHalvesDrawn(pdf, 3, Rgb{64, 64, 64}, Rgb{192, 192, 192});
        if (c.colorType == 4) {
            const pngdecode::PngPixels page = Render(pdf, 1);
            EXPECT_TRUE(Near(PixelAt(page, 60, 77), kWhite, 3)) << Show(PixelAt(page, 60, 77));
        }
    }
}

TEST(PagesmithImage, RgbDataIsDrawnAsGiven)
{
    TempDir dir;
    std::vector<unsigned char> rgb;
    // Row by row, 3 bytes per pixel: 100 x 50 x 3 = 15000 bytes, the size addRgbImage reads for a
    // 100 x 50 picture.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgb c = x < 50 ? kRed : kBlue;
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    const std::string pdf = dir / "rgb.pdf";
    // The empty path is unused for raw RGB data.
    ASSERT_EQ(WritePicture(pdf, Kind::Rgb, "", SquarePage(), rgb, 100, 50), 0);
    ExpectTwoHalvesDrawn(pdf, 3);
}

TEST(PagesmithImage, LargePictureIsScaledIntoTheMarginsSmallOneIsNotEnlarged)
{
    struct Case {
        const char* name;
        int width, height;
        const char* ppi;  // pdfimages' x-ppi column
    };
    // Box inside the margins: 180 x 180 points. 1000 x 500 pixels over 180 points is 400 ppi.
    const std::vector<Case> cases = {{"large", 1000, 500, "400"}, {"small", 20, 10, "72"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string jpeg = dir / "pic.jpg";
        WriteJpeg(jpeg, c.width, c.height, TwoHalves(c.width, kRed, kBlue));
        Settings settings = SquarePage();
        // Margins of 10 on each side leave a box of 200 - 20 = 180 points.
        settings.left = settings.right = settings.top = settings.bottom = 10;
        const std::string pdf = dir / "fit.pdf";
        ASSERT_EQ(WritePicture(pdf, Kind::Jpeg, jpeg, settings, {}, c.width, c.height), 0);
        const std::string list = PdfImagesList(pdf);
        // The search for the newline starts at size - 2, skipping the list's trailing newline, so
        // it finds the one before the last row, the image's own.
        const std::string row = list.substr(list.rfind('\n', list.size() - 2) + 1);
        std::vector<std::string> columns;
        // Splits the row on spaces, and skips the empty pieces left by runs of padding spaces.
        for (size_t start = 0, end; start < row.size(); start = end + 1) {
            end = row.find_first_of(" \n", start);
            if (end == std::string::npos)
                end = row.size();
            if (end > start)
                columns.push_back(row.substr(start, end - start));
        }
        // In pdfimages' list layout, column 3 is the width, and 12 and 13 are the x and y ppi.
        ASSERT_GE(columns.size(), 14u) << list;
        EXPECT_EQ(columns[3], std::to_string(c.width));
        EXPECT_EQ(columns[12], c.ppi) << list;
        EXPECT_EQ(columns[13], c.ppi) << list;
    }
}

TEST(PagesmithImage, UnreadablePictureIsRefusedAndTheDocumentStaysGood)
{
    TempDir dir;
    const std::string jpeg = dir / "good.jpg";
    WriteJpeg(jpeg, 40, 20, TwoHalves(40, kRed, kBlue));
    // A file that begins like a JPEG but holds only text after that.
    WriteFile(dir / "bad.jpg", "\xFF\xD8 this is not a picture");
    // A PNG signature followed by junk instead of chunks.
    WriteFile(dir / "bad.png", "\x89PNG\r\n\x1A\n broken");
    WriteFile(dir / "text.png", "plain text");
    // Ordinary 8-bit PNGs whose image data is damaged or cut short: they must be refused, not
    // reach a decoder that stops the program on them.
    PngFixture fixture;
    fixture.width = 40;
    fixture.height = 20;
    WritePng(dir / "whole.png", fixture, TwoHalves(40, kRed, kBlue));
    const std::string whole = ReadFile(dir / "whole.png");
    // Offset just past the chunk type, where the first chunk's compressed data begins.
    const size_t data = whole.find("IDAT") + 4;
    // Makes sure the twelve bytes damaged below lie inside the file.
    ASSERT_LT(data + 12, whole.size());
    std::string damaged = whole;
    // Each of the ten bytes is XORed with 0x5A, so all ten change; the chunk's first two data
    // bytes are left as written.
    for (size_t i = data + 2; i < data + 12; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    WriteFile(dir / "damaged.png", damaged);
    // Keeps 8 bytes of image data and cuts off everything after them.
    WriteFile(dir / "cut.png", whole.substr(0, data + 8));
    // A JPEG whose frame claims more than viewers draw, on the data of a small picture.
    std::string huge = ReadFile(jpeg);
    // Only the frame's stated size changes; the coded data is still that of the 40 x 20 picture.
    SetJpegFrameSize(huge, 65535, 65535);
    WriteFile(dir / "huge.jpg", huge);
    // A progressive frame (SOF6) of size 0 x 0 and the end: 17 bytes.
    WriteFile(dir / "empty.jpg",
              std::string("\xFF\xD8\xFF\xC6\x00\x0B\x08\x00\x00\x00\x00\x01\x01\x11\x00\xFF\xD9", 17));
    // A real picture whose frame is marked lossless (SOF3), a kind viewers do not decode.
    std::string lossless = ReadFile(jpeg);
    // The plain picture must have the marker found here; otherwise the change below would
    // overwrite the wrong byte.
    ASSERT_NE(lossless.find("\xFF\xC0"), std::string::npos);
    // Rewrites the frame marker's second byte, keeping the picture's data.
    lossless[lossless.find("\xFF\xC0") + 1] = '\xC3';
    WriteFile(dir / "lossless.jpg", lossless);

    ServicePtr service = MakeService();
    const std::string pdf = dir / "mixed.pdf";
    service->setOutput(service.get(), pdf.c_str());
    // Default settings here, unlike the square page used by WritePicture.
    const Settings settings;
    Store(service.get(), settings);
    ASSERT_EQ(service->begin(service.get()), 0);
    // The calls below all go to one record, so each refusal must leave the cycle usable for the
    // good picture that follows.
    EXPECT_NE(service->addJpegFile(service.get(), (dir / "bad.jpg").c_str(), 40, 20), 0);
    EXPECT_NE(service->addPngFile(service.get(), (dir / "bad.png").c_str(), 40, 20), 0);
    EXPECT_NE(service->addPngFile(service.get(), (dir / "text.png").c_str(), 40, 20), 0);
    EXPECT_NE(service->addPngFile(service.get(), (dir / "damaged.png").c_str(), 40, 20), 0);
    EXPECT_NE(service->addPngFile(service.get(), (dir / "cut.png").c_str(), 40, 20), 0);
    EXPECT_NE(service->addJpegFile(service.get(), (dir / "missing.jpg").c_str(), 40, 20), 0);
    // The oversized, empty and lossless frames must fail with the unreadable code in particular,
    // not just any nonzero result.
    EXPECT_EQ(service->addJpegFile(service.get(), (dir / "huge.jpg").c_str(), 65535, 65535),
              PAGESMITH_ERROR_UNREADABLE);
    EXPECT_EQ(service->addJpegFile(service.get(), (dir / "empty.jpg").c_str(), 1, 1), PAGESMITH_ERROR_UNREADABLE);
    EXPECT_EQ(service->addJpegFile(service.get(), (dir / "lossless.jpg").c_str(), 40, 20), PAGESMITH_ERROR_UNREADABLE);
    // A null pixel pointer is refused like an unreadable file.
    EXPECT_NE(service->addRgbImage(service.get(), nullptr, 40, 20), 0);
    // After eleven refusals, a good picture is still accepted.
    EXPECT_EQ(service->addJpegFile(service.get(), jpeg.c_str(), 40, 20), 0);
    EXPECT_EQ(service->addMarkup(service.get(), "after the picture"), 0);
    ASSERT_EQ(service->finish(service.get()), 0);

    EXPECT_EQ(PageCount(pdf), 2);  // the picture, then the text on a page of its own
    int status = -1;
    const std::string check = Qpdf("--check", pdf, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_TRUE(Contains(PdfText(pdf, "-f 2 -l 2"), "after the picture"));
}

namespace {

// Every image stream of the PDF is packed: pdfimages gives each a ratio below 100 %.
void ExpectEveryImagePacked(const std::string& pdf)
{
    // The first two lines of pdfimages' list are its header and rule, so the count starts below
    // them.
    const std::string list = PdfImagesList(pdf);
    std::istringstream lines(list);
    std::string line;
    int images = 0;
    for (int number = 0; std::getline(lines, line); ++number) {
        if (number < 2 || line.empty())
            continue;
        ++images;
        // The ratio is the last column, e.g. "52%"; std::stoi reads the leading digits and stops
        // at the percent sign.
        const std::string ratio = line.substr(line.find_last_of(' ') + 1);
        EXPECT_LT(std::stoi(ratio), 100) << line;
    }
    // Fails if no image was listed at all, which would otherwise pass with no row checked.
    EXPECT_GT(images, 0) << list;
}

}  // namespace

TEST(PagesmithImage, TransparentPngRoundTripsPixelExactFromPackedStreams)
{
    TempDir dir;
    // A 100 x 50 picture, 8 bits per channel, colour type 6 (RGB with alpha).
    PngFixture rgba(100, 50, 8, 6);
    // Blocks of 10 x 10 pixels, each its own colour and opaque, clear or half clear, so the
    // renderer's smoothing between pixels stays on the block edges.
    rgba.alpha = [](int x, int y) {
        // Block column plus block row, taken mod 3, gives the alpha: e.g. pixel (25, 15) is block
        // 2 + 1 = 3, so 255; (15, 5) is 1, so 0; (25, 5) is 2, so 128.
        const int block = x / 10 + y / 10;
        return block % 3 == 0 ? 255 : block % 3 == 1 ? 0 : 128;
    };
    // Each channel is constant within a block. The blue sum can pass 255 and wraps in the unsigned
    // char cast: block (9, 4) gives (63 + 12) x 9 = 675, which becomes 163. pixel is also used for
    // the expected values, so the check stays consistent.
    const PixelFn pixel = [](int x, int y) {
        return Rgb{static_cast<unsigned char>(x / 10 * 25), static_cast<unsigned char>(y / 10 * 50),
                   static_cast<unsigned char>((x / 10 * 7 + y / 10 * 3) * 9)};
    };
    const std::string png = dir / "alpha.png";
    WritePng(png, rgba, pixel);
    const std::string pdf = dir / "alpha.pdf";
    ASSERT_EQ(WritePicture(pdf, Kind::Png, png, SquarePage(), {}, 100, 50), 0);
    ExpectEveryImagePacked(pdf);

    // The picture and its mask come out of the PDF exactly as they went in.
    RunCommand("pdfimages -png " + ShellQuote(pdf) + " " + ShellQuote(dir / "out"));
    pngdecode::PngPixels colour, mask;
    ASSERT_TRUE(pngdecode::DecodePng(dir / "out-000.png", colour));
    ASSERT_TRUE(pngdecode::DecodePng(dir / "out-001.png", mask));
    ASSERT_EQ(colour.width, 100);
    ASSERT_EQ(mask.height, 50);
    int wrong = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const size_t at = static_cast<size_t>(y * 100 + x);
            const Rgb c = pixel(x, y);
            // Steps by the decoder's channel count, which the colour and mask outputs may not
            // share.
            const unsigned char* got = &colour.data[at * colour.channels];
            // Each pixel adds 1 if any channel or its alpha differs.
            wrong +=
                got[0] != c.r || got[1] != c.g || got[2] != c.b || mask.data[at * mask.channels] != rgba.alpha(x, y);
        }
    EXPECT_EQ(wrong, 0);

    // Drawn 1 pixel to 1 point at (50, 75) over white: opaque and clear blocks exactly.
    const pngdecode::PngPixels page = Render(pdf, 1);
    ASSERT_EQ(page.width, 200);
    // Samples offsets 1 and 8 within each 10 x 10 block, away from the block edges where the
    // renderer may blend neighbours.
    for (int y = 1; y < 50; y += 10)
        for (int x = 1; x < 100; x += 10)
            for (int dy = 0; dy < 8; dy += 7)
                for (int dx = 0; dx < 8; dx += 7) {
                    const Rgb actual = PixelAt(page, 50 + x + dx, 75 + y + dy);
                    const Rgb c = pixel(x + dx, y + dy);
                    const int alpha = rgba.alpha(x + dx, y + dy);
                    // Blends over white with rounding: e.g. v = 0, alpha = 128 gives (0 + 255 x
                    // 127 + 127) / 255 = 127.
                    auto over = [alpha](int v) { return (v * alpha + 255 * (255 - alpha) + 127) / 255; };
                    const Rgb expected{static_cast<unsigned char>(over(c.r)), static_cast<unsigned char>(over(c.g)),
                                       static_cast<unsigned char>(over(c.b))};
                    // Opaque and clear blocks must match exactly; half-clear blocks may be off by
                    // 2 from the renderer's rounding.
                    EXPECT_TRUE(Near(actual, expected, alpha == 0 || alpha == 255 ? 0 : 2))
                        << "at " << x + dx << "," << y + dy << ": " << Show(actual) << " expected " << Show(expected);
                }
}

TEST(PagesmithImage, RgbDataAndEveryPngKindArePacked)
{
    TempDir dir;
    const PixelFn pattern = Pattern();
    std::vector<unsigned char> rgb;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgb c = pattern(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    // The raw-data case: its single image stream must be packed as well.
    ASSERT_EQ(WritePicture(dir / "rgb.pdf", Kind::Rgb, "", SquarePage(), rgb, 100, 50), 0);
    ExpectEveryImagePacked(dir / "rgb.pdf");
    const struct {
        const char* name;
        int bitDepth, colorType;
    } kinds[] = {{"RGB", 8, 2}, {"RGBA", 16, 6}, {"gray", 8, 0}, {"gray and alpha", 8, 4}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        PngFixture fixture(100, 50, kind.bitDepth, kind.colorType);
        // Left half opaque, right half at 100; each kind writes pic.png and png.pdf again,
        // replacing the last one.
        fixture.alpha = [](int x, int) { return x < 50 ? 255 : 100; };
        WritePng(dir / "pic.png", fixture);
        ASSERT_EQ(WritePicture(dir / "png.pdf", Kind::Png, dir / "pic.png", SquarePage(), {}, 100, 50), 0);
        ExpectEveryImagePacked(dir / "png.pdf");
    }
}

namespace {

// JPEG bytes with an EXIF block holding the orientation tag, right after the start marker.
std::string WithOrientation(const std::string& jpeg, int orientation, bool littleEndian)
{
    // A TIFF header: byte order mark, the number 42, and offset 8 to the first directory, all in
    // the chosen byte order.
    std::string tiff =
        littleEndian ? std::string("II\x2A\x00\x08\x00\x00\x00", 8) : std::string("MM\x00\x2A\x00\x00\x00\x08", 8);
    // Writes a 16-bit value in the header's byte order.
    const auto put16 = [&](unsigned value) {
        const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
        tiff += littleEndian ? std::string{low, high} : std::string{high, low};
    };
    const auto put32 = [&](unsigned value) {
        // A 32-bit value as two 16-bit halves, the low half first in little-endian order.
        littleEndian ? (put16(value & 0xFFFF), put16(value >> 16)) : (put16(value >> 16), put16(value & 0xFFFF));
    };
    put16(2);  // two entries: another tag first, then the orientation
    // An entry of type 2 with count 4, whose four bytes fit in the value field itself.
    put16(0x010F), put16(2), put32(4), put32(0x41424300);
    // Orientation as type 3 (16-bit) with count 1; the value fills the first two bytes of the
    // 4-byte field and a zero pads the rest.
    put16(0x0112), put16(3), put32(1), put16(static_cast<unsigned>(orientation)), put16(0);
    // A next-directory offset of 0 ends the chain.
    put32(0);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts its own two length bytes but not the marker. Here: 8 + 2 + 12 + 12
    // + 4 = 38 bytes of TIFF, 44 of body, so 46.
    const size_t length = body.size() + 2;
    std::string segment = "\xFF\xE1";
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    // Inserted right after the first two bytes, the JPEG start marker.
    return jpeg.substr(0, 2) + segment + body + jpeg.substr(2);
}

}  // namespace

TEST(PagesmithImage, JpegShowsUprightForEveryExifOrientation)
{
    const Rgb red{220, 30, 30}, green{30, 200, 30}, blue{30, 30, 220}, yellow{230, 220, 30};
    // Stored 80 x 40: red and green across the top, blue and yellow across the bottom.
    const PixelFn quarters = [&](int x, int y) { return y < 20 ? (x < 40 ? red : green) : (x < 40 ? blue : yellow); };
    struct Row {
        int orientation;
        bool littleEndian;
        Rgb topLeft, topRight, bottomLeft, bottomRight;  // as the picture is seen upright
    } rows[] = {
        {1, false, red, green, blue, yellow}, {2, true, green, red, yellow, blue},
        {3, false, yellow, blue, green, red}, {4, true, blue, yellow, red, green},
        {5, false, red, blue, green, yellow}, {6, false, blue, red, yellow, green},
        {6, true, blue, red, yellow, green},  {7, true, yellow, green, blue, red},
        {8, false, green, yellow, red, blue}, {9, false, red, green, blue, yellow},
    };
    TempDir dir;
    WriteJpeg(dir / "plain.jpg", 80, 40, quarters);
    const std::string plain = ReadFile(dir / "plain.jpg");
    for (const Row& row : rows) {
        SCOPED_TRACE("orientation " + std::to_string(row.orientation) + (row.littleEndian ? " II" : " MM"));
        const std::string jpeg = WithOrientation(plain, row.orientation, row.littleEndian);
        WriteFile(dir / "photo.jpg", jpeg);
        const std::string pdf = dir / "photo.pdf";
        ASSERT_EQ(WritePicture(pdf, Kind::Jpeg, dir / "photo.jpg", SquarePage(), {}, 80, 40), 0);
        // The whole JPEG, EXIF block included, is in the PDF unchanged, so turning is done on the
        // page, not in the data.
        EXPECT_TRUE(Contains(ReadFile(pdf), jpeg));

        // Upright the picture is 80 x 40, or 40 x 80 when turned a quarter, centred on the page.
        const bool turned = row.orientation >= 5 && row.orientation <= 8;
        const int width = turned ? 40 : 80, height = turned ? 80 : 40;
        // E.g. turned, 40 x 80: left = (200 - 40) / 2 = 80 and top = (200 - 80) / 2 = 60.
        const int left = (200 - width) / 2, top = (200 - height) / 2;
        const pngdecode::PngPixels page = Render(pdf, 1);
        const struct {
            int x, y;
            Rgb expected;
        } probes[] = {
            {left + width / 4, top + height / 4, row.topLeft},
            {left + width * 3 / 4, top + height / 4, row.topRight},
            {left + width / 4, top + height * 3 / 4, row.bottomLeft},
            {left + width * 3 / 4, top + height * 3 / 4, row.bottomRight},
            {left - 5, 100, kWhite},
            {100, top - 5, kWhite},
        };
        for (const auto& probe : probes) {
            const Rgb actual = PixelAt(page, probe.x, probe.y);
            EXPECT_TRUE(Near(actual, probe.expected, 40))
                << "at " << probe.x << "," << probe.y << ": " << Show(actual) << " expected " << Show(probe.expected);
        }
    }
}

// pagesmith's picture pages: JPEG embedded byte for byte, every PNG kind drawn right,
// RGB data, fitting inside the margins, and unreadable pictures answered without harm.
#include "PdfTestKit.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace pdftest;
using namespace testsupport;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

const Rgb kRed{220, 30, 30};
const Rgb kBlue{30, 30, 220};
const Rgb kWhite{255, 255, 255};

// A picture page 200 x 200 points without margins, so a 100 x 50 picture sits at
// (50, 75) from the top left, drawn 1 pixel to 1 point.
Settings SquarePage() {
    Settings settings;
    settings.width = settings.height = 200;
    settings.left = settings.right = settings.top = settings.bottom = 0;
    return settings;
}

enum class Kind { Jpeg, Png, Rgb };

// Writes one picture page; answers the image call's result.
int WritePicture(const std::string& pdf, Kind kind, const std::string& path, const Settings& settings,
                 const std::vector<unsigned char>& rgb = {}, int width = 0, int height = 0) {
    ServicePtr service = MakeService();
    service->setOutput(service.get(), pdf.c_str());
    Store(service.get(), settings);
    service->imageMode = PAGESMITH_IMAGE_PAGE;
    EXPECT_EQ(service->begin(service.get()), 0);
    int result = -1;
    switch (kind) {
    case Kind::Jpeg:
        result = service->addJpegFile(service.get(), path.c_str(), width, height);
        break;
    case Kind::Png:
        result = service->addPngFile(service.get(), path.c_str(), width, height);
        break;
    case Kind::Rgb:
        result = service->addRgbImage(service.get(), rgb.data(), width, height);
        break;
    }
    EXPECT_EQ(service->finish(service.get()), 0);
    return result;
}

bool Near(Rgb actual, Rgb expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

std::string Show(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The 100 x 50 two-halves picture, drawn at its place on the square page.
void ExpectTwoHalvesDrawn(const std::string& pdf, int tolerance, Rgb left = kRed, Rgb right = kBlue) {
    const pngdecode::PngPixels page = Render(pdf, 1);
    ASSERT_EQ(page.width, 200);
    struct Probe {
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {
        {60, 100, left}, {95, 85, left}, {105, 120, right}, {145, 100, right},
        {45, 100, kWhite}, {155, 100, kWhite}, {100, 70, kWhite}, {100, 130, kWhite},
    };
    for (const Probe& probe : probes) {
        const Rgb actual = PixelAt(page, probe.x, probe.y);
        EXPECT_TRUE(Near(actual, probe.expected, tolerance))
            << "at " << probe.x << "," << probe.y << ": " << Show(actual) << " expected " << Show(probe.expected);
    }
}

}  // namespace

TEST(PagesmithImage, JpegIsEmbeddedByteForByte) {
    TempDir dir;
    const std::string jpeg = dir / "pic.jpg";
    WriteJpeg(jpeg, 100, 50, TwoHalves(100, kRed, kBlue));
    const std::string pdf = dir / "jpeg.pdf";
    ASSERT_EQ(WritePicture(pdf, Kind::Jpeg, jpeg, SquarePage(), {}, 100, 50), 0);

    EXPECT_TRUE(Contains(ReadFile(pdf), ReadFile(jpeg)));
    const std::string list = PdfImagesList(pdf);
    EXPECT_TRUE(Contains(list, " jpeg ")) << list;
    ExpectTwoHalvesDrawn(pdf, 40);
}

TEST(PagesmithImage, EveryPngKindIsDrawnRight) {
    struct Case {
        const char* name;
        PngFixture fixture;
    };
    PngFixture rgb8;
    rgb8.width = 100;
    rgb8.height = 50;
    PngFixture rgb16 = rgb8;
    rgb16.bitDepth = 16;
    PngFixture interlaced = rgb8;
    interlaced.interlaced = true;
    PngFixture interlaced16 = rgb16;
    interlaced16.interlaced = true;
    // 2-bit palette: index 0 transparent, so the page shows white there; 1 red, 2 blue.
    PngFixture palette2 = rgb8;
    palette2.colorType = 3;
    palette2.bitDepth = 2;
    palette2.palette = {Rgb{0, 255, 0}, kRed, kBlue};
    palette2.paletteAlpha = {0};
    palette2.index = [](int x, int y) { return y < 5 ? 0 : (x < 50 ? 1 : 2); };
    PngFixture palette8 = palette2;
    palette8.bitDepth = 8;
    // Palettes without transparency, which libharu draws itself.
    PngFixture opaque1 = palette2;
    opaque1.bitDepth = 1;
    opaque1.palette = {kRed, kBlue};
    opaque1.paletteAlpha.clear();
    opaque1.index = [](int x, int) { return x < 50 ? 0 : 1; };
    PngFixture opaque4 = opaque1;
    opaque4.bitDepth = 4;
    // Alpha channels: the top rows fully transparent.
    PngFixture rgba8 = rgb8;
    rgba8.colorType = 6;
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
        ExpectTwoHalvesDrawn(pdf, 3);
        if (!c.fixture.paletteAlpha.empty() || c.fixture.colorType == 6) {
            // The transparent top rows leave the page white.
            const pngdecode::PngPixels page = Render(pdf, 1);
            EXPECT_TRUE(Near(PixelAt(page, 60, 77), kWhite, 3)) << Show(PixelAt(page, 60, 77));
        }
        int status = -1;
        const std::string check = Qpdf("--check", pdf, &status);
        EXPECT_EQ(status, 0) << check;
    }
}

TEST(PagesmithImage, GrayPngKindsKeepTheirLevels) {
    struct Case {
        const char* name;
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
        gray.alpha = [](int, int y) { return y < 5 ? 0 : 255; };
        const std::string png = dir / "gray.png";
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

TEST(PagesmithImage, RgbDataIsDrawnAsGiven) {
    TempDir dir;
    std::vector<unsigned char> rgb;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgb c = x < 50 ? kRed : kBlue;
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    const std::string pdf = dir / "rgb.pdf";
    ASSERT_EQ(WritePicture(pdf, Kind::Rgb, "", SquarePage(), rgb, 100, 50), 0);
    ExpectTwoHalvesDrawn(pdf, 3);
}

TEST(PagesmithImage, LargePictureIsScaledIntoTheMarginsSmallOneIsNotEnlarged) {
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
        settings.left = settings.right = settings.top = settings.bottom = 10;
        const std::string pdf = dir / "fit.pdf";
        ASSERT_EQ(WritePicture(pdf, Kind::Jpeg, jpeg, settings, {}, c.width, c.height), 0);
        const std::string list = PdfImagesList(pdf);
        const std::string row = list.substr(list.rfind('\n', list.size() - 2) + 1);
        std::vector<std::string> columns;
        for (size_t start = 0, end; start < row.size(); start = end + 1) {
            end = row.find_first_of(" \n", start);
            if (end == std::string::npos)
                end = row.size();
            if (end > start)
                columns.push_back(row.substr(start, end - start));
        }
        ASSERT_GE(columns.size(), 14u) << list;
        EXPECT_EQ(columns[3], std::to_string(c.width));
        EXPECT_EQ(columns[12], c.ppi) << list;
        EXPECT_EQ(columns[13], c.ppi) << list;
    }
}

TEST(PagesmithImage, UnreadablePictureIsRefusedAndTheDocumentStaysGood) {
    TempDir dir;
    const std::string jpeg = dir / "good.jpg";
    WriteJpeg(jpeg, 40, 20, TwoHalves(40, kRed, kBlue));
    WriteFile(dir / "bad.jpg", "\xFF\xD8 this is not a picture");
    WriteFile(dir / "bad.png", "\x89PNG\r\n\x1A\n broken");
    WriteFile(dir / "text.png", "plain text");
    // Ordinary 8-bit PNGs whose image data is damaged or cut short: they must be refused, not
    // reach a decoder that stops the program on them.
    PngFixture fixture;
    fixture.width = 40;
    fixture.height = 20;
    WritePng(dir / "whole.png", fixture, TwoHalves(40, kRed, kBlue));
    const std::string whole = ReadFile(dir / "whole.png");
    const size_t data = whole.find("IDAT") + 4;
    ASSERT_LT(data + 12, whole.size());
    std::string damaged = whole;
    for (size_t i = data + 2; i < data + 12; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    WriteFile(dir / "damaged.png", damaged);
    WriteFile(dir / "cut.png", whole.substr(0, data + 8));

    ServicePtr service = MakeService();
    const std::string pdf = dir / "mixed.pdf";
    service->setOutput(service.get(), pdf.c_str());
    const Settings settings;
    Store(service.get(), settings);
    ASSERT_EQ(service->begin(service.get()), 0);
    EXPECT_NE(service->addJpegFile(service.get(), (dir / "bad.jpg").c_str(), 40, 20), 0);
    EXPECT_NE(service->addPngFile(service.get(), (dir / "bad.png").c_str(), 40, 20), 0);
    EXPECT_NE(service->addPngFile(service.get(), (dir / "text.png").c_str(), 40, 20), 0);
    EXPECT_NE(service->addPngFile(service.get(), (dir / "damaged.png").c_str(), 40, 20), 0);
    EXPECT_NE(service->addPngFile(service.get(), (dir / "cut.png").c_str(), 40, 20), 0);
    EXPECT_NE(service->addJpegFile(service.get(), (dir / "missing.jpg").c_str(), 40, 20), 0);
    EXPECT_NE(service->addRgbImage(service.get(), nullptr, 40, 20), 0);
    EXPECT_EQ(service->addJpegFile(service.get(), jpeg.c_str(), 40, 20), 0);
    EXPECT_EQ(service->addMarkup(service.get(), "after the picture"), 0);
    ASSERT_EQ(service->finish(service.get()), 0);

    EXPECT_EQ(PageCount(pdf), 2);  // the picture, then the text on a page of its own
    int status = -1;
    const std::string check = Qpdf("--check", pdf, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_TRUE(Contains(PdfText(pdf, "-f 2 -l 2"), "after the picture"));
}

// Helpers for the pagesmith tests: a service record that frees itself, picture fixtures
// written at test time, and readers of the PDFs the service writes.
#pragma once

#include "PagesmithService.h"
#include "PngDecode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pdftest {

struct ServiceDeleter {
    void operator()(PagesmithService* service) const { FreePdf2Service(service); }
};
using ServicePtr = std::unique_ptr<PagesmithService, ServiceDeleter>;

ServicePtr MakeService();

// Settings in the caller's shape; texts stay owned by this struct.
struct Settings {
    std::string author = "Ann Author";
    std::string creator = "Brivexa Folionix";
    std::string producer = "Brivexa Folionix";
    std::string title = "Test";
    std::string owner;
    std::string user;
    int copy = 1, print = 1, edit = 1;
    float width = 595, height = 842;
    float left = 40, top = 40, right = 40, bottom = 40;
};

// Stores the settings words in the record (texts borrowed from settings).
void Store(PagesmithService* service, const Settings& settings);

// setOutput, settings, begin, each line through addMarkup, finish; answers finish's result.
int WriteLines(const std::string& output, const Settings& settings, const std::vector<std::string>& lines);

struct Rgb {
    unsigned char r, g, b;
};
// Picture content used by the fixtures: the left half one colour, the right half another.
using PixelFn = std::function<Rgb(int x, int y)>;
PixelFn TwoHalves(int width, Rgb left, Rgb right);

void WriteJpeg(const std::string& path, int width, int height, const PixelFn& pixel);

struct PngFixture {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = 2;  // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
    bool interlaced = false;
    // For palette pictures: the palette and the transparent entries (tRNS), and each
    // pixel's index.
    std::vector<Rgb> palette;
    std::vector<unsigned char> paletteAlpha;
    std::function<int(int x, int y)> index;
    // For pictures with an alpha channel: each pixel's alpha.
    std::function<int(int x, int y)> alpha;
};
// Writes RGB or gray (16-bit: each 8-bit value v stored as v*257) from pixel, or palette
// pictures from fixture.index.
void WritePng(const std::string& path, const PngFixture& fixture, const PixelFn& pixel);

// pdftotext of the whole file (or one page), raw order, optional password.
std::string PdfText(const std::string& pdf, const std::string& extraArgs = std::string());
// One field of pdfinfo ("Pages", "Title", ...), trimmed; extraArgs e.g. "-upw secret".
std::string PdfInfoField(const std::string& pdf, const std::string& field, const std::string& extraArgs = "");
int PageCount(const std::string& pdf);

// Words with their boxes from pdftotext -bbox.
struct Word {
    int page = 0;
    double xMin = 0, yMin = 0;
    std::string text;
};
std::vector<Word> PdfWords(const std::string& pdf);

// Renders a page at 72 dpi (1 pixel a point); PixelAt reads (x, y) from the top left.
pngdecode::PngPixels Render(const std::string& pdf, int page);
Rgb PixelAt(const pngdecode::PngPixels& raster, int x, int y);

// True when haystack holds needle as a contiguous byte run.
bool Contains(const std::string& haystack, const std::string& needle);

}  // namespace pdftest

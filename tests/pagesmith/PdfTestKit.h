// Helpers for the pagesmith tests: a service record that frees itself, writing lines
// through it, and rendering the pages it writes.
#pragma once

#include "PagesmithService.h"
#include "PdfTools.h"
#include "PictureFiles.h"
#include "PngDecode.h"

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

// Renders a page at 72 dpi (1 pixel a point); PixelAt reads (x, y) from the top left.
pngdecode::PngPixels Render(const std::string& pdf, int page);
testsupport::Rgb PixelAt(const pngdecode::PngPixels& raster, int x, int y);

// True when haystack holds needle as a contiguous byte run.
bool Contains(const std::string& haystack, const std::string& needle);

}  // namespace pdftest

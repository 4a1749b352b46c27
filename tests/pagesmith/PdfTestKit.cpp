// Service helpers and page rendering for the pagesmith tests.
#include "PdfTestKit.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace pdftest {

using testsupport::RunCommand;
using testsupport::ShellQuote;

// The unique_ptr's ServiceDeleter calls FreePdf2Service when the pointer goes out of scope, on
// every return path.
ServicePtr MakeService()
{
    return ServicePtr(CreatePdf2Service());
}

// Only c_str() pointers are stored, so `s` must outlive every service call that reads them. A
// temporary Settings would leave them dangling.
void Store(PagesmithService* service, const Settings& s)
{
    service->author = s.author.c_str();
    service->creator = s.creator.c_str();
    service->producer = s.producer.c_str();
    service->title = s.title.c_str();
    service->ownerPassword = s.owner.c_str();
    service->userPassword = s.user.c_str();
    service->allowCopy = s.copy;
    service->allowPrint = s.print;
    service->allowEdit = s.edit;
    service->pageHeight = s.height;
    service->pageWidth = s.width;
    service->marginLeft = s.left;
    service->marginTop = s.top;
    service->marginRight = s.right;
    service->marginBottom = s.bottom;
}

// Answers -1 if begin fails and -2 at the first addMarkup that fails, with no further lines added
// and no finish called. Otherwise it answers finish's own result.
int WriteLines(const std::string& output, const Settings& settings, const std::vector<std::string>& lines)
{
    ServicePtr service = MakeService();
    service->setOutput(service.get(), output.c_str());
    Store(service.get(), settings);
    if (service->begin(service.get()) != 0)
        return -1;
    for (const std::string& line : lines)
        if (service->addMarkup(service.get(), line.c_str()) != 0)
            return -2;
    return service->finish(service.get());
}

pngdecode::PngPixels Render(const std::string& pdf, int page)
{
    testsupport::TempDir dir;
    const std::string base = dir / "page";
    const std::string p = std::to_string(page);
    int status = -1;
    // pdftoppm renders only `page`, at 72 dpi (one pixel per point). -singlefile names the file
    // base.png, with no page suffix.
    RunCommand("pdftoppm -r 72 -png -singlefile -f " + p + " -l " + p + " " + ShellQuote(pdf) + " " + ShellQuote(base),
               &status);
    // Failures are reported with EXPECT, so the function still returns, with whatever pixels were
    // decoded.
    EXPECT_EQ(status, 0);
    pngdecode::PngPixels pixels;
    std::string error;
    EXPECT_TRUE(pngdecode::DecodePng(base + ".png", pixels, &error)) << error;
    return pixels;
}

testsupport::Rgb PixelAt(const pngdecode::PngPixels& raster, int x, int y)
{
    // Coordinates outside the raster answer the fixed colour {1, 2, 3} instead of reading outside
    // the buffer.
    if (x < 0 || y < 0 || x >= raster.width || y >= raster.height)
        return testsupport::Rgb{1, 2, 3};
    // Rows are stored one after another: x = 2, y = 1 in a 10-pixel-wide RGBA raster starts at (1
    // × 10 + 2) × 4 = 48. The size_t cast keeps the product from overflowing int. Only the first
    // three channels are read, so alpha is ignored.
    const unsigned char* at = &raster.data[(static_cast<size_t>(y) * raster.width + x) * raster.channels];
    return testsupport::Rgb{at[0], at[1], at[2]};
}

bool Contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

}  // namespace pdftest

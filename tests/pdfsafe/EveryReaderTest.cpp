// What the strict readers see in every writer's PDFs: a page with nothing on it, which
// Ghostscript (behind most printing on Linux) and qpdf take without a word, and the soft mask of
// a transparent picture under a header whose version has soft masks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BookFixture.h"
#include "DocmillService.h"
#include "DocxFixture.h"
#include "PagesmithService.h"
#include "PdfTools.h"
#include "PictureFiles.h"
#include "Platform.h"
#include "TestSupport.h"
#include "TextmillService.h"

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Each writer fills dir/out.pdf and answers its result.
using WriteFn = std::function<int(const TempDir& dir)>;

std::string Output(const TempDir& dir)
{
    return dir / "out.pdf";
}

int Textmill(const TempDir& dir, const std::string& text)
{
    WriteFile(dir / "in.txt", text);
    TextmillService* service = CreateT2PService();
    service->pageWidth = 595;
    service->pageHeight = 842;
    service->addInput(service, (dir / "in.txt").c_str());
    const int answer = service->convert(service, Output(dir).c_str(), nullptr, nullptr);
    FreeT2PService(service);
    return answer;
}

// One pagesmith document: `fill` adds its content between begin and finish.
int Pagesmith(const TempDir& dir, const std::function<void(PagesmithService*)>& fill)
{
    PagesmithService* service = CreatePdf2Service();
    service->pageWidth = 595;
    service->pageHeight = 842;
    service->setOutput(service, Output(dir).c_str());
    service->begin(service);
    fill(service);
    const int answer = service->finish(service);
    FreePdf2Service(service);
    return answer;
}

int PagesmithPng(const TempDir& dir, const testsupport::PngFixture& png)
{
    testsupport::WritePng(dir / "picture.png", png);
    return Pagesmith(dir, [&](PagesmithService* service) {
        service->addPngFile(service, (dir / "picture.png").c_str(), png.width, png.height);
    });
}

int Docmill(const TempDir& dir, const docxfixture::DocxContent& docx)
{
    docxfixture::WriteDocx(dir / "in.docx", docx);
    DocmillService* service = CreateWord2PdfService();
    const std::string font = testsupport::StageDir() + "/font";
    service->fontFolder = font.c_str();
    service->addInput(service, (dir / "in.docx").c_str());
    const int answer = service->convert(service, dir.path().c_str(), Output(dir).c_str(), nullptr, nullptr);
    FreeWord2PdfService(service);
    return answer;
}

int Ebookrender(const TempDir& dir, const bookfixture::Book& book)
{
    WriteFile(dir / "in.mobi", bookfixture::BuildBook(book));
    return platform::RunHiddenAndWait(
        {testsupport::StageDir() + "/bin/ebookrender", dir / "in.mobi", Output(dir), dir.path() + "/"});
}

// A picture whose right half is half transparent.
testsupport::PngFixture TranslucentPng()
{
    testsupport::PngFixture png(24, 16, 8, 6);
    png.alpha = [](int x, int) { return x < 12 ? 255 : 128; };
    return png;
}

struct Case {
    const char* name;
    WriteFn write;
};

void CheckBlankPage(const Case& row)
{
    SCOPED_TRACE(row.name);
    TempDir dir;
    ASSERT_EQ(row.write(dir), 0);
    const std::string pdf = Output(dir);
    int status = -1;
    const std::string report = testsupport::Qpdf("--check", pdf, &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(testsupport::PageCount(pdf), 1);
    EXPECT_EQ(testsupport::GhostscriptComplaints(pdf), "");
    // poppler reads the page, and finds nothing on it.
    EXPECT_EQ(testsupport::PdfTextWarnings(pdf), "");
    EXPECT_EQ(testsupport::RenderGrey(pdf, 1, 18).DarkPixels(), 0);
}

void CheckSoftMask(const Case& row)
{
    SCOPED_TRACE(row.name);
    TempDir dir;
    ASSERT_EQ(row.write(dir), 0);
    const std::string pdf = Output(dir);
    const std::string list = testsupport::PdfImagesList(pdf);
    EXPECT_NE(list.find("smask"), std::string::npos) << list;
    EXPECT_EQ(ReadFile(pdf).substr(0, 9), "%PDF-1.4\n");
    int status = -1;
    const std::string report = testsupport::Qpdf("--check", pdf, &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(testsupport::GhostscriptComplaints(pdf), "");
}

}  // namespace

// An empty text file, a document or book without a word, and a text service given nothing:
// each gives one blank page.
TEST(EveryReader, BlankPageFromEveryWriterReadsWithoutComplaint)
{
    const std::vector<Case> rows = {
        {"textmill, empty file", [](const TempDir& dir) { return Textmill(dir, ""); }},
        {"textmill, blank lines", [](const TempDir& dir) { return Textmill(dir, "\n   \n\t\n"); }},
        {"pagesmith, no content", [](const TempDir& dir) { return Pagesmith(dir, [](PagesmithService*) {}); }},
        {"docmill, empty paragraph",
         [](const TempDir& dir) {
             docxfixture::DocxContent docx;
             docx.body = "<w:p/>";
             return Docmill(dir, docx);
         }},
        {"ebookrender, book without text",
         [](const TempDir& dir) {
             bookfixture::Book book;
             book.text = "<html><body><p> </p></body></html>";
             return Ebookrender(dir, book);
         }},
    };
    for (const Case& row : rows)
        CheckBlankPage(row);
}

// Soft masks came with PDF 1.4: a writer that gives a picture one says 1.4 at least, from our
// own decoding of PNG transparency and from libharu's loader of palette pictures alike.
TEST(EveryReader, SoftMaskedPictureDeclaresPdf14)
{
    const std::vector<Case> rows = {
        {"pagesmith, PNG with alpha", [](const TempDir& dir) { return PagesmithPng(dir, TranslucentPng()); }},
        {"pagesmith, palette PNG with a transparent entry",
         [](const TempDir& dir) {
             testsupport::PngFixture png(16, 16, 8, 3);
             png.palette = {{200, 0, 0}, {0, 0, 200}};
             png.paletteAlpha = {0};
             png.index = [](int x, int) { return x < 8 ? 0 : 1; };
             return PagesmithPng(dir, png);
         }},
        {"docmill, PNG with alpha",
         [](const TempDir& dir) {
             testsupport::WritePng(dir / "picture.png", TranslucentPng());
             docxfixture::DocxContent docx;
             docx.relationships = {{"rIdPng", "image", "media/picture.png", false}};
             docx.extraParts = {{"word/media/picture.png", ReadFile(dir / "picture.png")}};
             docx.body =
                 "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"609600\"/><a:graphic><a:graphicData>"
                 "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdPng\"/></pic:blipFill></pic:pic></a:graphicData>"
                 "</a:graphic></wp:inline></w:drawing></w:r></w:p>";
             return Docmill(dir, docx);
         }},
        {"ebookrender, PNG with alpha",
         [](const TempDir& dir) {
             testsupport::WritePng(dir / "picture.png", TranslucentPng());
             bookfixture::Book book;
             book.text = "<html><body><p>A picture:</p><img recindex=\"00001\"></body></html>";
             book.pictures = {ReadFile(dir / "picture.png")};
             return Ebookrender(dir, book);
         }},
    };
    for (const Case& row : rows)
        CheckSoftMask(row);
}

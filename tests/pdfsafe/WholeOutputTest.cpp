// Every writer of a PDF or of the settings, cut short by a full disk (a file-size limit with
// SIGXFSZ ignored, so a write past it fails): each answers non-zero and leaves nothing under
// its output name, or the file that was there before exactly as it was, and no temporary
// file beside it. Each writer first writes without the limit, to show its output would pass it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BookFixture.h"
#include "DocmillService.h"
#include "DocxFixture.h"
#include "DomainConfig.h"
#include "PagesmithService.h"
#include "PdfTools.h"
#include "Platform.h"
#include "TestSupport.h"
#include "TextmillService.h"

using testsupport::ListFolder;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Some pages of numbered lines: more than the limit allows.
std::string ManyLines(const char* what, int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::string(what) + " line " + std::to_string(i) + " of some length to fill the page\n";
    return text;
}

int PagesmithFinish(const std::string& output, const TempDir&)
{
    PagesmithService* pdf = CreatePdf2Service();
    pdf->setOutput(pdf, output.c_str());
    pdf->begin(pdf);
    for (int i = 1; i <= 600; ++i)
        pdf->addMarkup(pdf, ("pagesmith line " + std::to_string(i)).c_str());
    const int answer = pdf->finish(pdf);
    FreePdf2Service(pdf);
    return answer;
}

int DocmillConvert(const std::string& output, const TempDir& inputs)
{
    DocmillService* service = CreateWord2PdfService();
    const std::string font = testsupport::StageDir() + "/font";
    service->fontFolder = font.c_str();
    service->addInput(service, (inputs / "in.docx").c_str());
    const int answer = service->convert(service, inputs.path().c_str(), output.c_str(), nullptr, nullptr);
    FreeWord2PdfService(service);
    return answer;
}

int TextmillConvert(const std::string& output, const TempDir& inputs)
{
    TextmillService* service = CreateT2PService();
    service->pageWidth = 595;
    service->pageHeight = 842;
    service->addInput(service, (inputs / "in.txt").c_str());
    const int answer = service->convert(service, output.c_str(), nullptr, nullptr);
    FreeT2PService(service);
    return answer;
}

int Ebookrender(const std::string& output, const TempDir& inputs)
{
    return platform::RunHiddenAndWait(
        {testsupport::StageDir() + "/bin/ebookrender", inputs / "in.mobi", output, inputs.path() + "/"});
}

int SettingsSave(const std::string& output, const TempDir&)
{
    DomainConfig config(wxString::FromUTF8(output));
    config.SetLastConvertDir(wxString('x', 2000));
    // The destructor saves once more, alike.
    return config.Save() ? 0 : 1;
}

struct Writer {
    const char* name;
    const char* output;                                            // its name in an empty folder
    size_t limit;                                                  // bytes a file may grow to
    std::function<int(const std::string&, const TempDir&)> write;  // the writer's answer
    std::string earlier;                                           // a file at the output before
};

}  // namespace

TEST(WholeOutput, AWriterCutShortAnswersNonZeroAndLeavesTheOutputAsItWas)
{
    testsupport::TempHome home;
    TempDir inputs;
    docxfixture::DocxContent docx;
    for (int i = 1; i <= 200; ++i)
        docx.body += docxfixture::P("docmill paragraph " + std::to_string(i));
    docxfixture::WriteDocx(inputs / "in.docx", docx);
    WriteFile(inputs / "in.txt", ManyLines("textmill", 600));
    bookfixture::Book book;
    for (int i = 1; i <= 300; ++i)
        book.text += "<p>ebookrender paragraph " + std::to_string(i) + " of some length to fill the page</p>";
    WriteFile(inputs / "in.mobi", bookfixture::BuildBook(book));
    const std::string settings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting>\n  <last-convert-dir>/home/earlier</last-convert-dir>\n"
        "  <last-output-dir></last-output-dir>\n</setting>\n";

    const std::string pdf = "%PDF-1.4\n% an earlier PDF the user keeps\n";
    const std::vector<Writer> writers = {
        {"pagesmith finish", "out.pdf", 4096, PagesmithFinish, pdf},
        {"docmill convert", "out.pdf", 16384, DocmillConvert, pdf},
        {"textmill convert", "out.pdf", 4096, TextmillConvert, pdf},
        {"ebookrender", "out.pdf", 4096, Ebookrender, pdf},
        {"settings save", "FOLIONIX_BRIVEXA.cfg", 64, SettingsSave, settings},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        {
            TempDir whole;
            ASSERT_EQ(writer.write(whole / writer.output, inputs), 0);
            ASSERT_GT(testsupport::ReadFile(whole / writer.output).size(), writer.limit);
        }
        for (const bool before : {false, true}) {
            SCOPED_TRACE(before ? "a file there before" : "nothing there before");
            TempDir out;
            const std::string output = out / writer.output;
            if (before)
                WriteFile(output, writer.earlier);
            const int answer =
                testsupport::RunWithFileSizeLimit(writer.limit, [&] { return writer.write(output, inputs); });
            EXPECT_NE(answer, 0);
            if (before) {
                EXPECT_EQ(ListFolder(out.path()), std::vector<std::string>{writer.output});
                EXPECT_EQ(ReadFile(output), writer.earlier);
            } else {
                EXPECT_EQ(ListFolder(out.path()), std::vector<std::string>{});
            }
        }
    }
}

// A Word document whose picture the disk will not take fails with the reading service's own
// answer and writes no PDF; its work folder is left empty.
TEST(WholeOutput, APictureTheDiskWillNotTakeFailsTheDocument)
{
    TempDir inputs;
    TempDir out;
    docxfixture::DocxContent docx;
    docx.body =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData>"
        "<pic:pic><pic:blipFill><a:blip r:embed=\"rId5\"/></pic:blipFill></pic:pic></a:graphicData>"
        "</a:graphic></wp:inline></w:drawing></w:r></w:p>" +
        docxfixture::P("after the picture");
    docx.relationships = {{"rId5", "image", "media/image1.png", false}};
    docx.extraParts = {{"word/media/image1.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(8192, 'p')}};
    docxfixture::WriteDocx(inputs / "in.docx", docx);
    const std::string output = out / "out.pdf";
    const int answer = testsupport::RunWithFileSizeLimit(4096, [&] { return DocmillConvert(output, inputs); });
    EXPECT_EQ(answer, DR_ERROR_PICTURE_WRITE);
    EXPECT_EQ(ListFolder(out.path()), std::vector<std::string>{});
    EXPECT_EQ(ListFolder(inputs.path()), std::vector<std::string>{"in.docx"});
}

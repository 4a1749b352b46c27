// Every writer of a PDF or of the settings at the edges of its output step. Cut short by a
// full disk (a file-size limit with SIGXFSZ ignored, so a write past it fails): each answers
// non-zero and leaves nothing under its output name, or the file that was there before
// exactly as it was, and no temporary file beside it; each first writes without the limit,
// to show its output would pass it. A PDF writer syncs its file once and its folder never,
// so a folder its user may write to but not list takes a whole PDF; a folder moved during
// the write gets the whole PDF or keeps nothing of it. The sync calls are seen and steered
// through the sync shim, in this process and in ebookrender alike.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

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
#include "SyncRecorder.h"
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
    const char* lastWords;                                         // its PDF's last words; null: no PDF
};

// A whole PDF that says `lastWords` at its end.
void ExpectWholePdf(const std::string& pdf, const char* lastWords)
{
    int status = -1;
    const std::string report = testsupport::Qpdf("--check", pdf, &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(testsupport::PdfText(pdf).find(lastWords), std::string::npos);
}

// The sync of a temporary file of `folder`, before it is renamed over the output.
void ExpectTemporarySync(const testsupport::SyncCall& call, const std::string& folder)
{
    EXPECT_EQ(call.call, "fsync");
    EXPECT_EQ(call.kind, "file");
    const std::string name = call.path.substr(call.path.rfind('/') + 1);
    EXPECT_EQ(call.path, folder + "/" + name);
    EXPECT_EQ(name.size(), 18u) << name;
    EXPECT_EQ(name.front(), '.');
    EXPECT_NE(name.find(".part"), std::string::npos) << name;
}

bool CanList(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir)
        closedir(dir);
    return dir != nullptr;
}

// Answered by a child that could list the folder it was meant not to.
constexpr int kCouldList = 253;

// The inputs every writer reads, made once for each test, and the writers' table.
class WholeOutput : public ::testing::Test {
protected:
    void SetUp() override;

    std::vector<const Writer*> PdfWriters() const
    {
        std::vector<const Writer*> pdfs;
        for (const Writer& writer : writers)
            if (writer.lastWords)
                pdfs.push_back(&writer);
        return pdfs;
    }

    testsupport::TempHome home;
    TempDir inputs;
    std::vector<Writer> writers;
};

void WholeOutput::SetUp()
{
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
    writers = {
        {"pagesmith finish", "out.pdf", 4096, PagesmithFinish, pdf, "pagesmith line 600"},
        {"docmill convert", "out.pdf", 16384, DocmillConvert, pdf, "docmill paragraph 200"},
        {"textmill convert", "out.pdf", 4096, TextmillConvert, pdf, "textmill line 600 of"},
        {"ebookrender", "out.pdf", 4096, Ebookrender, pdf, "ebookrender paragraph 300 of"},
        {"settings save", "FOLIONIX_BRIVEXA.cfg", 64, SettingsSave, settings, nullptr},
    };
}

}  // namespace

TEST_F(WholeOutput, AWriterCutShortAnswersNonZeroAndLeavesTheOutputAsItWas)
{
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

// A PDF is whole once its file is synced and renamed; syncing the folder as well would cost
// every small output a second sync. The settings sync their folder: they are saved seldom and
// must come back after a crash as they were last saved.
TEST_F(WholeOutput, APdfWriterSyncsItsFileOnceAndNeverItsFolder)
{
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        TempDir out;
        const std::string output = out / writer.output;
        std::vector<testsupport::SyncCall> calls;
        {
            testsupport::SyncRecorder syncs;
            ASSERT_EQ(writer.write(output, inputs), 0);
            calls = syncs.Calls();
        }
        if (writer.lastWords) {
            ASSERT_EQ(calls.size(), 1u);
            ExpectTemporarySync(calls[0], out.path());
            ExpectWholePdf(output, writer.lastWords);
        } else {
            // Each save (the settings save once more as they go): the file, then the folder.
            ASSERT_FALSE(calls.empty());
            ASSERT_EQ(calls.size() % 2, 0u);
            for (size_t i = 0; i < calls.size(); i += 2) {
                ExpectTemporarySync(calls[i], out.path());
                EXPECT_EQ(calls[i + 1], (testsupport::SyncCall{"fsync", "folder", out.path()}));
            }
        }
        EXPECT_EQ(ListFolder(out.path()), std::vector<std::string>{writer.output});
    }
}

// A folder its user may write to but not list, as a drop box: the PDF goes in whole, and the
// writer says so, though the folder cannot be opened to sync it.
TEST_F(WholeOutput, AFolderItsUserMayWriteButNotListTakesTheWholePdf)
{
    for (const Writer* writer : PdfWriters()) {
        SCOPED_TRACE(writer->name);
        TempDir base;
        const std::string drop = base / "drop";
        testsupport::MakeDirs(drop);
        ASSERT_EQ(chmod(drop.c_str(), 0300), 0);
        const std::string output = drop + "/" + writer->output;
        const int answer = testsupport::RunHeldToModes([&] {
            if (CanList(drop))
                return kCouldList;
            return writer->write(output, inputs);
        });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(ListFolder(drop), std::vector<std::string>{writer->output});
        ExpectWholePdf(output, writer->lastWords);
    }
}

// The user moves the output folder while the PDF is written, just before the file is
// synced: the rename then lands the whole PDF in the moved folder; when the write fails
// after the move, the temporary file goes from the moved folder too.
TEST_F(WholeOutput, AFolderMovedDuringTheWriteGetsTheWholePdfOrKeepsNothing)
{
    for (const Writer* writer : PdfWriters()) {
        for (const bool syncFails : {false, true}) {
            SCOPED_TRACE(std::string(writer->name) + (syncFails ? ", the file's sync fails" : ", written"));
            TempDir base;
            const std::string folder = base / "out";
            const std::string moved = base / "moved";
            testsupport::MakeDirs(folder);
            int answer = -1;
            {
                testsupport::SyncRecorder syncs;
                syncs.MoveFolderBeforeFileSync(moved);
                if (syncFails)
                    syncs.Refuse("file");
                answer = writer->write(folder + "/" + writer->output, inputs);
            }
            EXPECT_EQ(ListFolder(base.path()), std::vector<std::string>{"moved"});
            if (syncFails) {
                EXPECT_NE(answer, 0);
                EXPECT_EQ(ListFolder(moved), std::vector<std::string>{});
            } else {
                EXPECT_EQ(answer, 0);
                EXPECT_EQ(ListFolder(moved), std::vector<std::string>{writer->output});
                ExpectWholePdf(moved + "/" + writer->output, writer->lastWords);
            }
        }
    }
}

// A Word document whose picture the disk will not take fails with the reading service's own
// answer and writes no PDF; its work folder is left empty.
TEST_F(WholeOutput, APictureTheDiskWillNotTakeFailsTheDocument)
{
    TempDir document;
    TempDir out;
    docxfixture::DocxContent docx;
    docx.body =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData>"
        "<pic:pic><pic:blipFill><a:blip r:embed=\"rId5\"/></pic:blipFill></pic:pic></a:graphicData>"
        "</a:graphic></wp:inline></w:drawing></w:r></w:p>" +
        docxfixture::P("after the picture");
    docx.relationships = {{"rId5", "image", "media/image1.png", false}};
    docx.extraParts = {{"word/media/image1.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(8192, 'p')}};
    docxfixture::WriteDocx(document / "in.docx", docx);
    const std::string output = out / "out.pdf";
    const int answer = testsupport::RunWithFileSizeLimit(4096, [&] { return DocmillConvert(output, document); });
    EXPECT_EQ(answer, DR_ERROR_PICTURE_WRITE);
    EXPECT_EQ(ListFolder(out.path()), std::vector<std::string>{});
    EXPECT_EQ(ListFolder(document.path()), std::vector<std::string>{"in.docx"});
}

// pagesmith's output file: written whole or not at all, and one record reused for many
// documents.
#include "PdfTestKit.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace pdftest;
using namespace testsupport;
using testsupport::Exists;
using testsupport::MakeDirs;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

}  // namespace

TEST(PagesmithOutput, FailedDocumentLeavesNoFile)
{
    TempDir dir;
    const Settings settings;
    // The output folder does not exist.
    EXPECT_NE(WriteLines(dir / "missing/out.pdf", settings, {"x"}), 0);
    EXPECT_FALSE(Exists(dir / "missing/out.pdf"));

    // The output name is taken by a folder: the save fails at the rename, and no temporary
    // file stays behind.
    MakeDirs(dir / "taken.pdf/inner");
    EXPECT_NE(WriteLines(dir / "taken.pdf", settings, {"x"}), 0);
    EXPECT_EQ(testsupport::ListFolder(dir.path()), (std::vector<std::string>{"taken.pdf"}));
}

TEST(PagesmithOutput, FinishWithoutBeginWritesNothing)
{
    TempDir dir;
    ServicePtr service = MakeService();
    WriteFile(dir / "old.pdf", "previous");
    service->setOutput(service.get(), (dir / "old.pdf").c_str());
    EXPECT_NE(service->finish(service.get()), 0);
    EXPECT_EQ(ReadFile(dir / "old.pdf"), "previous");

    service->setOutput(service.get(), (dir / "new.pdf").c_str());
    EXPECT_NE(service->finish(service.get()), 0);
    EXPECT_FALSE(Exists(dir / "new.pdf"));
}

TEST(PagesmithOutput, OneRecordServesManyDocuments)
{
    TempDir dir;
    ServicePtr service = MakeService();
    Settings settings;
    Store(service.get(), settings);

    // A cycle left half done is dropped by the next setOutput.
    service->setOutput(service.get(), (dir / "abandoned.pdf").c_str());
    ASSERT_EQ(service->begin(service.get()), 0);
    service->addMarkup(service.get(), "never written");

    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const std::string pdf = dir / ("doc" + std::to_string(i) + ".pdf");
        service->setOutput(service.get(), pdf.c_str());
        // Texts are copied at begin: the caller may change them afterwards.
        std::string title = "Title " + std::to_string(i);
        service->title = title.c_str();
        ASSERT_EQ(service->begin(service.get()), 0);
        title = "changed";
        service->addMarkup(service.get(), ("document " + std::to_string(i)).c_str());
        ASSERT_EQ(service->finish(service.get()), 0);
        EXPECT_EQ(PdfText(pdf).substr(0, 11), "document " + std::to_string(i) + "\n");
        EXPECT_EQ(PdfInfoField(pdf, "Title"), "Title " + std::to_string(i));
        service->title = nullptr;
    }
    EXPECT_FALSE(Exists(dir / "abandoned.pdf"));
    EXPECT_EQ(testsupport::ListFolder(dir.path()).size(), 3u);
}

TEST(PagesmithOutput, EmptyDocumentHasOnePage)
{
    TempDir dir;
    const std::string pdf = dir / "empty.pdf";
    ASSERT_EQ(WriteLines(pdf, Settings(), {}), 0);
    EXPECT_EQ(PageCount(pdf), 1);
}

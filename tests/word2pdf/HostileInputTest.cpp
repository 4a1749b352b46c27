// Hostile .docx files through docmill's exported calls: each is refused with its code and
// leaves nothing, or converts with the offending picture left out, and never takes more
// memory or disk than its bound (the figures are in bench/hostile_bench).
#include "DocmillFixture.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using docxfixture::DocxContent;
using docxfixture::P;
using namespace docmilltest;
namespace fs = std::filesystem;

namespace {

struct HostileCase {
    const char* name;
    std::function<DocxContent(const testsupport::TempDir& dir)> make;
    int expected;
    int images;                // pictures in the PDF
    int boxes;                 // pictures drawn as their box
    const char* logged;        // part of the line on standard error; null for none
    bool smallLimits = false;  // converted under kSmallPictureBudget and kSmallElementCap
};

// Limits small enough for a fixture of a few kilobytes to pass them.
constexpr unsigned long long kSmallPictureBudget = 1u << 20;
constexpr unsigned long long kSmallElementCap = 1000;

DocxContent WithPicture(const std::string& part, const std::string& bytes)
{
    DocxContent docx;
    docx.relationships = {{"rIdSmall", "image", "media/small.png", false}, {"rIdBad", "image", part, false}};
    docx.extraParts = {{"word/media/small.png", ""}, {"word/" + part, bytes}};
    docx.body = P("before") + Drawing("rIdSmall", 914400, 914400) + Drawing("rIdBad", 914400, 914400) + P("after");
    return docx;
}

// A small ordinary picture beside the hostile one: it must still be drawn.
void AddSmallPicture(const testsupport::TempDir& dir, DocxContent& docx)
{
    testsupport::WritePng(dir / "small.png", testsupport::PngFixture(16, 16));
    docx.extraParts[0].second = testsupport::ReadFile(dir / "small.png");
}

// A row's document: the part's bytes beside the small ordinary picture.
std::function<DocxContent(const testsupport::TempDir&)> BesideSmallPicture(const std::string& part,
                                                                           const std::string& bytes)
{
    return [part, bytes](const testsupport::TempDir& dir) {
        DocxContent docx = WithPicture(part, bytes);
        AddSmallPicture(dir, docx);
        return docx;
    };
}

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

void CheckHostile(const HostileCase& row)
{
    SCOPED_TRACE(row.name);
    DocmillLimits limits = GetWord2PdfLimits();
    DrLimits readerLimits = GetWord2Limits();
    if (row.smallLimits) {
        limits.pictureBudget = kSmallPictureBudget;
        readerLimits.maxElements = kSmallElementCap;
    }
    const DocmillLimitsFor docmillLimits(limits);
    const ReaderLimitsFor readerLimitsFor(readerLimits);
    testsupport::TempDir dir;
    DocxContent docx = row.make(dir);
    testing::internal::CaptureStderr();
    Conversion conversion = ConvertDocx(dir, docx);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(conversion.result, row.expected);
    // The work folder is left as it was found: empty.
    EXPECT_TRUE(fs::is_empty(dir / "work"));
    if (row.logged) {
        EXPECT_NE(logged.find(row.logged), std::string::npos) << logged;
    }
    if (row.expected != 0) {
        EXPECT_FALSE(testsupport::Exists(conversion.pdf));
        return;
    }
    int status = -1;
    const std::string check = testsupport::Qpdf("--check", conversion.pdf, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_EQ(Count(testsupport::PdfImagesList(conversion.pdf), "\n") - 2, row.images);
    EXPECT_EQ(Count(testsupport::QpdfUncompressed(conversion.pdf), " re\n"), row.boxes);
    const std::string text = testsupport::PdfText(conversion.pdf);
    EXPECT_NE(text.find("after"), std::string::npos) << text;
}

}  // namespace

TEST(DocmillHostile, BoundedAndClear)
{
    // 1000 x 1000 RGB is 3 MB decoded, past a budget of 1 MB; its image data is just long
    // enough to be believed (deflate packs at most 1032 bytes into one), so only the budget
    // stops it.
    const std::string overBudget = testsupport::PngClaimingSize(1000, 1000, 8, 2, false, 3001000 / 1032 + 16);
    const HostileCase rows[] = {
        {"a PNG whose pixels pass the picture budget", BesideSmallPicture("media/huge.png", overBudget), 0, 1, 1,
         "more than 1 MB", true},
        {"a JPEG frame of 65535 x 65535 on a kilobyte",
         [](const testsupport::TempDir& dir) {
             testsupport::WriteJpeg(dir / "real.jpg", 64, 48, testsupport::Pattern());
             std::string jpeg = testsupport::ReadFile(dir / "real.jpg");
             testsupport::SetJpegFrameSize(jpeg, 65535, 65535);
             DocxContent docx = WithPicture("media/huge.jpg", jpeg);
             AddSmallPicture(dir, docx);
             return docx;
         },
         0, 1, 0, nullptr},
        {"a 69-byte PNG claiming 11585 x 11585 16-bit interlaced",
         BesideSmallPicture("media/claims.png", testsupport::PngClaimingSize(11585, 11585, 16, 6, true, 12)), 0, 1, 0,
         nullptr},
        {"a JPEG cut at a scan header of length 2, 6 bytes",
         BesideSmallPicture("media/cut.jpg", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6)), 0, 1, 0, nullptr},
        {"a comment, then a JPEG cut at a scan header of length 2, 10 bytes",
         BesideSmallPicture("media/cut.jpg", std::string("\xFF\xD8\xFF\xFE\x00\x02\xFF\xDA\x00\x02", 10)), 0, 1, 0,
         nullptr},
        {"a megabyte of zeros as an EMF picture", BesideSmallPicture("media/zeros.emf", std::string(1 << 20, '\0')), 0,
         1, 0, nullptr},
        {"more empty paragraphs than the element cap",
         [](const testsupport::TempDir&) {
             DocxContent docx;
             for (unsigned long long i = 0; i <= kSmallElementCap; ++i)
                 docx.body += "<w:p/>";
             return docx;
         },
         DR_ERROR_TOO_MANY_ELEMENTS, 0, 0, nullptr, true},
    };
    for (const HostileCase& row : rows)
        CheckHostile(row);
}

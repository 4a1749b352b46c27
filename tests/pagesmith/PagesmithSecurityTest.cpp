// pagesmith's encryption and document information: the rights qpdf reports are exactly the
// ones asked for, no password combination leaves a file open, and UTF-8 texts read back.
#include "PdfTestKit.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace pdftest;
using namespace testsupport;
using testsupport::TempDir;

namespace {

std::string Line(const std::string& right, bool allowed) {
    return right + ": " + (allowed ? "allowed" : "not allowed") + "\n";
}

}  // namespace

TEST(PagesmithSecurity, PermissionsAreExactlyTheOnesAsked) {
    for (int bits = 0; bits < 8; ++bits) {
        const bool copy = bits & 1, print = bits & 2, edit = bits & 4;
        SCOPED_TRACE("copy " + std::to_string(copy) + " print " + std::to_string(print) + " edit " +
                     std::to_string(edit));
        TempDir dir;
        const std::string pdf = dir / "rights.pdf";
        Settings settings;
        settings.owner = "owner-secret";
        settings.copy = copy;
        settings.print = print;
        settings.edit = edit;
        ASSERT_EQ(WriteLines(pdf, settings, {"text"}), 0);

        int status = -1;
        const std::string report = Qpdf("--show-encryption", pdf, &status);
        EXPECT_EQ(status, 0) << report;
        EXPECT_TRUE(Contains(report, "R = 3\n")) << report;
        for (const std::string& expected :
             {Line("extract for accessibility", copy), Line("extract for any purpose", copy),
              Line("print low resolution", print), Line("print high resolution", print),
              Line("modify document assembly", edit), Line("modify forms", edit), Line("modify annotations", edit),
              Line("modify other", edit), Line("modify anything", edit)})
            EXPECT_TRUE(Contains(report, expected)) << "missing " << expected << report;
        const std::string check = Qpdf("--check", pdf, &status);
        EXPECT_EQ(status, 0) << check;
        EXPECT_TRUE(Contains(check, "No syntax or stream encoding errors")) << check;
    }
}

TEST(PagesmithSecurity, NoPasswordCombinationLeavesTheFileOpen) {
    struct Case {
        const char* name;
        std::string owner, user;
        bool encrypted;
        bool needsPassword;
        bool ownerKept;  // the owner password given opens the file as its owner
    };
    const std::string x32(32, 'x');  // a PDF password is its first 32 bytes
    const std::vector<Case> cases = {
        {"no passwords", "", "", false, false, false},
        {"owner only", "boss", "", true, false, true},
        {"owner and user", "boss", "reader", true, true, true},
        {"user only", "", "reader", true, true, false},
        {"owner equal to user", "same", "same", true, true, false},
        {"owner and user alike in their first 32 bytes", x32 + "boss", x32 + "reader", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "locked.pdf";
        Settings settings;
        settings.owner = c.owner;
        settings.user = c.user;
        settings.print = 0;
        ASSERT_EQ(WriteLines(pdf, settings, {"secret text"}), 0);

        // qpdf --requires-password: 0 needs one, 2 not encrypted, 3 encrypted without one.
        int status = -1;
        Qpdf("--requires-password", pdf, &status);
        EXPECT_EQ(status, !c.encrypted ? 2 : (c.needsPassword ? 0 : 3));
        if (!c.user.empty()) {
            EXPECT_TRUE(Contains(PdfText(pdf, UserPasswordOption(c.user)), "secret text"));
            const std::string report = Qpdf("--password=" + c.user + " --show-encryption", pdf);
            EXPECT_TRUE(Contains(report, "Supplied password is user password")) << report;
            EXPECT_TRUE(Contains(report, "print low resolution: not allowed")) << report;
        }
        if (c.ownerKept) {
            const std::string report = Qpdf("--password=" + c.owner + " --show-encryption", pdf);
            EXPECT_TRUE(Contains(report, "Supplied password is owner password")) << report;
        }
    }
}

TEST(PagesmithSecurity, Utf8InformationReadsBack) {
    struct Case {
        const char* name;
        std::string owner;
    };
    for (const Case& c : {Case{"plain", ""}, Case{"encrypted", "boss"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "info.pdf";
        Settings settings;
        settings.owner = c.owner;
        settings.author = "Zoë Ångström";
        settings.creator = "Brivexa Folionix";
        settings.producer = "Brivexa \"Folionix\" (x) \\";
        settings.title = "日本語 Привет ελληνικά 😀 𝄞";
        ASSERT_EQ(WriteLines(pdf, settings, {"x"}), 0);
        EXPECT_EQ(PdfInfoField(pdf, "Author"), settings.author);
        EXPECT_EQ(PdfInfoField(pdf, "Creator"), settings.creator);
        EXPECT_EQ(PdfInfoField(pdf, "Producer"), settings.producer);
        EXPECT_EQ(PdfInfoField(pdf, "Title"), settings.title);
    }
}

TEST(PagesmithSecurity, MalformedUtf8InformationStillGivesAGoodFile) {
    TempDir dir;
    const std::string pdf = dir / "bad-info.pdf";
    Settings settings;
    settings.title = std::string("bad \xC3 byte \xFF end");
    settings.author = "overlong \xF0\x8F\xBF\xBF and surrogate \xED\xA0\x80 here";
    ASSERT_EQ(WriteLines(pdf, settings, {"x"}), 0);
    EXPECT_EQ(PdfInfoField(pdf, "Title"), "bad \xEF\xBF\xBD byte \xEF\xBF\xBD end");
    // Each byte that cannot continue a sequence starts afresh: four replacements for the
    // overlong form as for the surrogate's three.
    EXPECT_EQ(PdfInfoField(pdf, "Author"), "overlong \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD and surrogate "
                                           "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD here");
    int status = -1;
    Qpdf("--check", pdf, &status);
    EXPECT_EQ(status, 0);
}

// pagesmith's encryption and document information: the rights qpdf reports are exactly the
// ones asked for, no password combination leaves a file open, and UTF-8 texts read back.
#include "PdfPassword.h"
#include "PdfTestKit.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace pdftest;
using namespace testsupport;
using testsupport::TempDir;

namespace {

// One line as qpdf's report gives it, e.g. "modify forms: not allowed\n"; the newline stops a
// match from running into a longer value.
std::string Line(const std::string& right, bool allowed)
{
    return right + ": " + (allowed ? "allowed" : "not allowed") + "\n";
}

// A page of "secret text" locked with these passwords; answers finish's result.
int WriteLocked(const std::string& pdf, const std::string& owner, const std::string& user, int print = 1)
{
    // print defaults to 1; copy and edit keep Settings' defaults.
    Settings settings;
    settings.owner = owner;
    settings.user = user;
    settings.print = print;
    return WriteLines(pdf, settings, {"secret text"});
}

}  // namespace

TEST(PagesmithSecurity, PermissionsAreExactlyTheOnesAsked)
{
    // The three low bits of 0 to 7 cover every on/off combination of copy, print and edit.
    for (int bits = 0; bits < 8; ++bits) {
        const bool copy = bits & 1, print = bits & 2, edit = bits & 4;
        SCOPED_TRACE("copy " + std::to_string(copy) + " print " + std::to_string(print) + " edit " +
                     std::to_string(edit));
        TempDir dir;
        const std::string pdf = dir / "rights.pdf";
        Settings settings;
        // An owner password alone makes the file encrypted, so the rights apply.
        settings.owner = "owner-secret";
        settings.copy = copy;
        settings.print = print;
        settings.edit = edit;
        ASSERT_EQ(WriteLines(pdf, settings, {"text"}), 0);

        int status = -1;
        const std::string report = Qpdf("--show-encryption", pdf, &status);
        EXPECT_EQ(status, 0) << report;
        // The report must name revision 3.
        EXPECT_TRUE(Contains(report, "R = 3\n")) << report;
        // Copy covers both extract rights, print both print resolutions, and edit all four modify
        // rights plus modify anything, so every reported right must follow its setting.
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

TEST(PagesmithSecurity, NoPasswordCombinationLeavesTheFileOpen)
{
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
        // Print is off, so a user opening the file must see printing refused (checked below).
        ASSERT_EQ(WriteLocked(pdf, c.owner, c.user, 0), 0);

        // qpdf --requires-password: 0 needs one, 2 not encrypted, 3 encrypted without one.
        int status = -1;
        Qpdf("--requires-password", pdf, &status);
        // E.g. owner only: encrypted, yet anyone opens it, so status 3.
        EXPECT_EQ(status, !c.encrypted ? 2 : (c.needsPassword ? 0 : 3));
        // Each user password must open the file as a user and show the text.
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

TEST(PagesmithSecurity, PasswordsAreWrittenInPdfDocEncoding)
{
    struct Case {
        const char* name;
        std::string owner, user;            // UTF-8, as the program hands them over
        std::string ownerBytes, userBytes;  // what a reader hashes; empty: no file
    };
    // Both are 40 bytes ("owner-" 6 + 34, "user-" 5 + 35) and their prefixes differ, so they
    // differ within the first 32 bytes.
    const std::string ownerForty = "owner-" + std::string(34, 'k');
    const std::string userForty = "user-" + std::string(35, 'k');
    const std::vector<Case> cases = {
        // clang-format off
        {"Latin-1 letters", "\xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9", "Zo\xC3\xAB\xE2\x82\xAC",
         "\xFCn\xEF" "c\xF8" "d\xE9", "Zo\xEB\xA0"},
        {"CP1252 letters beyond Latin-1", "\xC5\x92uvre\xE2\x80\x94\xC5\xA0", "\xC5\xBD" "ar\xE2\x80\xA6",
         "\x96uvre\x84\x97", "\x99" "ar\x83"},
        {"forty bytes, different within the first 32", ownerForty, userForty, ownerForty, userForty},
        {"a Cyrillic owner password", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", "reader", "", ""},
        {"a Cyrillic user password", "boss", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", "", ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "locked.pdf";
        const int result = WriteLocked(pdf, c.owner, c.user);
        // An empty expected byte string marks a password that must be refused and leave no file.
        if (c.ownerBytes.empty()) {
            // A password the file cannot hold as typed: no file the owner could not open.
            EXPECT_NE(result, 0);
            EXPECT_FALSE(Exists(pdf));
            continue;
        }
        ASSERT_EQ(result, 0);
        // The reader hashes the encoded bytes, so those bytes must open the file with the matching
        // role.
        EXPECT_EQ(PasswordOpensAs(pdf, c.ownerBytes), "owner");
        EXPECT_EQ(PasswordOpensAs(pdf, c.userBytes), "user");
        // Only where encoding changed the bytes, the raw UTF-8 must open nothing.
        if (c.owner != c.ownerBytes) {
            EXPECT_EQ(PasswordOpensAs(pdf, c.owner), "nothing") << "the UTF-8 bytes are not the password";
        }
    }
}

// Every character a password may hold is written as qpdf, which follows the standard,
// encodes what its user types.
TEST(PagesmithSecurity, EveryPasswordCharacterIsEncodedAsReadersEncodeIt)
{
    std::vector<std::string> passwords;
    size_t characters = 0;
    // Every character below 0x10000 that PdfDocByte maps to a byte; a negative result means it has
    // no byte.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (pdfsafe::PdfDocByte(c) < 0)
            continue;
        // Starts a new password every kPasswordBytes characters, so every mapped character appears
        // in exactly one password.
        if (characters++ % pdfsafe::kPasswordBytes == 0)
            passwords.emplace_back();
        std::string& utf8 = passwords.back();
        // UTF-8 in one, two or three bytes; three are enough below 0x10000. E.g. U+00E9 becomes
        // 0xC3 0xA9.
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // 95 printable ASCII, 94 Latin-1 and 40 others: 229 characters.
    EXPECT_EQ(characters, 229u);
    for (const std::string& owner : passwords) {
        SCOPED_TRACE(owner);
        TempDir dir;
        const std::string pdf = dir / "locked.pdf";
        Settings settings;
        settings.owner = owner;
        ASSERT_EQ(WriteLines(pdf, settings, {"x"}), 0);
        const std::string report =
            Qpdf("--password-mode=unicode --password=" + ShellQuote(owner) + " --show-encryption", pdf);
        EXPECT_TRUE(Contains(report, "Supplied password is owner password")) << report;
    }
}

TEST(PagesmithSecurity, Utf8InformationReadsBack)
{
    struct Case {
        const char* name;
        std::string owner;
    };
    // The same fields, once in a plain file and once in an encrypted one.
    for (const Case& c : {Case{"plain", ""}, Case{"encrypted", "boss"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pdf = dir / "info.pdf";
        Settings settings;
        settings.owner = c.owner;
        settings.author = "Zoë Ångström";
        settings.creator = "Brivexa Folionix";
        // Quotes, parentheses and a backslash, characters with a meaning of their own in PDF
        // literal strings, must read back as given.
        settings.producer = "Brivexa \"Folionix\" (x) \\";
        // Includes characters beyond 0xFFFF, which UTF-16 writes as surrogate pairs.
        settings.title = "日本語 Привет ελληνικά 😀 𝄞";
        ASSERT_EQ(WriteLines(pdf, settings, {"x"}), 0);
        EXPECT_EQ(PdfInfoField(pdf, "Author"), settings.author);
        EXPECT_EQ(PdfInfoField(pdf, "Creator"), settings.creator);
        EXPECT_EQ(PdfInfoField(pdf, "Producer"), settings.producer);
        EXPECT_EQ(PdfInfoField(pdf, "Title"), settings.title);
    }
}

TEST(PagesmithSecurity, MalformedUtf8InformationStillGivesAGoodFile)
{
    TempDir dir;
    const std::string pdf = dir / "bad-info.pdf";
    Settings settings;
    // A lead byte cut short and a byte no UTF-8 sequence can hold; each must become one U+FFFD (EF
    // BF BD).
    settings.title = std::string("bad \xC3 byte \xFF end");
    settings.author = "overlong \xF0\x8F\xBF\xBF and surrogate \xED\xA0\x80 here";
    ASSERT_EQ(WriteLines(pdf, settings, {"x"}), 0);
    EXPECT_EQ(PdfInfoField(pdf, "Title"), "bad \xEF\xBF\xBD byte \xEF\xBF\xBD end");
    // Each byte that cannot continue a sequence starts afresh: four replacements for the
    // overlong form as for the surrogate's three.
    EXPECT_EQ(PdfInfoField(pdf, "Author"),
              "overlong \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD and surrogate "
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD here");
    int status = -1;
    Qpdf("--check", pdf, &status);
    // The replaced texts still leave a file that qpdf checks without error.
    EXPECT_EQ(status, 0);
}

// End-to-end tests of docmill's record, document settings and PDF set-up: .docx fixtures
// through the exported functions, PDFs read back with pdftotext, pdfinfo and qpdf.
#include "DocmillFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using docxfixture::DocxContent;
using docxfixture::P;
using namespace docmilltest;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

const char* kOwner = "owner-secret";
const char* kUser = "user-secret";
const char* kOwner32 = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxboss";
const char* kUser32 = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxreader";

DocxContent WesternText()
{
    DocxContent docx;
    docx.body = P("Caf\xC3\xA9 au lait") +
                P("Gr\xC3\xBC\xC3\x9F"
                  "e aus M\xC3\xBCnchen") +
                P("Preis: 5 \xE2\x82\xAC");
    return docx;
}

// The lines of qpdf --show-encryption that say what is allowed.
std::string Allowed(const std::string& pdf, const std::string& password)
{
    return Qpdf("--show-encryption --password=" + testsupport::ShellQuote(password), pdf);
}

}  // namespace

TEST(DocmillRecord, CreateSetsDefaults)
{
    Service service(CreateWord2PdfService());
    ASSERT_NE(service, nullptr);
    EXPECT_NE(service->reader, nullptr);
    EXPECT_NE(service->addInput, nullptr);
    EXPECT_NE(service->convert, nullptr);
    EXPECT_EQ(service->author, nullptr);
    EXPECT_EQ(service->title, nullptr);
    EXPECT_EQ(service->ownerPassword, nullptr);
    EXPECT_EQ(service->userPassword, nullptr);
    EXPECT_EQ(service->allowCopy, 1);
    EXPECT_EQ(service->allowPrint, 1);
    EXPECT_EQ(service->allowEdit, 1);
    EXPECT_EQ(service->permissionBits, 60);
    EXPECT_FLOAT_EQ(service->pageHeight, 841.89f);
    EXPECT_FLOAT_EQ(service->pageWidth, 595.276f);
    EXPECT_FLOAT_EQ(service->leftMargin, 44.0f);
    EXPECT_FLOAT_EQ(service->topMargin, 36.0f);
    EXPECT_FLOAT_EQ(service->rightMargin, 44.0f);
    EXPECT_FLOAT_EQ(service->bottomMargin, 36.0f);
    EXPECT_EQ(service->fontFolder, nullptr);
    EXPECT_EQ(service->addInput(service.get(), nullptr) != 0, true);
}

TEST(DocmillConvert, WesternTextPageSizeAndMetadata)
{
    testsupport::TempDir dir;
    Conversion conversion = ConvertDocx(dir, WesternText(), [](DocmillService* service) {
        service->author = "Zo\xC3\xAB M\xC3\xBCller";
        service->creator = "Brivexa Folionix";
        service->producer = "Brivexa Folionix";
        service->title = "R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC";
    });
    ASSERT_EQ(conversion.result, 0);
    std::string text = PdfText(conversion.pdf);
    EXPECT_NE(text.find("Caf\xC3\xA9 au lait"), std::string::npos) << text;
    EXPECT_NE(text.find("Gr\xC3\xBC\xC3\x9F"
                        "e aus M\xC3\xBCnchen"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Preis: 5 \xE2\x82\xAC"), std::string::npos) << text;

    std::string info = PdfInfo(conversion.pdf);
    EXPECT_EQ(InfoField(info, "Pages"), "1");
    EXPECT_NE(InfoField(info, "Page size").find("595.276 x 841.89 pts"), std::string::npos) << info;
    EXPECT_EQ(InfoField(info, "Author"), "Zo\xC3\xAB M\xC3\xBCller");
    EXPECT_EQ(InfoField(info, "Title"), "R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(InfoField(info, "Creator"), "Brivexa Folionix");
    EXPECT_EQ(InfoField(info, "Producer"), "Brivexa Folionix");
    EXPECT_FALSE(InfoField(info, "CreationDate").empty());
    EXPECT_FALSE(InfoField(info, "ModDate").empty());
    EXPECT_EQ(InfoField(info, "Encrypted"), "no");
    std::string plain = QpdfUncompressed(conversion.pdf);
    EXPECT_NE(plain.find("/PageMode /UseOutlines"), std::string::npos);

    int status = -1;
    Qpdf("--check", conversion.pdf, &status);
    EXPECT_EQ(status, 0);
    // The font is embedded.
    std::string fonts = PdfTool("pdffonts", conversion.pdf);
    EXPECT_NE(fonts.find("FreeSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;
    // Nothing but the PDF is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST(DocmillConvert, MetadataThatIsNotUtf8StillGivesAPdf)
{
    testsupport::TempDir dir;
    Conversion conversion = ConvertDocx(dir, WesternText(), [](DocmillService* service) {
        service->author = "\xE9t\xE9 \xFF\xFE";
        service->title = "cut \xE2\x82";
        service->creator = "Brivexa Folionix";
    });
    ASSERT_EQ(conversion.result, 0);
    std::string info = PdfInfo(conversion.pdf);
    EXPECT_EQ(InfoField(info, "Creator"), "Brivexa Folionix") << info;
    EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
    int status = -1;
    Qpdf("--check", conversion.pdf, &status);
    EXPECT_EQ(status, 0);
}

TEST(DocmillConvert, NullTitleWritesNoTitleAndPageSettingsApply)
{
    testsupport::TempDir dir;
    Conversion conversion = ConvertDocx(dir, WesternText(), [](DocmillService* service) {
        service->pageWidth = 612;
        service->pageHeight = 792;
    });
    ASSERT_EQ(conversion.result, 0);
    std::string info = PdfInfo(conversion.pdf);
    EXPECT_EQ(InfoField(info, "Title"), "");
    EXPECT_NE(InfoField(info, "Page size").find("612 x 792 pts"), std::string::npos) << info;
}

namespace {

struct EncryptionCase {
    const char* name;
    const char* owner;
    const char* user;
    int copy, print, edit;
    bool encrypted;
    std::vector<std::string> expectedLines;
};

void CheckEncryption(const EncryptionCase& row)
{
    SCOPED_TRACE(row.name);
    testsupport::TempDir dir;
    Conversion conversion = ConvertDocx(dir, WesternText(), [&](DocmillService* service) {
        service->ownerPassword = row.owner;
        service->userPassword = row.user;
        service->allowCopy = row.copy;
        service->allowPrint = row.print;
        service->allowEdit = row.edit;
        service->title = "R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC";
    });
    ASSERT_EQ(conversion.result, 0);
    std::string user = row.user ? row.user : "";
    std::string info = PdfInfo(conversion.pdf, UserPasswordOption(user));
    // Metadata reads back right also where it is encrypted.
    EXPECT_EQ(InfoField(info, "Title"), "R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC") << info;
    if (!row.encrypted) {
        EXPECT_EQ(InfoField(info, "Encrypted"), "no") << info;
        return;
    }
    EXPECT_EQ(InfoField(info, "Encrypted").rfind("yes", 0), 0u) << info;
    std::string shown = Allowed(conversion.pdf, user);
    EXPECT_NE(shown.find("R = 3"), std::string::npos) << shown;
    for (const std::string& line : row.expectedLines)
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    std::string json = Qpdf("--json --json-key=encrypt --password=" + testsupport::ShellQuote(user), conversion.pdf);
    EXPECT_NE(json.find("\"bits\": 128"), std::string::npos) << json;
    // The user password opens it; a wrong one does not.
    if (!user.empty()) {
        EXPECT_NE(PdfText(conversion.pdf, UserPasswordOption(user)).find("Caf\xC3\xA9"), std::string::npos);
        int status = 0;
        PdfText(conversion.pdf, UserPasswordOption("wrong"), &status);
        EXPECT_NE(status, 0);
    }
}

}  // namespace

TEST(DocmillConvert, EncryptionAndPermissions)
{
    const std::vector<std::string> allAllowed = {"extract for any purpose: allowed",
                                                 "print low resolution: allowed",
                                                 "print high resolution: allowed",
                                                 "modify document assembly: allowed",
                                                 "modify forms: allowed",
                                                 "modify annotations: allowed",
                                                 "modify other: allowed"};
    const EncryptionCase rows[] = {
        // clang-format off
        {"no passwords: no encryption", nullptr, nullptr, 1, 1, 1, false, {}},
        {"empty owner is no password", "", nullptr, 0, 0, 0, false, {}},
        {"owner and user, everything allowed", kOwner, kUser, 1, 1, 1, true, allAllowed},
        {"owner only, nothing allowed", kOwner, nullptr, 0, 0, 0, true,
         {"extract for any purpose: not allowed", "print low resolution: not allowed",
          "print high resolution: not allowed", "modify annotations: not allowed", "modify other: not allowed",
          "modify forms: not allowed", "modify document assembly: not allowed"}},
        {"copy off, print on, edit kept", kOwner, kUser, 0, 1, -1, true,
         {"extract for any purpose: not allowed", "print high resolution: allowed", "modify other: allowed",
          "modify annotations: allowed"}},
        {"owner equal to user keeps the protection", kUser, kUser, 1, 0, 1, true,
         {"Supplied password is user password", "print low resolution: not allowed",
          "extract for any purpose: allowed"}},
        {"user password alone still protects", nullptr, kUser, 1, 1, 0, true,
         {"Supplied password is user password", "modify other: not allowed"}},
        // A PDF password is its first 32 bytes: these two are one password to a reader.
        {"owner and user alike in their first 32 bytes", kOwner32, kUser32, 1, 0, 0, true,
         {"Supplied password is user password", "print low resolution: not allowed",
          "modify other: not allowed"}},
        // clang-format on
    };
    for (const EncryptionCase& row : rows)
        CheckEncryption(row);
}

TEST(DocmillConvert, PasswordsAreWrittenInPdfDocEncoding)
{
    testsupport::TempDir dir;
    Conversion conversion = ConvertDocx(dir, WesternText(), [](DocmillService* service) {
        service->ownerPassword =
            "\xC3\xBCn\xC3\xAF"
            "c\xC3\xB8"
            "d\xC3\xA9 \xC5\x92uvre";
        service->userPassword = "Zo\xC3\xAB\xE2\x82\xAC\xE2\x80\xA6";
    });
    ASSERT_EQ(conversion.result, 0);
    EXPECT_EQ(PasswordOpensAs(conversion.pdf,
                              "\xFCn\xEF"
                              "c\xF8"
                              "d\xE9 \x96uvre"),
              "owner");
    EXPECT_EQ(PasswordOpensAs(conversion.pdf, "Zo\xEB\xA0\x83"), "user");
    EXPECT_EQ(PasswordOpensAs(conversion.pdf, "Zo\xC3\xAB\xE2\x82\xAC\xE2\x80\xA6"), "nothing");
}

TEST(DocmillConvert, FailuresLeaveNoPdf)
{
    struct Row {
        const char* name;
        std::function<void(DocmillService*, const std::string& dir)> adjust;
        int expected;
    };
    static std::string missing;
    const Row rows[] = {
        {"font folder missing",
         [](DocmillService* service, const std::string& dir) {
             missing = dir + "/no-fonts";
             service->fontFolder = missing.c_str();
         },
         DM_ERROR_FONT},
        {"margins leave no room",
         [](DocmillService* service, const std::string&) { service->leftMargin = service->rightMargin = 400; },
         DM_ERROR_PAGE_SETUP},
        // Its owner could not open the file as owner with what he types.
        {"a password PDFDocEncoding cannot carry",
         [](DocmillService* service, const std::string&) {
             service->ownerPassword = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";
             service->userPassword = kUser;
         },
         DM_ERROR_PDF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempDir dir;
        testsupport::WriteFile(dir / "out.pdf", "an older PDF");
        std::string path = dir.path();
        Conversion conversion =
            ConvertDocx(dir, WesternText(), [&](DocmillService* service) { row.adjust(service, path); });
        EXPECT_EQ(conversion.result, row.expected);
        EXPECT_EQ(testsupport::ReadFile(dir / "out.pdf"), "an older PDF");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
    }
}

TEST(DocmillConvert, FontFileMissingInFolder)
{
    testsupport::TempDir dir;
    testsupport::MakeDirs(dir / "font");
    std::string fonts = dir / "font";
    Conversion conversion =
        ConvertDocx(dir, WesternText(), [&](DocmillService* service) { service->fontFolder = fonts.c_str(); });
    EXPECT_EQ(conversion.result, DM_ERROR_FONT);
    EXPECT_FALSE(testsupport::Exists(conversion.pdf));
}

TEST(DocmillConvert, UnwritableOutputIsAFailure)
{
    testsupport::TempDir dir;
    std::string input = dir / "in.docx";
    docxfixture::WriteDocx(input, WesternText());
    Service service(CreateWord2PdfService());
    std::string fonts = FontFolder();
    service->fontFolder = fonts.c_str();
    service->addInput(service.get(), input.c_str());
    std::string output = dir / "no-such-folder/out.pdf";
    EXPECT_EQ(service->convert(service.get(), dir.path().c_str(), output.c_str(), nullptr, nullptr), DM_ERROR_SAVE);
    EXPECT_FALSE(testsupport::Exists(output));
}

TEST(DocmillConvert, OutputGetsTheUsualRightsAndMayHaveALongName)
{
    testsupport::TempDir dir;
    std::string input = dir / "in.docx";
    docxfixture::WriteDocx(input, WesternText());
    Service service(CreateWord2PdfService());
    std::string fonts = FontFolder();
    service->fontFolder = fonts.c_str();
    service->addInput(service.get(), input.c_str());
    // 255 bytes: the longest file name the folder takes.
    std::string output = dir / (std::string(251, 'n') + ".pdf");
    mode_t previous = umask(022);
    int result = service->convert(service.get(), dir.path().c_str(), output.c_str(), nullptr, nullptr);
    umask(previous);
    ASSERT_EQ(result, 0);
    struct stat info {};
    ASSERT_EQ(stat(output.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // The input and the PDF, no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(DocmillConvert, BadDocumentAnswersReadersCodeAndWritesNothing)
{
    testsupport::TempDir dir;
    std::string input = dir / "in.docx";
    testsupport::WriteFile(input, "not a zip at all");
    Conversion conversion = ConvertFiles(dir, {input});
    EXPECT_EQ(conversion.result, DR_ERROR_NOT_ZIP);
    EXPECT_FALSE(testsupport::Exists(conversion.pdf));
}

namespace {

int StopAtOnce(void*, int, int, int, int)
{
    return -2;
}

}  // namespace

TEST(DocmillConvert, StopFromProgressAnswersNonZero)
{
    testsupport::TempDir dir;
    std::string input = dir / "in.docx";
    docxfixture::WriteDocx(input, WesternText());
    Conversion conversion = ConvertFiles(dir, {input}, nullptr, StopAtOnce, nullptr);
    EXPECT_EQ(conversion.result, DR_ERROR_STOPPED);
    EXPECT_FALSE(testsupport::Exists(conversion.pdf));
}

TEST(DocmillConvert, MergedDocumentsEachStartAPage)
{
    testsupport::TempDir dir;
    DocxContent first, second;
    first.body = P("first document");
    second.body = P("second document");
    docxfixture::WriteDocx(dir / "a.docx", first);
    docxfixture::WriteDocx(dir / "b.docx", second);
    Conversion conversion = ConvertFiles(dir, {dir / "a.docx", dir / "b.docx"});
    ASSERT_EQ(conversion.result, 0);
    EXPECT_EQ(InfoField(PdfInfo(conversion.pdf), "Pages"), "2");
    std::string text = PdfText(conversion.pdf);
    EXPECT_LT(text.find("first document"), text.find("second document"));
}

namespace {

// The documents the progress function was told could not be read: "index:code".
int NoteFailures(void* data, int index, int done, int, int flag)
{
    if (flag == DR_PROGRESS_FAILED)
        static_cast<std::vector<std::string>*>(data)->push_back(std::to_string(index) + ":" + std::to_string(done));
    return 0;
}

}  // namespace

// A merged conversion keeps every document it can read; the caller hears which it could not.
TEST(DocmillConvert, MergedDocumentsThatCannotBeReadAreToldAndLeftOut)
{
    testsupport::TempDir dir;
    DocxContent first, last;
    first.body = P("first document");
    last.body = P("last document");
    docxfixture::WriteDocx(dir / "a.docx", first);
    docxfixture::WriteDocx(dir / "c.docx", last);
    testsupport::WriteFile(dir / "bad.docx", "not a zip at all");
    std::vector<std::string> told;
    Conversion conversion =
        ConvertFiles(dir, {dir / "a.docx", dir / "bad.docx", dir / "c.docx"}, nullptr, NoteFailures, &told);
    ASSERT_EQ(conversion.result, 0);
    EXPECT_EQ(told, std::vector<std::string>{"1:" + std::to_string(DR_ERROR_NOT_ZIP)});
    EXPECT_EQ(InfoField(PdfInfo(conversion.pdf), "Pages"), "2");
    std::string text = PdfText(conversion.pdf);
    EXPECT_LT(text.find("first document"), text.find("last document"));
    EXPECT_NE(text.find("last document"), std::string::npos) << text;

    // None readable: the first one's code, and no PDF.
    told.clear();
    testsupport::TempDir other;
    conversion = ConvertFiles(other, {dir / "bad.docx", dir / "missing.docx"}, nullptr, NoteFailures, &told);
    EXPECT_EQ(conversion.result, DR_ERROR_NOT_ZIP);
    EXPECT_EQ(told, (std::vector<std::string>{"0:" + std::to_string(DR_ERROR_NOT_ZIP),
                                              "1:" + std::to_string(DR_ERROR_OPEN)}));
    EXPECT_FALSE(testsupport::Exists(conversion.pdf));
}

TEST(DocmillConvert, PandocDocumentOfPlainParagraphs)
{
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "in.md",
                           "Erster Absatz mit Umlauten: \xC3\xA4\xC3\xB6\xC3\xBC.\n\n"
                           "Second paragraph, a little longer so that it has to wrap over more than one line of "
                           "the page when it is laid out at the default size of the document.\n\n"
                           "Dernier paragraphe: co\xC3\xBBt 10 \xE2\x82\xAC.\n");
    int status = -1;
    std::string log =
        Command("pandoc " + testsupport::ShellQuote(dir / "in.md") + " -o " + testsupport::ShellQuote(dir / "in.docx"),
                &status);
    ASSERT_EQ(status, 0) << "pandoc is needed (scripts/packages.txt): " << log;
    Conversion conversion = ConvertFiles(dir, {dir / "in.docx"});
    ASSERT_EQ(conversion.result, 0);
    std::string text = PdfText(conversion.pdf);
    EXPECT_NE(text.find("Erster Absatz mit Umlauten: \xC3\xA4\xC3\xB6\xC3\xBC."), std::string::npos) << text;
    EXPECT_NE(text.find("Second paragraph"), std::string::npos) << text;
    EXPECT_NE(text.find("Dernier paragraphe: co\xC3\xBBt 10 \xE2\x82\xAC."), std::string::npos) << text;
    Qpdf("--check", conversion.pdf, &status);
    EXPECT_EQ(status, 0);
}

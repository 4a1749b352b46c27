// docmill draws text outside CP1252 with FreeSans under its UTF-8 encoding: Greek and
// Cyrillic read and extract as written, lines break between whole characters, and Western
// documents keep their page content to the byte.
#include "DocmillFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

using docxfixture::DocxContent;
using docxfixture::P;
using namespace docmilltest;
using namespace testsupport;

namespace {

// A Western page with every kind of text docmill draws: a heading, accented words wrapping
// over lines, the euro sign, list markers, a tab, a link and a table.
DocxContent WesternDocument()
{
    DocxContent docx;
    docx.styles = Styles(Heading(1));
    docx.numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
        "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:lvl></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
        "<w:lvlText w:val=\"o\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>";
    docx.relationships = {{"rId7", "hyperlink", "https://example.com/", true}};
    std::string words;
    for (int i = 0; i < 6; ++i)
        words += "Les paquets entièrement virtuels coûtent 5 € à l'œuvre; davon gewöhnliche Größe. ";
    auto listed = [](const std::string& text, int numId) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(numId) +
               "\"/></w:numPr></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
    };
    docx.body = P("Résumé à l'été", "Heading1") + P(words) + listed("première étape", 1) + listed("puce été", 2) +
                "<w:p><w:r><w:t>gauche</w:t><w:tab/><w:t>droite</w:t></w:r><w:hyperlink r:id=\"rId7\"><w:r>"
                "<w:t xml:space=\"preserve\"> le site</w:t></w:r></w:hyperlink></w:p>"
                "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr>" +
                Cell(P("cellule très étroite à gauche")) + Cell(P("Zelle rechts, über alles")) + "</w:tr></w:tbl>";
    return docx;
}

// The page content the document above has always had: text outside CP1252 must not move a
// byte of it.
const char* const kWesternPage = R"PDF(/F1 12 Tf
BT
44 782.29004 Td
0 0 0 rg
/F1 16 Tf
(R\351sum\351 \340 l'\351t\351) Tj
ET
BT
44 763.09003 Td
0 0 0 rg
/F1 12 Tf
(Les paquets enti\350rement virtuels co\373tent 5 \200 \340 l'\234uvre; davon gew\366hnliche Gr\366\337e. Les paquets ) Tj
ET
BT
44 743.89001 Td
0 0 0 rg
/F1 12 Tf
(enti\350rement virtuels co\373tent 5 \200 \340 l'\234uvre; davon gew\366hnliche Gr\366\337e. Les paquets enti\350rement ) Tj
ET
BT
44 724.69 Td
0 0 0 rg
/F1 12 Tf
(virtuels co\373tent 5 \200 \340 l'\234uvre; davon gew\366hnliche Gr\366\337e. Les paquets enti\350rement virtuels ) Tj
ET
BT
44 705.48999 Td
0 0 0 rg
/F1 12 Tf
(co\373tent 5 \200 \340 l'\234uvre; davon gew\366hnliche Gr\366\337e. Les paquets enti\350rement virtuels co\373tent 5 \200 \340 l') Tj
ET
BT
44 686.28998 Td
0 0 0 rg
/F1 12 Tf
(\234uvre; davon gew\366hnliche Gr\366\337e. Les paquets enti\350rement virtuels co\373tent 5 \200 \340 l'\234uvre; davon ) Tj
ET
BT
44 667.08997 Td
0 0 0 rg
/F1 12 Tf
(gew\366hnliche Gr\366\337e. ) Tj
ET
BT
44 647.88995 Td
0 0 0 rg
/F1 12 Tf
(1.) Tj
ET
BT
89.672 647.88995 Td
0 0 0 rg
/F1 12 Tf
(premi\350re \351tape) Tj
ET
BT
44 628.68994 Td
0 0 0 rg
/F1 12 Tf
(\267) Tj
ET
BT
83 628.68994 Td
0 0 0 rg
/F1 12 Tf
(puce \351t\351) Tj
ET
BT
44 609.48993 Td
0 0 0 rg
/F1 12 Tf
(gauche) Tj
ET
BT
94.46 609.48993 Td
0 0 0 rg
/F1 12 Tf
(droite) Tj
ET
BT
123.98 609.48993 Td
0 0 0 rg
/F1 12 Tf
( le site) Tj
ET
0 0 1 RG
123.98 608.48993 m
157.28 608.48993 l
S
0 0 0 RG
BT
44 590.48993 Td
/F1 12 Tf
0 0 0 rg
(cellule tr\350s \351troite ) Tj
ET
BT
44 571.48993 Td
/F1 12 Tf
0 0 0 rg
(\340 gauche) Tj
ET
BT
144 590.48993 Td
/F1 12 Tf
0 0 0 rg
(Zelle rechts, \374ber alles) Tj
ET
0.5 w
0 0 0 RG
38.95 568.9649 100 37.525 re
S
0.5 w
0 0 0 RG
138.95 568.9649 150 37.525 re
S
)PDF";

// The content stream of a page exactly as docmill wrote it (decompressed, not normalised).
std::string PageStream(const std::string& pdf, int page)
{
    std::string pages = Command("qpdf --show-pages " + testsupport::ShellQuote(pdf));
    std::smatch found;
    std::string mark = "page " + std::to_string(page) + ": [0-9]+ 0 R\n  content:\n    ([0-9]+) 0 R";
    if (!std::regex_search(pages, found, std::regex(mark)))
        return "no page " + std::to_string(page) + " in: " + pages;
    return testsupport::RunCommand("qpdf --show-object=" + found[1].str() + " --filtered-stream-data " +
                                   testsupport::ShellQuote(pdf));
}

}  // namespace

TEST(DocmillUnicodeText, WesternPageContentIsUnchanged)
{
    testsupport::TempDir dir;
    Conversion conversion = ConvertDocx(dir, WesternDocument());
    ASSERT_EQ(conversion.result, 0);
    EXPECT_EQ(InfoField(PdfInfo(conversion.pdf), "Pages"), "1");
    EXPECT_EQ(PageStream(conversion.pdf, 1), kWesternPage);
    // One font only: the UTF-8 one is made only for text that needs it.
    std::string fonts = Command("pdffonts " + testsupport::ShellQuote(conversion.pdf));
    EXPECT_EQ(fonts.find("Identity-H"), std::string::npos) << fonts;
}

TEST(DocmillUnicodeText, GreekAndCyrillicReadAndExtractAsWritten)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.styles = Styles(Heading(1));
    const std::string greek = "Η ελληνική γλώσσα είναι μία από τις αρχαιότερες γλώσσες της Ευρώπης";
    const std::string cyrillic = "Русский текст в документе читается так же, как написан";
    const std::string mixed = "Le mot très français côtoie λόγος dans une même phrase";
    const std::string cell = "Ячейка таблицы";
    docx.body = P("Κεφάλαιο πρώτο", "Heading1") + P(greek) + P(cyrillic) + P(mixed) +
                // A character FreeSans lacks (U+4E2D) and one beyond U+FFFF among Greek letters.
                P("σύμβολο 中 και 😀 τέλος") + "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr>" +
                Cell(P(cell)) + "</w:tr></w:tbl>" + P("Western after all: été");
    Conversion conversion = ConvertDocx(dir, docx);
    ASSERT_EQ(conversion.result, 0);

    int status = -1;
    std::string warnings =
        Command("pdftotext -enc UTF-8 " + testsupport::ShellQuote(conversion.pdf) + " /dev/null", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warnings, "");
    std::string text = PdfText(conversion.pdf);
    for (const std::string& paragraph : {greek, cyrillic, mixed, cell, std::string("Κεφάλαιο πρώτο")}) {
        std::istringstream words(paragraph);
        for (std::string word; words >> word;)
            EXPECT_NE(text.find(word), std::string::npos) << word << " in:\n" << text;
    }
    EXPECT_NE(text.find("σύμβολο 中 και \xEF\xBF\xBD τέλος"), std::string::npos) << text;
    EXPECT_NE(text.find("Western after all: été"), std::string::npos) << text;
    // No UTF-8 bytes read as CP1252 anywhere.
    EXPECT_EQ(text.find("Î"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ð"), std::string::npos) << text;

    EXPECT_EQ(OutlineTree(conversion.pdf), "Κεφάλαιο πρώτο");
    // Both encodings draw with one embedded font program.
    std::string qdf = Command("qpdf --qdf --object-streams=disable " + testsupport::ShellQuote(conversion.pdf) + " -");
    int programs = 0;
    for (size_t at = qdf.find("/FontFile2"); at != std::string::npos; at = qdf.find("/FontFile2", at + 1))
        ++programs;
    EXPECT_EQ(programs, 1);
    Command("qpdf --check " + testsupport::ShellQuote(conversion.pdf), &status);
    EXPECT_EQ(status, 0);
}

namespace {

struct NarrowCase {
    const char* name;
    std::string text;
    float room;  // points of text box width
};

// Converts text in a text box room points wide and checks that the lines hold every
// character once, whole, within the box.
void CheckNarrow(const NarrowCase& row)
{
    SCOPED_TRACE(row.name);
    testsupport::TempDir dir;
    DocxContent docx;
    docx.body = P(row.text);
    Conversion conversion = ConvertDocx(dir, docx, [&row](DocmillService* service) {
        service->rightMargin = service->pageWidth - service->leftMargin - row.room;
    });
    ASSERT_EQ(conversion.result, 0);
    std::string text = PdfText(conversion.pdf);
    auto squeeze = [](const std::string& in) {
        std::string out;
        for (char c : in)
            if (c != ' ' && c != '\n' && c != '\f')
                out += c;
        return out;
    };
    EXPECT_EQ(squeeze(text), squeeze(row.text)) << text;
    std::string boxes = Command("pdftotext -bbox " + testsupport::ShellQuote(conversion.pdf) + " -");
    std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    int words = 0;
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it, ++words) {
        std::string piece = (*it)[3].str();
        // A word wider than the box is cut into pieces that each fit; others fit whole.
        EXPECT_LE(std::stod((*it)[2]) - std::stod((*it)[1]), row.room + 0.5) << piece;
    }
    EXPECT_GE(words, 3) << boxes;
}

}  // namespace

TEST(DocmillUnicodeText, MultiByteRunsBreakBetweenWholeCharactersAtNarrowWidths)
{
    const NarrowCase rows[] = {
        {"Greek words", "Ελληνικά γράμματα σε στενή στήλη", 60},
        {"Cyrillic words", "Кириллица в узкой колонке текста", 50},
        {"one long Greek word cut at the room", "Αντιδιαφυλακτικοποιητικότητα", 40},
        {"mixed French and Greek", "très élégant λόγος à côté", 45},
        {"three-byte characters", "中文 ≠ ∞ → ← ✓ ✓ ✓", 20},
        {"one character a line", "ΩΩΩ ЖЖЖ", 11},
    };
    for (const NarrowCase& row : rows)
        CheckNarrow(row);
}

namespace {

long DarkPixelsOf(const std::string& letters)
{
    testsupport::TempDir dir;
    DocxContent docx;
    docx.body = "<w:p><w:r><w:rPr><w:sz w:val=\"120\"/></w:rPr><w:t>" + letters + "</w:t></w:r></w:p>";
    Conversion conversion = ConvertDocx(dir, docx);
    EXPECT_EQ(conversion.result, 0);
    EXPECT_EQ(PdfTextWarnings(conversion.pdf), "");
    return RenderGrey(conversion.pdf, 1, 72).DarkPixels();
}

}  // namespace

TEST(DocmillUnicodeText, LettersBuiltFromPartsKeepTheirAccents)
{
    // FreeSans builds these from a base letter and an accent; both parts must be embedded.
    const struct {
        const char* accented;
        const char* plain;
    } rows[] = {
        {"ά ώ", "α ω"},
        {"Ά Έ", "Α Ε"},
        {"ё й", "е и"},
        {"ǻ ǽ", "å æ"},
        // Western text in the WinAnsi font, and the same letters among Greek ones.
        {"Müller Ångström Köln", "Muller Angstrom Koln"},
        {"Müller Ångström Köln αβ", "Muller Angstrom Koln αβ"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.accented);
        EXPECT_GT(DarkPixelsOf(row.accented), DarkPixelsOf(row.plain) + 20);
    }
}

TEST(DocmillUnicodeText, GreekInAnEncryptedPdfExtractsWithThePassword)
{
    // The UTF-8 font's character map is a stream of its own; it must be encrypted with the rest.
    testsupport::TempDir dir;
    DocxContent docx;
    docx.body = P("Καλημέρα κόσμε, привет мир");
    Conversion conversion = ConvertDocx(dir, docx, [](DocmillService* service) {
        service->ownerPassword = "owner";
        service->userPassword = "reader";
    });
    ASSERT_EQ(conversion.result, 0);
    int status = -1;
    std::string text = PdfText(conversion.pdf, UserPasswordOption("reader"), &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(text.find("Καλημέρα κόσμε, привет мир"), std::string::npos) << text;
    std::string check = Qpdf("--check --password=reader", conversion.pdf, &status);
    EXPECT_EQ(status, 0) << check;
}

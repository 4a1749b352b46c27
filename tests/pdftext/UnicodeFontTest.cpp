// FreeSans in its faces under libharu's UTF-8 encoding: letters built from parts drawn
// whole, text that reads back without complaint, widths that match what is drawn, and a
// font that is only loaded when it is used.
#include "UnicodeFont.h"
#include "Utf8.h"

#include "PdfTools.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <hpdf.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using pdftext::UnicodeFont;
using testsupport::TempDir;

namespace {

struct DocFree {
    void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};
using Doc = std::unique_ptr<HPDF_Doc_Rec, DocFree>;

Doc NewDoc()
{
    Doc doc(HPDF_New(nullptr, nullptr));
    EXPECT_TRUE(doc);
    HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL);
    return doc;
}

std::string FontFile(const std::string& face)
{
    return testsupport::StageDir() + "/font/" + face + ".ttf";
}

void Save(HPDF_Doc doc, const std::string& path)
{
    ASSERT_EQ(HPDF_SaveToFile(doc, path.c_str()), HPDF_OK);
}

}  // namespace

TEST(UnicodeFont, LettersBuiltFromPartsAreDrawnWholeInEveryFace)
{
    // Each accented letter beside its plain one, a word each. FreeSans builds them from parts
    // nested up to three deep: "ü" of "u" and a diaeresis of two dots, the bold "”" of a
    // "“" made of two "‘", each a turned comma.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"\u00FC", "u"},      {"\u00F6", "o"},      {"\u00C5", "A"},        {"\u00C9", "E"},
        {"\u03AC", "\u03B1"}, {"\u0451", "\u0435"}, {"\u201Cx\u201D", "x"}, {"\u2018x\u2019", "x"},
    };
    for (const char* face : {"FreeSans", "FreeSansBold", "FreeSansOblique", "FreeSansBoldOblique"}) {
        SCOPED_TRACE(face);
        TempDir dir;
        Doc doc = NewDoc();
        UnicodeFont font(doc.get(), FontFile(face));
        ASSERT_NE(font.Font(), nullptr);
        HPDF_Page page = HPDF_AddPage(doc.get());
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font.Font(), 40);
        float y = 780;
        for (const auto& [accented, plain] : pairs) {
            EXPECT_EQ(
                font.ShowAt(page, 60, y, pdftext::DecodeUtf8(accented + "   " + plain, pdftext::BadBytes::Replace)),
                HPDF_OK);
            y -= 60;
        }
        HPDF_Page_EndText(page);
        Save(doc.get(), dir / "faces.pdf");

        EXPECT_EQ(testsupport::PdfTextWarnings(dir / "faces.pdf"), "");
        const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(dir / "faces.pdf");
        ASSERT_EQ(words.size(), 2 * pairs.size());
        const testsupport::GreyPage grey = testsupport::RenderGrey(dir / "faces.pdf", 1, 100);
        auto dark = [&grey](const testsupport::PdfWord& word) {
            return grey.DarkPixels(word.xMin, word.yMin, word.xMax, word.yMax);
        };
        for (size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE(pairs[i].first);
            EXPECT_EQ(words[2 * i].text, pairs[i].first);
            EXPECT_EQ(words[2 * i + 1].text, pairs[i].second);
            // The accent, the ring or the quote marks add their own dark pixels.
            EXPECT_GT(dark(words[2 * i]), dark(words[2 * i + 1]) + 15);
        }
    }
}

TEST(UnicodeFont, TextReadsBackAndWidthsMatchTheDrawing)
{
    TempDir dir;
    Doc doc = NewDoc();
    UnicodeFont font(doc.get(), FontFile("FreeSans"));
    HPDF_Page page = HPDF_AddPage(doc.get());
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font.Font(), 10);
    HPDF_Page_MoveTextPos(page, 50, 800);
    const struct {
        const char* name;
        std::string utf8;
        std::string readBack;
    } rows[] = {
        {"Western", "M\u00FCller \u00C5ngstr\u00F6m K\u00F6ln \u201Cq\u201D",
         "M\u00FCller \u00C5ngstr\u00F6m K\u00F6ln \u201Cq\u201D"},
        {"Greek and Cyrillic", "\u0391\u03B8\u03AE\u03BD\u03B1 \u0451\u0436",
         "\u0391\u03B8\u03AE\u03BD\u03B1 \u0451\u0436"},
        // What libharu cannot address draws as the missing glyph and reads back as U+FFFD.
        {"beyond U+FFFF", "alpha \U0001F600 beta", "alpha \uFFFD beta"},
        {"a bad byte", "alpha \xFF beta", "alpha \uFFFD beta"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HPDF_Page_MoveTextPos(page, 0, -20);
        const HPDF_Point before = HPDF_Page_GetCurrentTextPos(page);
        EXPECT_EQ(font.Show(page, row.utf8), HPDF_OK);
        const HPDF_Point after = HPDF_Page_GetCurrentTextPos(page);
        EXPECT_NEAR(after.x - before.x, font.Width(std::string_view(row.utf8)) * 10 / 1000, 0.01);
    }
    HPDF_Page_EndText(page);
    // Measured by UTF-8 or by characters alike; U+0000 and characters beyond U+FFFF measure
    // as the glyph they are drawn with.
    EXPECT_EQ(font.Width(std::string_view("\xC3\xBC")), font.Width(U'\u00FC'));
    EXPECT_EQ(font.Width(U'\U0001F600'), font.Width(pdftext::kMissingCharacter));
    EXPECT_EQ(font.Width(U'\0'), font.Width(pdftext::kMissingCharacter));
    EXPECT_GT(font.Width(pdftext::kMissingCharacter), 0);
    Save(doc.get(), dir / "text.pdf");

    EXPECT_EQ(testsupport::PdfTextWarnings(dir / "text.pdf"), "");
    const std::string text = testsupport::PdfText(dir / "text.pdf");
    for (const auto& row : rows)
        EXPECT_NE(text.find(row.readBack + "\n"), std::string::npos) << row.name << " in:\n" << text;
    int status = -1;
    testsupport::Qpdf("--check", dir / "text.pdf", &status);
    EXPECT_EQ(status, 0);
}

TEST(UnicodeFont, LoadedOnlyWhenUsedAndAMissingFileDrawsNothing)
{
    TempDir dir;
    Doc doc = NewDoc();
    UnicodeFont unused(doc.get(), FontFile("FreeSansBold"));
    UnicodeFont missing(doc.get(), dir / "none.ttf");
    UnicodeFont regular(doc.get(), FontFile("FreeSans"));
    HPDF_Page page = HPDF_AddPage(doc.get());
    HPDF_Page_BeginText(page);
    // A missing file: no font, nothing measured or drawn, and libharu not left in error.
    EXPECT_EQ(missing.Font(), nullptr);
    EXPECT_EQ(missing.Width(U'a'), 0);
    EXPECT_NE(missing.Show(page, std::string_view("a")), HPDF_OK);
    EXPECT_EQ(HPDF_GetError(doc.get()), HPDF_OK);
    HPDF_Page_SetFontAndSize(page, regular.Font(), 12);
    EXPECT_EQ(regular.ShowAt(page, 50, 700, U"K\u00F6ln"), HPDF_OK);
    HPDF_Page_EndText(page);
    Save(doc.get(), dir / "lazy.pdf");

    const std::string fonts = testsupport::PdfTool("pdffonts", dir / "lazy.pdf");
    EXPECT_NE(fonts.find("FreeSans "), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("FreeSansBold"), std::string::npos) << fonts;
    EXPECT_EQ(testsupport::PdfText(dir / "lazy.pdf").substr(0, 5), "K\u00F6ln");
}

// Theme layout lookups in face.xml and theme images read from a zip made at test time.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filename.h>

#include "DomainInterface.h"
#include "FileUtil.h"
#include "ImageUtil.h"
#include "TestSupport.h"

using testsupport::TempDir;
using testsupport::TempHome;

namespace {

// The textctrl under the first outputwindow has malformed numbers, an empty value and a sign, to
// show how values are parsed. browsebutton exists only in the second outputwindow.
const char* const kFace = R"(<?xml version="1.0" encoding="UTF-8"?>
<face>
  <!-- the first outputwindow is the one that counts -->
  <titlebar x="1" y="2" width="3" height="4"/>
  <outputwindow x="10" y="20" width="30" height="40">
    <statictext x="5" y="6" width="7" height="8"/>
    <textctrl x="12abc" y="  -7" width="" height="+9"/>
  </outputwindow>
  <outputwindow x="99" y="99" width="99" height="99">
    <browsebutton x="1" y="1" width="1" height="1"/>
    <textctrl x="55" y="55" width="55" height="55"/>
  </outputwindow>
  <menubar x="0" y="30" width="800"/>
</face>
)";

struct LookupCase {
    const char* path;
    bool found;
    LayoutRect rect;
};

// rect starts at -1 in every field, so an expected 0 proves GetRect wrote that field, even on a
// failed lookup. The path is split on ':' with '\0' as escape, so no character escapes a colon.
void CheckLookup(DomainInterface& layout, const LookupCase& c)
{
    SCOPED_TRACE(c.path);
    LayoutRect rect{-1, -1, -1, -1};
    EXPECT_EQ(c.found, layout.GetRect(wxSplit(c.path, ':', '\0'), rect));
    EXPECT_EQ(c.rect.x, rect.x);
    EXPECT_EQ(c.rect.y, rect.y);
    EXPECT_EQ(c.rect.width, rect.width);
    EXPECT_EQ(c.rect.height, rect.height);
}

TEST(DomainInterfaceTest, LooksUpByFirstMatchWithoutBacktracking)
{
    TempDir dir;
    testsupport::WriteFile(dir / "face.xml", kFace);
    DomainInterface layout(wxString::FromUTF8(dir / "face.xml"));
    // Each row follows the one before, so a failed lookup right after a good one shows that
    // nothing of the earlier answer is left over.
    const LookupCase cases[] = {
        {"titlebar", true, {1, 2, 3, 4}},
        {"outputwindow", true, {10, 20, 30, 40}},
        {"outputwindow:statictext", true, {5, 6, 7, 8}},
        {"outputwindow:browsebutton", false, {0, 0, 0, 0}},  // only in the second outputwindow
        {"outputwindow:textctrl", true, {12, -7, 0, 9}},     // parsed like atoi
        {"statictext", false, {0, 0, 0, 0}},                 // not a top-level element
        {"menubar", true, {0, 30, 800, 0}},                  // a missing attribute is 0
        {"OutputWindow", false, {0, 0, 0, 0}},               // names are case-sensitive
        {"outputwindow:textctrl:deeper", false, {0, 0, 0, 0}},
    };
    // Rows run in order on one DomainInterface, so any state left by a lookup would show in the
    // next row.
    for (const auto& c : cases)
        CheckLookup(layout, c);
}

TEST(DomainInterfaceTest, MissingOrBrokenFileAnswersNothing)
{
    TempDir dir;
    // The file ends inside a tag, so it cannot parse.
    testsupport::WriteFile(dir / "broken.xml", "<face><titlebar x=\"1\"");
    // An absent file and an unparsable one must behave alike: Load fails and a known path yields
    // zeros.
    for (const std::string& path : {dir / "absent.xml", dir / "broken.xml"}) {
        SCOPED_TRACE(path);
        DomainInterface layout(wxString::FromUTF8(path));
        EXPECT_FALSE(layout.Load());
        CheckLookup(layout, {"titlebar", false, {0, 0, 0, 0}});
    }
}

TEST(DomainInterfaceTest, MissingElementIsLoggedAndEmpty)
{
    TempHome home;
    TempDir dir;
    testsupport::WriteFile(dir / "face.xml", kFace);
    DomainInterface layout(wxString::FromUTF8(dir / "face.xml"));
    // GetLayoutRect takes the colon path as one string and returns the rect, or zeros when nothing
    // matches.
    LayoutRect found = layout.GetLayoutRect("outputwindow:statictext");
    EXPECT_EQ(5, found.x);
    LayoutRect missing = layout.GetLayoutRect("outputwindow:browsebutton");
    EXPECT_EQ(0, missing.x);
    EXPECT_EQ(0, missing.width);
    // Only the failed path is expected in the log; the successful lookup writes nothing.
    std::string log = testsupport::ReadFile(FileUtil::GetLogPath().utf8_string());
    EXPECT_NE(std::string::npos, log.find("outputwindow:browsebutton")) << log;
    EXPECT_EQ(std::string::npos, log.find("outputwindow:statictext")) << log;
}

// A theme archive with one 5 x 3 entry, made with the zip tool.
class ThemeArchiveTest : public ::testing::Test {
protected:
    // Builds the archive on disk: a 5x3 PNG filled with (10,20,30) and a 5x1 PNG with stepped
    // alpha. zip runs from m_dir, so entries are stored as image/base/..., and ImageUtil is
    // pointed at the result.
    void SetUp() override
    {
        testsupport::MakeDirs(m_dir / "image/base");
        wxImage image(5, 3);
        image.SetRGB(wxRect(0, 0, 5, 3), 10, 20, 30);
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(m_dir / "image/base/close-normal.png"), wxBITMAP_TYPE_PNG));
        // One row of alpha steps around the threshold the alpha cut is tried with.
        wxImage soft(5, 1);
        soft.SetRGB(wxRect(0, 0, 5, 1), 200, 100, 50);
        soft.InitAlpha();
        // 127 and 128 sit on either side of the 128 threshold, and 1 is the faintest nonzero
        // alpha.
        const unsigned char steps[] = {0, 1, 127, 128, 255};
        for (int x = 0; x < 5; ++x)
            soft.SetAlpha(x, 0, steps[x]);
        ASSERT_TRUE(soft.SaveFile(wxString::FromUTF8(m_dir / "image/base/soft.png"), wxBITMAP_TYPE_PNG));
        // status starts at -1 so a command that never reported a result fails the check.
        int status = -1;
        testsupport::RunCommand("cd " + testsupport::ShellQuote(m_dir.path()) + " && zip -q -r theme.zip image",
                                &status);
        ASSERT_EQ(0, status);
        ImageUtil::SetThemeArchivePath(wxString::FromUTF8(m_dir / "theme.zip"));
    }
    // Clears the global archive path set in SetUp so it does not outlive this test.
    void TearDown() override { ImageUtil::SetThemeArchivePath(wxString()); }

    TempHome m_home;
    TempDir m_dir;
};

TEST_F(ThemeArchiveTest, LoadsEntryAndAnswersPlaceholderForMissingOne)
{
    wxBitmap good = ImageUtil::LoadThemeBitmap("image/base/close-normal.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(good.IsOk());
    EXPECT_EQ(wxSize(5, 3), good.GetSize());
    wxImage pixels = good.ConvertToImage();
    // Checking one pixel's green shows the pixel data was read, not just the size.
    EXPECT_EQ(20, pixels.GetGreen(2, 1));

    // A missing entry and a directory entry both get a 16x16 placeholder bitmap, while
    // ReadThemeImage reports failure for both.
    for (const char* entry : {"image/base/nothing.png", "image/base"}) {
        SCOPED_TRACE(entry);
        std::unique_ptr<wxBitmap> missing(ImageUtil::CreateThemeBitmap(entry, wxBITMAP_TYPE_PNG));
        ASSERT_NE(nullptr, missing);
        EXPECT_TRUE(missing->IsOk());
        EXPECT_EQ(wxSize(16, 16), missing->GetSize());
        wxImage image;
        EXPECT_FALSE(ImageUtil::ReadThemeImage(entry, wxBITMAP_TYPE_PNG, image));
    }
    std::string log = testsupport::ReadFile(FileUtil::GetLogPath().utf8_string());
    EXPECT_NE(std::string::npos, log.find("image/base/nothing.png")) << log;
    // Unlike CreateThemeBitmap, the alpha cut gives no placeholder for a missing entry.
    EXPECT_EQ(nullptr, ImageUtil::CreateAlphaCutBitmap("image/base/nothing.png", 128, wxBITMAP_TYPE_PNG));
}

// Pixels at least 1 and below the threshold in alpha become fully transparent in the mask
// colour; fainter and stronger ones keep what they were.
TEST_F(ThemeArchiveTest, AlphaCutClearsFaintPixelsOnly)
{
    std::unique_ptr<wxBitmap> cut(ImageUtil::CreateAlphaCutBitmap("image/base/soft.png", 128, wxBITMAP_TYPE_PNG));
    ASSERT_NE(nullptr, cut);
    wxImage image = cut->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    // x=1 (alpha 1) and x=2 (alpha 127) fall in 1..127 and become 0. x=3 (alpha 128) is not below
    // the threshold and stays 128.
    const int expected[] = {0, 0, 0, 128, 255};
    for (int x = 0; x < 5; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(expected[x], image.GetAlpha(x, 0));
    }
    // A kept pixel keeps its colour as well as its alpha.
    EXPECT_EQ(200, image.GetRed(4, 0));
}

TEST_F(ThemeArchiveTest, MissingArchiveAnswersPlaceholder)
{
    // This archive was never created.
    ImageUtil::SetThemeArchivePath(wxString::FromUTF8(m_dir / "none.zip"));
    wxBitmap bitmap = ImageUtil::LoadThemeBitmap("image/base/close-normal.png", wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(bitmap.IsOk());
    EXPECT_EQ(wxSize(16, 16), bitmap.GetSize());
}

// A source whose left half is masked out: the piece keeps a clean, known colour there.
TEST(ImageUtilTest, SubBitmapLeavesMaskedPixelsClear)
{
    // Columns 0-4 are pure blue, which the mask below cuts out; columns 5-9 are (200,30,40).
    wxImage image(10, 6);
    image.SetRGB(wxRect(0, 0, 5, 6), 0, 0, 255);
    image.SetRGB(wxRect(5, 0, 5, 6), 200, 30, 40);
    wxBitmap source(image);
    source.SetMask(new wxMask(source, *wxBLUE));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Both calls are checked the same way: GetSubBitmap's value is copied onto the heap so
        // both rounds can share the unique_ptr.
        std::unique_ptr<wxBitmap> piece(round ? ImageUtil::CreateSubBitmap(source, 2, 1, 6, 4)
                                              : new wxBitmap(ImageUtil::GetSubBitmap(source, 2, 1, 6, 4)));
        ASSERT_TRUE(piece->IsOk());
        EXPECT_EQ(wxSize(6, 4), piece->GetSize());
        EXPECT_EQ(nullptr, piece->GetMask());
        wxImage out = piece->ConvertToImage();
        // The piece starts at source x 2, so piece x 1 is source x 3 (masked, expected white) and
        // piece x 4 is source x 6 (kept red).
        EXPECT_EQ(wxColour(255, 255, 255), wxColour(out.GetRed(1, 2), out.GetGreen(1, 2), out.GetBlue(1, 2)));
        EXPECT_EQ(wxColour(200, 30, 40), wxColour(out.GetRed(4, 2), out.GetGreen(4, 2), out.GetBlue(4, 2)));
    }
}

// The outline of a bitmap, whether it is cut by alpha or by a mask of black.
TEST(ImageUtilTest, MaskRegionFollowsOutline)
{
    // All three bitmaps have a black 3x3 corner. The first cuts it by alpha 0; the second has no
    // mask at all; the third masks black.
    wxImage withAlpha(8, 8);
    withAlpha.SetRGB(wxRect(0, 0, 8, 8), 40, 160, 60);
    withAlpha.InitAlpha();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            withAlpha.SetRGB(x, y, 0, 0, 0);
            withAlpha.SetAlpha(x, y, 0);
        }
    wxImage withMask(8, 8);
    withMask.SetRGB(wxRect(0, 0, 8, 8), 40, 160, 60);
    withMask.SetRGB(wxRect(0, 0, 3, 3), 0, 0, 0);
    wxBitmap masked(withMask);
    masked.SetMask(new wxMask(masked, *wxBLACK));

    for (const wxBitmap& bitmap : {wxBitmap(withAlpha), wxBitmap(withMask), masked}) {
        wxRegion region = ImageUtil::CreateMaskRegion(bitmap);
        EXPECT_EQ(wxOutRegion, region.Contains(1, 1));
        EXPECT_EQ(wxOutRegion, region.Contains(2, 2));
        EXPECT_EQ(wxInRegion, region.Contains(3, 0));
        EXPECT_EQ(wxInRegion, region.Contains(7, 7));
        // The region still reaches every edge, so its bounding box is the whole 8x8 bitmap.
        EXPECT_EQ(wxRect(0, 0, 8, 8), region.GetBox());
    }
}

}  // namespace

// The four conversion modes: extension tests, filters, filter names, wildcard lists, the
// output-name test and the mode switch.
#include <gtest/gtest.h>

#include "ConvertMode.h"
#include "DomainProduct.h"
#include "FileType.h"
#include "TestSupport.h"
#include "WindowIds.h"

namespace {

// Each test may install a mode, and TearDown installs nullptr afterwards, so no test starts with a
// mode left over from the previous one.
class ModeSwitch : public ::testing::Test {
protected:
    void TearDown() override { ConvertMode::Install(nullptr); }
};

// The expected answers for one mode. The masks are lowercase even where the filter text is
// uppercase, as in the image mode.
struct ModeCase {
    const ConvertModeInfo* mode;
    int modeId;
    const char* filter;
    const char* filterName;
    std::vector<const char*> masks;
};

// Unlike the other filters, this one has no parenthesised pattern list before the '|'. In every
// case the filter name is exactly the text before the '|', so here it is just "Image files".
const char* const kImageFilter =
    "Image files|*.JPG;*.JPEG;*.PNG;*.BMP;*.ICO;*.TIF;*.CUR;*.XBM;*.XPM;*.GIF;*.PNM;*.PCX;"
    "*.PICT;*.ICON;*.ANI;*.IFF;*.TGA";

std::vector<ModeCase> ModeCases()
{
    // CheckMode compares the pointer from ForId with these addresses, so Text(), Word(), Image()
    // and Mobi() must hand back the same object on every call.
    return {
        {&ConvertMode::Text(), MODE_TEXT, "TXT files(*.txt)|*.txt", "TXT files(*.txt)", {"*.txt"}},
        {&ConvertMode::Word(), MODE_WORD, "WORD files(*.docx)|*.docx", "WORD files(*.docx)", {"*.docx"}},
        {&ConvertMode::Image(),
         MODE_IMAGE,
         kImageFilter,
         "Image files",
         {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.ico", "*.tif", "*.cur", "*.xbm", "*.xpm", "*.gif", "*.pnm", "*.pcx",
          "*.pict", "*.icon", "*.ani", "*.iff", "*.tga"}},
        {&ConvertMode::Mobi(),
         MODE_MOBI,
         "MOBI files(*.mobi;*.prc)|*.mobi;*.prc",
         "MOBI files(*.mobi;*.prc)",
         {"*.mobi", "*.prc"}},
    };
}

// Installs the mode, then checks every answer that depends on it. The output extension is ".pdf"
// for all four modes.
void CheckMode(const ModeCase& c)
{
    ConvertMode::Install(c.mode);
    EXPECT_EQ(ConvertMode::GetModeId(), c.modeId);
    EXPECT_EQ(ConvertMode::ForId(c.modeId), c.mode);
    EXPECT_EQ(DomainProduct::GetFileFilter(), c.filter);
    EXPECT_EQ(DomainProduct::GetFilterName(), c.filterName);
    EXPECT_EQ(DomainProduct::GetOutputExt(), ".pdf");
    const wxArrayString masks = DomainProduct::GetFileMasks();
    // ASSERT rather than EXPECT, so a size mismatch stops here before the loop indexes past the
    // shorter list.
    ASSERT_EQ(masks.size(), c.masks.size());
    for (size_t i = 0; i < masks.size(); ++i)
        EXPECT_EQ(masks[i], c.masks[i]) << "mask " << i;
    // A mask's extension is always one the mode accepts, so a scanned file is never refused.
    for (const char* mask : c.masks)
        EXPECT_TRUE(DomainProduct::IsSupportedExt(wxString(mask).AfterLast('.'))) << mask;
}

// The extension is given without its dot, as AfterLast('.') yields it in CheckMode.
struct ExtCase {
    int modeId;
    const char* ext;
    bool accepted;
};

void CheckExt(const ExtCase& c)
{
    // The mode is looked up by id, so this also covers ForId for each of the four ids.
    ConvertMode::Install(ConvertMode::ForId(c.modeId));
    EXPECT_EQ(DomainProduct::IsSupportedExt(c.ext), c.accepted);
}

// `after` is the name as IsValidFileName leaves it, since the call takes the name by reference and
// rewrites it.
struct NameCase {
    const char* input;
    bool valid;
    const char* after;
};

void CheckName(const NameCase& c)
{
    // FromUTF8 keeps non-ASCII names such as "Bücher Übersicht" intact, so the expected
    // "BücherÜbersicht" compares character for character.
    wxString name = wxString::FromUTF8(c.input);
    EXPECT_EQ(FileType::IsValidFileName(name), c.valid);
    EXPECT_EQ(name, wxString::FromUTF8(c.after));
}

}  // namespace

TEST_F(ModeSwitch, EachModeHasItsFilterNameMasksAndOutput)
{
    for (const ModeCase& c : ModeCases()) {
        SCOPED_TRACE(c.modeId);
        CheckMode(c);
    }
}

TEST_F(ModeSwitch, ExtensionTestIsExactAndCaseSensitive)
{
    // Acceptance is an exact, case-sensitive whole-string match. "png;gif" is not split on ';',
    // "tiff" is refused although "tif" is a mask, and "JPG" is refused although the filter lists
    // it.
    const ExtCase cases[] = {
        {MODE_TEXT, "txt", true},   {MODE_TEXT, "TXT", false},      {MODE_TEXT, "tx", false},
        {MODE_TEXT, "", false},     {MODE_WORD, "txt", false},      {MODE_WORD, "TXT", false},
        {MODE_WORD, "docx", true},  {MODE_WORD, "doc", false},      {MODE_IMAGE, "txt", false},
        {MODE_IMAGE, "TXT", false}, {MODE_IMAGE, "tga", true},      {MODE_IMAGE, "jpeg", true},
        {MODE_IMAGE, "pcx", true},  {MODE_IMAGE, "jpe", false},     {MODE_IMAGE, "tiff", false},
        {MODE_IMAGE, "", false},    {MODE_IMAGE, "JPG", false},     {MODE_IMAGE, "png;gif", false},
        {MODE_MOBI, "txt", false},  {MODE_MOBI, "TXT", false},      {MODE_MOBI, "mobi", true},
        {MODE_MOBI, "prc", true},   {MODE_MOBI, "mobi;prc", false}, {MODE_MOBI, "obi", false},
        {MODE_MOBI, "", false},
    };
    for (const ExtCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.modeId) + " '" + c.ext + "'");
        CheckExt(c);
    }
}

// With no mode installed, every query answers empty, zero, false or nullptr rather than failing.
// An id that names no mode, such as 320, also gives nullptr.
TEST_F(ModeSwitch, NothingAnswersBeforeAModeIsInstalled)
{
    ConvertMode::Install(nullptr);
    EXPECT_EQ(ConvertMode::GetModeId(), 0);
    EXPECT_TRUE(DomainProduct::GetFileFilter().empty());
    EXPECT_TRUE(DomainProduct::GetFilterName().empty());
    EXPECT_TRUE(DomainProduct::GetFileMasks().empty());
    EXPECT_FALSE(DomainProduct::IsSupportedExt("txt"));
    EXPECT_TRUE(ConvertMode::MakeRow("/tmp/a.txt").row.empty());
    EXPECT_EQ(ConvertMode::ForId(320), nullptr);
}

TEST_F(ModeSwitch, MakeRowUsesTheCurrentModesRowBuilder)
{
    // A copy of the text mode whose row builder returns an empty FileRowInfo, standing for a mode
    // that turns every file away.
    static const ConvertModeInfo refusing = [] {
        ConvertModeInfo mode = ConvertMode::Text();
        mode.makeRow = [](const wxString&, int64_t) { return FileRowInfo(); };
        return mode;
    }();
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "letter.docx", "x");
    const wxString path = wxString::FromUTF8(dir / "letter.docx");
    ConvertMode::Install(&ConvertMode::Word());
    const AddedFile file = ConvertMode::MakeRow(path);
    EXPECT_TRUE(file.valid);
    // A row has four columns; the name column holds the file name with its extension.
    ASSERT_EQ(file.row.size(), 4u);
    EXPECT_EQ(file.row[FILE_ROW_NAME], "letter.docx");
    // A file the mode refuses is no invalid file: it gets no row and no notice.
    ConvertMode::Install(&refusing);
    EXPECT_TRUE(ConvertMode::MakeRow(path).valid);
    EXPECT_TRUE(ConvertMode::MakeRow(path).row.empty());
}

TEST(FileTypeName, BlanksAreRemovedAndForbiddenCharactersRefused)
{
    // Spaces are removed everywhere, even when the name is refused, as "a:b c" becoming "a:bc"
    // shows. Other blanks are trimmed only at the ends: "ok\t \n" becomes "ok", but the tab inside
    // "tab\there" stays. An empty name, or one that is empty once its spaces are removed, is
    // refused.
    const NameCase cases[] = {
        {"two words", true, "twowords"},
        {"  lead and trail  ", true, "leadandtrail"},
        {"tab\there", true, "tab\there"},
        {"ok\t \n", true, "ok"},
        {"name?", false, "name?"},
        {"   ", false, ""},
        {"", false, ""},
        {"a:b c", false, "a:bc"},
        {"report.final", true, "report.final"},
        {"Bücher Übersicht", true, "BücherÜbersicht"},
        {"back\\slash", false, "back\\slash"},
        {"pi|pe", false, "pi|pe"},
        {"sl/ash", false, "sl/ash"},
        {"st*ar", false, "st*ar"},
        {"<tag>", false, "<tag>"},
        {"quo\"te", false, "quo\"te"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.input + "'");
        CheckName(c);
    }
}

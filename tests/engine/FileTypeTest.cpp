// The four conversion modes: extension tests, filters, filter names, wildcard lists, the
// output-name test and the mode switch.
#include <gtest/gtest.h>

#include "ConvertMode.h"
#include "DomainProduct.h"
#include "FileType.h"

namespace {

class ModeSwitch : public ::testing::Test {
protected:
    void TearDown() override { ConvertMode::Install(nullptr); }
};

struct ModeCase {
    const ConvertModeInfo* mode;
    int modeId;
    const char* filter;
    const char* filterName;
    std::vector<const char*> masks;
};

const char* const kImageFilter =
    "Image files|*.JPG;*.JPEG;*.PNG;*.BMP;*.ICO;*.TIF;*.CUR;*.XBM;*.XPM;*.GIF;*.PNM;*.PCX;"
    "*.PICT;*.ICON;*.ANI;*.IFF;*.TGA";

std::vector<ModeCase> ModeCases()
{
    return {
        {&ConvertMode::Text(), 333, "TXT files(*.txt)|*.txt", "TXT files(*.txt)", {"*.txt"}},
        {&ConvertMode::Word(), 334, "WORD files(*.docx)|*.docx", "WORD files(*.docx)", {"*.docx"}},
        {&ConvertMode::Image(), 335, kImageFilter, "Image files",
         {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.ico", "*.tif", "*.cur", "*.xbm", "*.xpm", "*.gif",
          "*.pnm", "*.pcx", "*.pict", "*.icon", "*.ani", "*.iff", "*.tga"}},
        {&ConvertMode::Mobi(), 337, "MOBI files(*.mobi;*.prc)|*.mobi;*.prc",
         "MOBI files(*.mobi;*.prc)", {"*.mobi", "*.prc"}},
    };
}

void CheckMode(const ModeCase& c)
{
    ConvertMode::Install(c.mode);
    EXPECT_EQ(ConvertMode::GetModeId(), c.modeId);
    EXPECT_EQ(ConvertMode::ForId(c.modeId), c.mode);
    EXPECT_EQ(DomainProduct::GetFileFilter(), c.filter);
    EXPECT_EQ(DomainProduct::GetFilterName(), c.filterName);
    EXPECT_EQ(DomainProduct::GetOutputExt(), ".pdf");
    const wxArrayString masks = DomainProduct::GetFileMasks();
    ASSERT_EQ(masks.size(), c.masks.size());
    for (size_t i = 0; i < masks.size(); ++i)
        EXPECT_EQ(masks[i], c.masks[i]) << "mask " << i;
    // A mask's extension is always one the mode accepts, so a scanned file is never refused.
    for (const char* mask : c.masks)
        EXPECT_TRUE(DomainProduct::IsSupportedExt(wxString(mask).AfterLast('.'))) << mask;
}

struct ExtCase {
    int modeId;
    const char* ext;
    bool accepted;
};

void CheckExt(const ExtCase& c)
{
    ConvertMode::Install(ConvertMode::ForId(c.modeId));
    EXPECT_EQ(DomainProduct::IsSupportedExt(c.ext), c.accepted);
}

struct NameCase {
    const char* input;
    bool valid;
    const char* after;
};

void CheckName(const NameCase& c)
{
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
    const ExtCase cases[] = {
        {333, "txt", true},   {333, "TXT", false}, {333, "tx", false},    {333, "", false},
        {334, "txt", false},  {334, "TXT", false}, {334, "docx", true},   {334, "doc", false},
        {335, "txt", false},  {335, "TXT", false}, {335, "tga", true},    {335, "jpeg", true},
        {335, "pcx", true},   {335, "jpe", false}, {335, "tiff", false},  {335, "", false},
        {335, "JPG", false},  {335, "png;gif", false},
        {337, "txt", false},  {337, "TXT", false}, {337, "mobi", true},   {337, "prc", true},
        {337, "mobi;prc", false}, {337, "obi", false}, {337, "", false},
    };
    for (const ExtCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.modeId) + " '" + c.ext + "'");
        CheckExt(c);
    }
}

TEST_F(ModeSwitch, NothingAnswersBeforeAModeIsInstalled)
{
    ConvertMode::Install(nullptr);
    EXPECT_EQ(ConvertMode::GetModeId(), 0);
    EXPECT_TRUE(DomainProduct::GetFileFilter().empty());
    EXPECT_TRUE(DomainProduct::GetFilterName().empty());
    EXPECT_TRUE(DomainProduct::GetFileMasks().empty());
    EXPECT_FALSE(DomainProduct::IsSupportedExt("txt"));
    EXPECT_TRUE(ConvertMode::MakeRow("/tmp/a.txt").empty());
    EXPECT_EQ(ConvertMode::ForId(320), nullptr);
}

TEST_F(ModeSwitch, MakeRowUsesTheCurrentModesRowBuilder)
{
    static const ConvertModeInfo refusing = [] {
        ConvertModeInfo mode = ConvertMode::Text();
        mode.makeRow = [](const wxString&) { return FileRowInfo(); };
        return mode;
    }();
    ConvertMode::Install(&ConvertMode::Word());
    const FileRowInfo row = ConvertMode::MakeRow("/docs/letter.docx");
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[FILE_ROW_NAME], "letter.docx");
    ConvertMode::Install(&refusing);
    EXPECT_TRUE(ConvertMode::MakeRow("/docs/letter.docx").empty());
}

TEST(FileTypeName, BlanksAreRemovedAndForbiddenCharactersRefused)
{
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

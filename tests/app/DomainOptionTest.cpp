// The option file and the PDF page options in page.xml.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "DomainOption.h"
#include "TestSupport.h"

using namespace testsupport;

namespace {

const char* const kOptionSeven =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<option>\n  <address>\n"
    "    <a>help</a>\n    <b>home</b>\n    <c>support</c>\n    <d>buy</d>\n"
    "    <e>https://x.example/base</e>\n    <f>download</f>\n    <g>register</g>\n"
    "  </address>\n</option>\n";

// The template as the program ships it, byte for byte as it is written back.
std::string ShippedPage()
{
    // Byte-for-byte reference for the round-trip test: a load and save with nothing changed must
    // write exactly these bytes to the user copy.
    return ReadFile(StageDir() + "/page.xml");
}

// Builds a page file with size, margin and document elements inside option inside page. Each
// attribute list is spliced in as raw text, so a test can reorder, drop or misspell attributes.
std::string PageXml(const std::string& size, const std::string& margin, const std::string& document)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page>\n  <option>\n    <size " + size + "/>\n    <margin " +
           margin + "/>\n    <document " + document + "/>\n  </option>\n</page>\n";
}

// Sizes are written with two decimals, the same form the save produces.
const std::string kSize = "width=\"612.00\" height=\"792.00\"";
const std::string kMargin = "up=\"10.00\" down=\"20.00\" left=\"30.00\" right=\"40.00\"";

// Each test gets a fresh folder holding the option file, the shipped template and the user's
// private copy.
class PageFiles : public ::testing::Test {
protected:
    TempDir dir;
    std::string option = dir / "option.cfg";
    std::string templ = dir / "page.xml";
    std::string user = dir / "user-page.xml";

    // Each call builds a new DomainOption from the files as they are now, so a second Load reads
    // back what SavePage wrote.
    std::unique_ptr<DomainOption> Load()
    {
        auto domain = std::make_unique<DomainOption>(wxString::FromUTF8(option), wxString::FromUTF8(templ),
                                                     wxString::FromUTF8(user));
        domain->Load();
        return domain;
    }
};

// Defaults when nothing usable was read: 595 by 842 pages, 40 on every margin, empty author, owner
// and user, and the three flags summing to 3.
void ExpectDefaults(const PageOption& o)
{
    EXPECT_EQ(o.width, 595);
    EXPECT_EQ(o.height, 842);
    EXPECT_EQ(o.up, 40);
    EXPECT_EQ(o.down, 40);
    EXPECT_EQ(o.left, 40);
    EXPECT_EQ(o.right, 40);
    EXPECT_TRUE(o.author.empty() && o.owner.empty() && o.user.empty());
    EXPECT_EQ(o.copy + o.print + o.edit, 3);
}

}  // namespace

// The texts come from the first list's children by position, not by tag name. Four children give
// help and support but no update or download link. Three or fewer count as no list, and every link
// comes back empty.
TEST_F(PageFiles, OptionTextsByPosition)
{
    struct Case {
        const char* name;
        std::string xml;
        const char* help;
        const char* support;
        const char* update;
        const char* download;
    };
    const Case cases[] = {
        {"seven texts", kOptionSeven, "help", "support", "https://x.example/base-update.xml", "download"},
        {"four texts", "<r><l><a>help</a><b/><c>support</c><d/></l></r>", "help", "support", "", ""},
        {"three texts count as missing", "<r><l><a>help</a><b/><c>support</c></l></r>", "", "", "", ""},
        {"no list", "<r/>", "", "", "", ""},
        {"not xml", "help support", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(option, c.xml);
        auto domain = Load();
        EXPECT_EQ(domain->GetHelpUrl(), c.help);
        EXPECT_EQ(domain->GetSupportUrl(), c.support);
        EXPECT_EQ(domain->GetUpdateUrl(), c.update);
        EXPECT_EQ(domain->GetDownloadUrl(), c.download);
    }
}

TEST_F(PageFiles, FirstStartCopiesTemplatePrivately)
{
    WriteFile(option, kOptionSeven);
    // Flags are inverted on reading: copy="1" gives 0 and print="0" gives 1. Any value other than
    // "1", such as edit="yes", also grants the right.
    WriteFile(templ,
              PageXml(kSize, kMargin, "author=\"Ann\" owner=\"o\" user=\"u\" copy=\"1\" print=\"0\" edit=\"yes\""));
    auto domain = Load();
    PageOption o = domain->GetPageOption();
    EXPECT_EQ(o.width, 612);
    EXPECT_EQ(o.height, 792);
    EXPECT_EQ(o.up, 10);
    EXPECT_EQ(o.down, 20);
    EXPECT_EQ(o.left, 30);
    EXPECT_EQ(o.right, 40);
    EXPECT_EQ(o.author, "Ann");
    EXPECT_EQ(o.owner, "o");
    EXPECT_EQ(o.user, "u");
    EXPECT_EQ(o.copy, 0);  // stored inverted: "1" withholds the right
    EXPECT_EQ(o.print, 1);
    EXPECT_EQ(o.edit, 1);

    ASSERT_TRUE(Exists(user));
    struct stat st;
    ASSERT_EQ(stat(user.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the file holds passwords
}

TEST_F(PageFiles, DefaultsWhenFilesAreMissingOrShort)
{
    struct Case {
        const char* name;
        bool writeOption;
        const char* templ;  // null: no template
    };
    const std::string full =
        PageXml(kSize, kMargin, "author=\"\" owner=\"\" user=\"\" copy=\"1\" print=\"1\" edit=\"1\"");
    // No document element, so the page is treated as unread.
    const std::string twoElements = "<page><option><size " + kSize + "/><margin " + kMargin + "/></option></page>";
    // Size lacks height and document lacks most attributes; one missing attribute is enough for
    // defaults.
    const std::string missingAttribute = PageXml("width=\"612.00\"", kMargin, "author=\"\"");
    const Case cases[] = {
        {"no option file: the page is not read", false, full.c_str()},
        {"no template: the user copy is not read", true, nullptr},
        {"two elements", true, twoElements.c_str()},
        {"missing attributes", true, missingAttribute.c_str()},
        {"not xml", true, "width=612"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        if (c.writeOption)
            WriteFile(fresh / "option.cfg", kOptionSeven);
        if (c.templ)
            WriteFile(fresh / "page.xml", c.templ);
        else
            WriteFile(fresh / "user-page.xml", full);  // a user copy alone is not read
        DomainOption domain(wxString::FromUTF8(fresh / "option.cfg"), wxString::FromUTF8(fresh / "page.xml"),
                            wxString::FromUTF8(fresh / "user-page.xml"));
        domain.Load();
        ExpectDefaults(domain.GetPageOption());
    }
}

TEST_F(PageFiles, RoundTripKeepsShippedBytes)
{
    WriteFile(option, kOptionSeven);
    WriteFile(templ, ShippedPage());
    auto domain = Load();
    ExpectDefaults(domain->GetPageOption());
    domain->SetPageOption(domain->GetPageOption());
    ASSERT_TRUE(domain->SavePage());
    EXPECT_EQ(ReadFile(user), ShippedPage());
}

// Memory keeps 595.5, the file gets "595.50", and the next load truncates it to 595. Flags are
// inverted on write: copy 0 becomes "1", print 1 becomes "0", edit 0 becomes "1". The ampersand
// and angle brackets in the author survive the round trip.
TEST_F(PageFiles, WritesSizesWithTwoDecimalsAndFlagsInverted)
{
    WriteFile(option, kOptionSeven);
    WriteFile(templ, ShippedPage());
    auto domain = Load();
    PageOption o = domain->GetPageOption();
    o.width = 595.5f;
    o.author = wxString::FromUTF8("Zoë & <Co>");
    o.owner = "secret";
    o.copy = 0;
    o.edit = 0;
    domain->SetPageOption(o);
    EXPECT_EQ(domain->GetPageOption().width, 595.5f);  // memory keeps the fraction
    ASSERT_TRUE(domain->SavePage());

    const std::string saved = ReadFile(user);
    EXPECT_NE(saved.find("width=\"595.50\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("copy=\"1\" print=\"0\" edit=\"1\""), std::string::npos) << saved;

    PageOption again = Load()->GetPageOption();
    EXPECT_EQ(again.width, 595);  // read back as a whole number
    EXPECT_EQ(again.author, wxString::FromUTF8("Zoë & <Co>"));
    EXPECT_EQ(again.owner, "secret");
    EXPECT_EQ(again.copy, 0);
    EXPECT_EQ(again.print, 1);
    EXPECT_EQ(again.edit, 0);
}

// Values are matched by attribute name, not position. Width is read as 595 though listed second,
// and after the save only width and right change while left and up keep 2 and 4.
TEST_F(PageFiles, ReorderedAttributesAreWrittenByName)
{
    WriteFile(option, kOptionSeven);
    WriteFile(templ,
              PageXml("height=\"842.00\" width=\"595.00\"", "right=\"1.00\" left=\"2.00\" down=\"3.00\" up=\"4.00\"",
                      "edit=\"0\" print=\"0\" copy=\"0\" user=\"\" owner=\"\" author=\"\""));
    auto domain = Load();
    PageOption o = domain->GetPageOption();
    EXPECT_EQ(o.width, 595);
    EXPECT_EQ(o.up, 4);
    o.width = 300;
    o.right = 9;
    domain->SetPageOption(o);
    ASSERT_TRUE(domain->SavePage());
    PageOption again = Load()->GetPageOption();
    EXPECT_EQ(again.width, 300);
    EXPECT_EQ(again.height, 842);
    EXPECT_EQ(again.right, 9);
    EXPECT_EQ(again.left, 2);
    EXPECT_EQ(again.up, 4);
}

// Only a size element makes the page count as unread. Saving then writes a complete file rather
// than patching the short one, so the reload sees height 700, print 0, and width back at 595.
TEST_F(PageFiles, StoringOptionsAfterAShortFileWritesAFreshOne)
{
    WriteFile(option, kOptionSeven);
    WriteFile(templ, "<page><option><size width=\"1\" height=\"2\"/></option></page>");
    auto domain = Load();
    ExpectDefaults(domain->GetPageOption());
    PageOption o;
    o.height = 700;
    o.print = 0;
    domain->SetPageOption(o);
    ASSERT_TRUE(domain->SavePage());
    PageOption again = Load()->GetPageOption();
    EXPECT_EQ(again.height, 700);
    EXPECT_EQ(again.print, 0);
    EXPECT_EQ(again.width, 595);
}

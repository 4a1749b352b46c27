// The "Preference" dialog on a virtual screen: what it shows from page.xml, what OK stores
// there, Reset, the permission boxes and the refusals. The dialog is answered through
// wxTEST_DIALOG, acting on its controls as a person would before it closes.
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xml/xml.h>

#include "AppGlobals.h"
#include "DomainOption.h"
#include "DialogTestSupport.h"
#include "GaOptionDialog.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "WindowIds.h"

namespace {

// The options dialog, acted on and then answered with OK.
WithDialog<GaOptionDialog> WithOptionDialog(std::function<void(GaOptionDialog*)> act)
{
    return WithDialog<GaOptionDialog>(std::move(act), wxID_OK);
}

// Finds a control by its window name, not its id. If the name is missing or the control is of
// another type, the failure is recorded and null is returned; the test does not stop here.
wxSpinCtrl* Spin(wxWindow* dialog, const char* name)
{
    auto* spin = dynamic_cast<wxSpinCtrl*>(dialog->FindWindow(name));
    EXPECT_NE(nullptr, spin) << name;
    return spin;
}

wxTextCtrl* Text(wxWindow* dialog, const char* name)
{
    auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(name));
    EXPECT_NE(nullptr, text) << name;
    return text;
}

wxCheckBox* Box(wxWindow* dialog, const char* name)
{
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(name));
    EXPECT_NE(nullptr, box) << name;
    return box;
}

// Builds page.xml text from three raw attribute strings. The layout is root, then option, then the
// size, margin and document elements, which is the shape StoredAttributes walks.
std::string PageXml(const char* size, const char* margin, const char* document)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page>\n  <option>\n    <size ") + size +
           "/>\n    <margin " + margin + "/>\n    <document " + document + "/>\n  </option>\n</page>\n";
}

// The sizes have fractions (612.70, 44.90) so tests can see the dialog cut them. Permissions are
// mixed: copy 1, print 0, edit "yes". The first display case expects the edit box unchecked, just
// as for copy="1".
const std::string kOddPage =
    PageXml("width=\"612.70\" height=\"792.00\"", "up=\"10.00\" down=\"20.00\" left=\"30.00\" right=\"44.90\"",
            "author=\"Ann\" owner=\"own\" user=\"use\" copy=\"1\" print=\"0\" edit=\"yes\"");

// Each test starts with kOddPage loaded and published through the global TheDomainOption. TearDown
// clears the global before destroying the object, so the global never points at a freed option
// between tests.
class OptionDialogTest : public ::testing::Test {
protected:
    void SetUp() override { UsePage(kOddPage); }
    void TearDown() override
    {
        TheDomainOption = nullptr;
        m_options.reset();
    }

    // A fresh program start whose user page.xml holds `xml`.
    void UsePage(const std::string& xml)
    {
        // The global is cleared first so that nothing reaches the old DomainOption while it is
        // replaced. The template and the user page both get the same text, and option.cfg comes
        // from the stage directory.
        TheDomainOption = nullptr;
        m_options.reset();
        testsupport::WriteFile(m_dir / "template.xml", xml);
        testsupport::WriteFile(m_dir / "page.xml", xml);
        m_options = std::make_unique<DomainOption>(wxString::FromUTF8(testsupport::StageDir() + "/option.cfg"),
                                                   wxString::FromUTF8(m_dir / "template.xml"),
                                                   wxString::FromUTF8(m_dir / "page.xml"));
        m_options->Load();
        // Published only after Load, so the dialog never sees options that are half loaded.
        TheDomainOption = m_options.get();
    }

    // The attributes of the user page.xml as the file holds them now.
    std::map<std::string, std::string> StoredAttributes() const
    {
        // Reads the file back from disk and flattens the attributes of every child of the option
        // element into one map. The names differ across size, margin and document, so no key is
        // overwritten. If the file fails to load, the map is empty and every comparison against it
        // fails.
        std::map<std::string, std::string> values;
        wxXmlDocument doc;
        if (!doc.Load(wxString::FromUTF8(m_dir / "page.xml")))
            return values;
        for (wxXmlNode* e = doc.GetRoot()->GetChildren()->GetChildren(); e; e = e->GetNext())
            for (wxXmlAttribute* a = e->GetAttributes(); a; a = a->GetNext())
                values[a->GetName().utf8_string()] = a->GetValue().utf8_string();
        return values;
    }

    testsupport::TempHome m_home;
    testsupport::TempDir m_dir;
    std::unique_ptr<DomainOption> m_options;
};

}  // namespace

// Spins show whole points: 44.90 appears as 44, cut rather than rounded. A permission box is
// checked only where the stored value is 0. The boxes are enabled only when an owner password is
// stored.
TEST_F(OptionDialogTest, ShowsTheStoredOptionsWithPermissionsInverted)
{
    struct Case {
        const char* name;
        std::string xml;
        int numbers[6];
        bool checked[3];
        bool enabled;
    };
    const Case cases[] = {
        {"fractions cut, copy withheld", kOddPage, {612, 792, 10, 20, 30, 44}, {true, false, false}, true},
        {"no owner password: boxes shown but disabled",
         PageXml("width=\"595.00\" height=\"842.00\"", "up=\"40.00\" down=\"40.00\" left=\"40.00\" right=\"40.00\"",
                 "author=\"\" owner=\"\" user=\"\" copy=\"0\" print=\"1\" edit=\"1\""),
         {595, 842, 40, 40, 40, 40},
         {false, true, true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePage(c.xml);
        // ShowOptionDialog runs the modal dialog. wxTEST_DIALOG hands it to the expectation, which
        // acts on the controls and then ends the dialog with OK.
        wxTEST_DIALOG(ShowOptionDialog(nullptr), WithOptionDialog([&](GaOptionDialog* dialog) {
                          EXPECT_EQ("Preference", dialog->GetTitle());
                          const char* const spins[] = {"width", "height", "top", "bottom", "left", "right"};
                          for (int i = 0; i < 6; ++i)
                              EXPECT_EQ(c.numbers[i], Spin(dialog, spins[i])->GetValue()) << spins[i];
                          const char* const boxes[] = {"copy", "print", "edit"};
                          for (int i = 0; i < 3; ++i) {
                              EXPECT_EQ(c.checked[i], Box(dialog, boxes[i])->GetValue()) << boxes[i];
                              EXPECT_EQ(c.enabled, Box(dialog, boxes[i])->IsEnabled()) << boxes[i];
                          }
                          EXPECT_TRUE(Text(dialog, "owner")->HasFlag(wxTE_PASSWORD));
                          EXPECT_TRUE(Text(dialog, "user")->HasFlag(wxTE_PASSWORD));
                      }));
    }
}

// Untouched fields are stored from what the controls show, so the right margin of 44.90 comes back
// as "44.00". The stored file and GetPageOption are checked separately because the test expects
// different numbers for copy and edit in the two places.
TEST_F(OptionDialogTest, OkStoresWhatTheFieldsHoldInPageXml)
{
    wxTEST_DIALOG(ShowOptionDialog(nullptr), WithOptionDialog([&](GaOptionDialog* dialog) {
                      Spin(dialog, "width")->SetValue(700);
                      Spin(dialog, "bottom")->SetValue(55);
                      // FromUTF8 keeps the non-ASCII letter intact on its way to the stored UTF-8
                      // attribute.
                      Text(dialog, "author")->SetValue(wxString::FromUTF8("Zoë"));
                      Text(dialog, "user")->SetValue("reader");
                      Box(dialog, "copy")->SetValue(false);
                      Box(dialog, "edit")->SetValue(true);
                      Press(dialog, ID_OPTION_OK);
                  }));
    const std::map<std::string, std::string> expected = {
        {"width", "700.00"}, {"height", "792.00"}, {"up", "10.00"},   {"down", "55.00"},
        {"left", "30.00"},   {"right", "44.00"},   {"author", "Zoë"}, {"owner", "own"},
        {"user", "reader"},  {"copy", "0"},        {"print", "0"},    {"edit", "1"},
    };
    EXPECT_EQ(expected, StoredAttributes());
    const PageOption now = TheDomainOption->GetPageOption();
    EXPECT_EQ(700.f, now.width);
    EXPECT_EQ(1, now.copy);
    EXPECT_EQ(0, now.edit);
}

// Reset clears the owner password at once, so the copy box is already disabled before OK is
// pressed.
TEST_F(OptionDialogTest, ResetThenOkStoresA4WithEveryPermission)
{
    wxTEST_DIALOG(ShowOptionDialog(nullptr), WithOptionDialog([&](GaOptionDialog* dialog) {
                      Press(dialog, ID_OPTION_RESET);
                      EXPECT_FALSE(Box(dialog, "copy")->IsEnabled());
                      Press(dialog, ID_OPTION_OK);
                  }));
    const std::map<std::string, std::string> expected = {
        {"width", "595.00"}, {"height", "841.00"}, {"up", "40.00"}, {"down", "40.00"},
        {"left", "40.00"},   {"right", "40.00"},   {"author", ""},  {"owner", ""},
        {"user", ""},        {"copy", "0"},        {"print", "0"},  {"edit", "0"},
    };
    EXPECT_EQ(expected, StoredAttributes());
}

// The user password is set before the owner password in each step, so the box state is read after
// the owner change. Owners "own", "x" and " " enable the boxes, and an empty owner disables them
// whatever the user password holds. Cancel then leaves page.xml byte for byte as kOddPage.
TEST_F(OptionDialogTest, PermissionBoxesFollowTheOwnerPassword)
{
    wxTEST_DIALOG(ShowOptionDialog(nullptr), WithOptionDialog([&](GaOptionDialog* dialog) {
                      struct Step {
                          const char* owner;
                          const char* user;
                          bool enabled;
                      };
                      const Step steps[] = {
                          {"own", "", true}, {"", "", false}, {"", "use", false}, {"x", "use", true}, {" ", "", true},
                      };
                      for (const Step& s : steps) {
                          SCOPED_TRACE(std::string("owner '") + s.owner + "' user '" + s.user + "'");
                          Text(dialog, "user")->SetValue(s.user);
                          Text(dialog, "owner")->SetValue(s.owner);
                          for (const char* box : {"copy", "print", "edit"})
                              EXPECT_EQ(s.enabled, Box(dialog, box)->IsEnabled()) << box;
                      }
                      Press(dialog, ID_OPTION_CANCEL);
                  }));
    EXPECT_EQ(kOddPage, testsupport::ReadFile(m_dir / "page.xml"));
}

// The stored page is 612 wide and 792 high as the spins show it. Top 700 with bottom 100 gives
// 800, over 792. Bottom 92 gives exactly 792, which leaves no room. Bottom 91 gives 791, which
// passes. Then left 300 with right 312 gives exactly 612. Right 311 passes. Owner "use" matches
// the user password. An empty owner with user "use" is refused. "boss" is accepted. Each refused
// OK shows one message, answered in the order listed, keeps the dialog open and leaves the file
// untouched.
TEST_F(OptionDialogTest, ARefusedOkStoresNothingAndTheDialogGoesOn)
{
    const wxString caption = "Brivexa Folionix";
    wxTEST_DIALOG(ShowOptionDialog(nullptr), WithOptionDialog([&](GaOptionDialog* dialog) {
                      Spin(dialog, "top")->SetValue(700);
                      Spin(dialog, "bottom")->SetValue(100);
                      Press(dialog, ID_OPTION_OK);
                      EXPECT_EQ(kOddPage, testsupport::ReadFile(m_dir / "page.xml"));
                      // Margins that fill the page leave text no room either.
                      Spin(dialog, "bottom")->SetValue(92);
                      Press(dialog, ID_OPTION_OK);
                      EXPECT_EQ(kOddPage, testsupport::ReadFile(m_dir / "page.xml"));
                      Spin(dialog, "bottom")->SetValue(91);
                      Spin(dialog, "left")->SetValue(300);
                      Spin(dialog, "right")->SetValue(312);
                      Press(dialog, ID_OPTION_OK);
                      EXPECT_EQ(kOddPage, testsupport::ReadFile(m_dir / "page.xml"));
                      Spin(dialog, "right")->SetValue(311);
                      Text(dialog, "owner")->SetValue("use");
                      Press(dialog, ID_OPTION_OK);
                      EXPECT_EQ(kOddPage, testsupport::ReadFile(m_dir / "page.xml"));
                      Text(dialog, "owner")->SetValue("");
                      Press(dialog, ID_OPTION_OK);
                      EXPECT_EQ(kOddPage, testsupport::ReadFile(m_dir / "page.xml"));
                      Text(dialog, "owner")->SetValue("boss");
                      Press(dialog, ID_OPTION_OK);
                  }),
                  ExpectMessage("Top value add Bottom value can not bigger than 792.", wxID_OK, caption),
                  ExpectMessage("Top value add Bottom value must be smaller than 792.", wxID_OK, caption),
                  ExpectMessage("Left value add Right value must be smaller than 612.", wxID_OK, caption),
                  ExpectMessage("Tip: User password must not be the same as owner password.", wxID_OK, caption),
                  ExpectMessage("Tip: if you set user password, you must also set owner password.", wxID_OK, caption));
    // A point of room each way is room.
    const std::map<std::string, std::string> stored = StoredAttributes();
    EXPECT_EQ("700.00", stored.at("up"));
    EXPECT_EQ("91.00", stored.at("down"));
    EXPECT_EQ("300.00", stored.at("left"));
    EXPECT_EQ("311.00", stored.at("right"));
    EXPECT_EQ("boss", stored.at("owner"));
}

// The user page lies in a folder that does not exist, so saving fails. The dialog then shows the
// message, the new author still holds in memory, and no file or folder is created.
TEST_F(OptionDialogTest, OptionsThatCannotBeSavedHoldForThisRunAndTheUserIsTold)
{
    m_options = std::make_unique<DomainOption>(wxString::FromUTF8(testsupport::StageDir() + "/option.cfg"),
                                               wxString::FromUTF8(m_dir / "template.xml"),
                                               wxString::FromUTF8(m_dir / "no-such-folder/page.xml"));
    m_options->Load();
    TheDomainOption = m_options.get();
    wxTEST_DIALOG(ShowOptionDialog(nullptr), WithOptionDialog([&](GaOptionDialog* dialog) {
                      Text(dialog, "author")->SetValue("Ann");
                      Press(dialog, ID_OPTION_OK);
                  }),
                  ExpectMessage("The PDF options could not be saved; they hold until the program ends."));
    EXPECT_EQ("Ann", TheDomainOption->GetPageOption().author);
    EXPECT_FALSE(testsupport::Exists(m_dir / "no-such-folder/page.xml"));
}

// Shown for real and typed into, the dialog must not make GTK complain: a spin control
// narrower than GTK's entry and buttons need fills stderr with critical warnings.
TEST_F(OptionDialogTest, OpensAndTakesKeysWithoutAWordOnStderr)
{
    // Stderr is captured across the whole block, including the dialog's destruction at the closing
    // brace, so warnings raised during teardown also fail the test.
    testing::internal::CaptureStderr();
    {
        // Created and shown without a modal loop, so the simulated keys pass through the normal
        // event loop while the test keeps control.
        GaOptionDialog dialog;
        ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, "Preference"));
        EXPECT_TRUE(testsupport::ShowAndWait(&dialog));
        wxUIActionSimulator sim;
        // The stored page is 612 wide with a bottom margin of 20.
        const struct {
            const char* name;
            int key;
            const char* text;
            int expected;
        } typed[] = {{"width", WXK_UP, "", 613}, {"bottom", WXK_DOWN, "", 19}, {"left", WXK_NONE, "77", 77}};
        for (const auto& t : typed) {
            SCOPED_TRACE(t.name);
            wxSpinCtrl* spin = Spin(&dialog, t.name);
            spin->SetFocus();
            // Keys go to whichever window has the focus, so each spin must hold the focus before
            // anything is sent.
            EXPECT_TRUE(testsupport::PumpUntil([spin] { return spin->HasFocus(); }));
            if (t.key != WXK_NONE) {
                sim.Char(t.key);
            } else {
                // Selects all of the spin's text so that the typed digits replace the old value
                // instead of joining it.
                spin->SetSelection(-1, -1);
                sim.Text(t.text);
            }
            EXPECT_TRUE(testsupport::PumpUntil([&] { return spin->GetValue() == t.expected; }));
        }
        Text(&dialog, "author")->SetFocus();
        sim.Text("Ann");
        EXPECT_TRUE(testsupport::PumpUntil([&] { return Text(&dialog, "author")->GetValue() == "Ann"; }));
        // Hidden and settled inside the block, so any warnings from those late events land in the
        // captured stderr.
        dialog.Hide();
        testsupport::Settle();
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

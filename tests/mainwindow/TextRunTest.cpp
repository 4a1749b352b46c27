// Text files to PDF through the main window as a person does it: files dropped on the list,
// Start pressed, the questions answered; the PDFs are read back with pdftotext.
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "AppGlobals.h"
#include "DomainOption.h"
#include "GaOptionDialog.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NyMenuBar.h"
#include "OptionChecks.h"
#include "PdfTools.h"
#include "OutputWindow.h"
#include "SelectWindowEPUB.h"
#include "WindowIds.h"

#include <cstdio>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

using namespace mainwindowtest;

namespace {

// Fixture for the runs below: the base class does the window and run plumbing, and this adds a
// check on the mode and a helper for a one-file run.
class TextRunTest : public RunThroughWindowTest {
protected:
    void SetUp() override
    {
        RunThroughWindowTest::SetUp();
        // Every test here drops .txt files and expects text conversion, so a fixture that came up
        // in another mode stops at once instead of failing later for an unclear reason.
        ASSERT_EQ(MODE_TEXT, ConvertMode::GetModeId());
    }

    // a.txt dropped on the list and converted on its own, to a.pdf; answers the page
    // options as they were, for the test to put back.
    PageOption OneFileOnItsOwn()
    {
        Drop({MakeFile("a.txt", "alpha line\n")});
        // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
        // returning void; the null check keeps a missing panel from crashing the test.
        auto* output = dynamic_cast<OutputWindow*>(Panel(ID_OUTPUT_PANEL));
        EXPECT_NE(nullptr, output);
        if (output)
            output->SetMerge(false);
        // The copy returned is what each caller hands back to SetPageOption at the end, since the
        // tests change the global page options and later tests would otherwise inherit them.
        return TheDomainOption->GetPageOption();
    }
};

TEST_F(TextRunTest, DroppedFilesMergeIntoOnePdf)
{
    const std::string a = MakeFile("a.txt", "alpha line\n");
    const std::string b = MakeFile("b.txt", "bravo line\n");
    const std::string c = MakeFile("c.txt", "charlie line\n");
    Drop({a, b, c});
    ASSERT_EQ(3, List()->GetRowCount());
    // Merging is expected to be on by default, which is why the run below asks for a name instead
    // of writing one PDF per file.
    ASSERT_TRUE(MergeFlag.load());

    // Only text-entry dialogs get the name typed in; any other dialog is left as it comes. The
    // handler is removed right after the run so it cannot touch later dialogs.
    m_dialogs.OnShow([](wxDialog* dialog) {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog))
            entry->SetValue("together");
    });
    PressStartAndWait();
    m_dialogs.OnShow(nullptr);

    const std::string text = testsupport::PdfText(m_dir / "together.pdf");
    // Comparing the offsets checks the merge kept list order a, b, c; the ASSERTs come first
    // because npos is larger than any found offset and would make the order checks meaningless.
    const size_t alpha = text.find("alpha line");
    const size_t bravo = text.find("bravo line");
    const size_t charlie = text.find("charlie line");
    ASSERT_NE(std::string::npos, alpha) << text;
    ASSERT_NE(std::string::npos, bravo) << text;
    ASSERT_NE(std::string::npos, charlie) << text;
    EXPECT_LT(alpha, bravo);
    EXPECT_LT(bravo, charlie);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(ShowsDone(row)) << row;
    const std::string log = NewLog();
    EXPECT_EQ(1, Count(log, "Output Dir  [" + m_dir.path() + "] [0]")) << log;
    EXPECT_EQ(3, Count(log, "Converting [")) << log;
    // At least one Finished line rather than exactly one, while each of the three files must be
    // logged as Converting.
    EXPECT_LE(1, Count(log, "Finished [] [0]")) << log;
    EXPECT_EQ(0, Count(log, "Fail [")) << log;
}

TEST_F(TextRunTest, OnePdfEachAndAnExistingOneKeptOnNo)
{
    const std::string a = MakeFile("a.txt", "alpha line\n");
    const std::string b = MakeFile("b.txt", "bravo line\n");
    // A placeholder that is not a PDF sits where b.pdf will go, so the run must ask about
    // replacing it; its text is read back at the end to prove that No left it alone.
    testsupport::WriteFile(m_dir / "b.pdf", "old file");
    Drop({a, b});
    auto* output = dynamic_cast<OutputWindow*>(Panel(ID_OUTPUT_PANEL));
    ASSERT_NE(nullptr, output);
    output->SetMerge(false);

    // Every dialog is answered No; only one is expected, because a.pdf does not exist before the
    // run.
    m_dialogs.Answer(wxID_NO);
    PressStartAndWait();

    ASSERT_EQ(1u, m_dialogs.Shown().size());
    EXPECT_EQ(" This file or directory " + m_dir / "b.pdf" + " already exists.\n Are you sure you want to replace it? ",
              m_dialogs.Shown()[0]);
    EXPECT_NE(std::string::npos, testsupport::PdfText(m_dir / "a.pdf").find("alpha line"));
    EXPECT_EQ("old file", testsupport::ReadFile(m_dir / "b.pdf"));
    EXPECT_TRUE(ShowsDone(0));
    // Row 1 is not marked done, since its output was declined.
    EXPECT_FALSE(ShowsDone(1));
    const std::string log = NewLog();
    EXPECT_EQ(2, Count(log, "Converting [")) << log;
    // Both files are logged as Converting, but only a.pdf reaches Finished.
    EXPECT_EQ(1, Count(log, "Finished [] [0]")) << log;
}

// The qpdf lines that say whether text may be copied out, and with which password it opened.
std::string CopyLines(const std::string& pdf, const std::string& password)
{
    // Keeps only the lines of qpdf's --show-encryption report that contain "extract" or
    // "password", one per line with its newline kept, so a failing check prints just those lines.
    std::string lines;
    std::istringstream report(testsupport::Qpdf("--show-encryption --password=" + password, pdf));
    for (std::string line; std::getline(report, line);)
        if (line.find("extract") != std::string::npos || line.find("password") != std::string::npos)
            lines += line + "\n";
    return lines;
}

TEST_F(TextRunTest, PasswordAndNoCopySetInPreferenceReachTheNextRun)
{
    const PageOption before = OneFileOnItsOwn();

    // The user types the passwords, withholds copying and presses Ok.
    m_dialogs.OnShow([](wxDialog* dialog) {
        if (!dynamic_cast<GaOptionDialog*>(dialog))
            return;
        dynamic_cast<wxTextCtrl*>(dialog->FindWindow("owner"))->SetValue("boss");
        dynamic_cast<wxTextCtrl*>(dialog->FindWindow("user"))->SetValue("reader");
        dynamic_cast<wxCheckBox*>(dialog->FindWindow("copy"))->SetValue(true);
        wxWindow* ok = dialog->FindWindow(ID_OPTION_OK);
        wxCommandEvent click(wxEVT_BUTTON, ID_OPTION_OK);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
    });
    wxWindow* bar = Panel(ID_MENU_BAR);
    ASSERT_NE(nullptr, bar);
    // The Preference item is reached by sending the menu event to the bar's handler, as a menu
    // selection would.
    wxCommandEvent choose(wxEVT_MENU, ID_ITEM_PREFERENCE);
    choose.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(choose);
    m_dialogs.OnShow(nullptr);
    // Exactly one dialog, the option dialog, shows that Ok closed it without any further question.
    ASSERT_EQ(std::vector<std::string>{"GaOptionDialog"}, m_dialogs.Shown());

    PressStartAndWait();
    TheDomainOption->SetPageOption(before);

    const std::string pdf = m_dir / "a.pdf";
    int status = 0;
    // Opening with an empty password must fail (a non-zero status), because the file now needs the
    // user password.
    testsupport::PdfText(pdf, std::string(), &status);
    EXPECT_NE(0, status) << "opens without the user password";
    const std::string lines = CopyLines(pdf, "reader");
    EXPECT_NE(std::string::npos, lines.find("User password = reader")) << lines;
    EXPECT_NE(std::string::npos, lines.find("extract for any purpose: not allowed")) << lines;
    EXPECT_NE(std::string::npos,
              testsupport::PdfText(pdf, testsupport::UserPasswordOption("reader")).find("alpha line"));
}

// Passwords stored before the rule held (an old or hand-made page.xml): a run that would
// lock the owner out stops before it starts, with the words of Preference; good ones reach
// the PDF in the encoding a reader uses for what its user types.
TEST_F(TextRunTest, StoredPasswordsAreCheckedWhenTheRunStarts)
{
    // Each case either names the bytes that must open the PDF as owner and as user, or leaves them
    // empty when Start must be refused.
    const PageOption before = OneFileOnItsOwn();
    const std::string x32(32, 'x');
    struct Case {
        const char* name;
        std::string owner, user;
        std::string ownerBytes, userBytes;  // empty: the run is refused
    };
    const Case cases[] = {
        {"CP1252 letters", "\xC5\x92uvre \xC3\xBC\xE2\x82\xAC", "Zo\xC3\xAB\xE2\x80\xA6", "\x96uvre \xFC\xA0",
         "Zo\xEB\x83"},
        {"forty characters", "owner-" + std::string(34, 'k'), "user-" + std::string(35, 'k'),
         "owner-" + std::string(34, 'k'), "user-" + std::string(35, 'k')},
        {"Cyrillic", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", "reader", "", ""},
        {"alike in their first 32 bytes", x32 + "boss", x32 + "reader", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case so a refused case's Exists check cannot see the previous case's
        // output.
        std::remove((m_dir / "a.pdf").c_str());
        PageOption option = before;
        option.owner = wxString::FromUTF8(c.owner);
        option.user = wxString::FromUTF8(c.user);
        TheDomainOption->SetPageOption(option);
        // Cleared so Shown holds only this case's dialogs, and the log length is taken so substr
        // below looks only at this case's lines.
        m_dialogs.Clear();
        const size_t logBefore = NewLog().size();
        if (c.ownerBytes.empty()) {
            // Click rather than PressStartAndWait because no run should start; Settle lets the
            // refusal dialog show and be recorded.
            Click(Panel(ID_START_BUTTON));
            testsupport::Settle();
            EXPECT_FALSE(CheckPasswords(option).empty());
            // The only dialog shown carries exactly the text CheckPasswords returns for the same
            // option, checked just above to be non-empty.
            EXPECT_EQ(std::vector<std::string>{CheckPasswords(option).utf8_string()}, m_dialogs.Shown());
            EXPECT_NE(RUN_RUNNING, RunState.load());
            EXPECT_FALSE(List()->IsBusy());
            EXPECT_FALSE(testsupport::Exists(m_dir / "a.pdf"));
            EXPECT_EQ(0, Count(NewLog().substr(logBefore), "Converting ["));
            continue;
        }
        PressStartAndWait();
        EXPECT_TRUE(m_dialogs.Shown().empty());
        // PasswordOpensAs reports the level each byte string opens the file at: the owner bytes
        // must give "owner" and the user bytes "user".
        EXPECT_EQ("owner", testsupport::PasswordOpensAs(m_dir / "a.pdf", c.ownerBytes));
        EXPECT_EQ("user", testsupport::PasswordOpensAs(m_dir / "a.pdf", c.userBytes));
    }
    // Restores the options saved before the loop, so later tests start from the page options they
    // had.
    TheDomainOption->SetPageOption(before);
}

}  // namespace

// The PDF-to-ePub mode dialog on a virtual screen: its texts and controls without overlap
// at any font size, the read-only mode choice, the "do not show again" box, and OK.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#include "NyDialog.h"
#include "ScreenCapture.h"
#include "TestSupport.h"
#include "UiScript.h"
#include "WindowIds.h"

using namespace testsupport;

namespace {

// Window id of the dialogs made here; a second dialog in the same test uses the next id.
constexpr int kDialogId = 7002;

// Filled on the first call and then returned by reference, so every dialog gets the same two modes
// in this order.
const wxArrayString& Modes()
{
    static wxArrayString modes;
    if (modes.empty()) {
        modes.Add("Text Mode");
        modes.Add("Image Mode");
    }
    return modes;
}

// Every control of the dialog's panel, in creation order.
std::vector<wxWindow*> Controls(wxDialog& dialog)
{
    std::vector<wxWindow*> controls;
    // The dialog's first child is taken as its panel, and only that panel's direct children are
    // listed.
    for (wxWindow* child : dialog.GetChildren().front()->GetChildren())
        controls.push_back(child);
    return controls;
}

// Checks the places the dialog promises: every text and control inside the dialog, none
// over another, the mode texts in their order, OK at 362 or right of the box.
void CheckLayout(NyDialog& dialog)
{
    const std::vector<wxWindow*> controls = Controls(dialog);
    const wxRect client(dialog.GetClientSize());
    // Each pair of controls is compared once, i against every later j.
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i]->GetLabel().utf8_string());
        EXPECT_TRUE(client.Contains(controls[i]->GetRect()));
        // A text is at least as wide as its words.
        if (dynamic_cast<wxStaticText*>(controls[i])) {
            EXPECT_GE(controls[i]->GetSize().x, controls[i]->GetTextExtent(controls[i]->GetLabel()).x);
        }
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->GetRect().Intersects(controls[j]->GetRect())) << controls[j]->GetLabel();
    }
    // The question is the first control created.
    wxWindow* question = controls[0];
    wxWindow* combo = dialog.FindWindow(ID_EPUB_MODE);
    wxWindow* box = dialog.FindWindow(ID_EPUB_DONT_SHOW);
    wxWindow* ok = dialog.FindWindow(ID_EPUB_OK);
    // The question stands at (10, 20), and the combo must start past its right edge.
    EXPECT_EQ(wxPoint(10, 20), question->GetPosition());
    EXPECT_GT(combo->GetPosition().x, question->GetRect().GetRight());
    // OK starts at x 362 or further, and further still when the box reaches past that point.
    EXPECT_GE(ok->GetPosition().x, 362);
    EXPECT_GT(ok->GetPosition().x, box->GetRect().GetRight());
    // Together with the next check this makes OK and the box overlap vertically, so the two stand
    // on one row.
    EXPECT_LT(ok->GetPosition().y, box->GetRect().GetBottom());
    EXPECT_GT(ok->GetRect().GetBottom(), box->GetPosition().y);
}

TEST(EpubModeDialog, OpensWithItsTextsAndControls)
{
    // Opened with Image Mode, which GetMode must then report.
    NyDialog dialog(nullptr, kDialogId, Modes(), "Image Mode", "PDF to ePub");
    std::vector<std::string> labels;
    for (wxWindow* control : Controls(dialog))
        if (dynamic_cast<wxStaticText*>(control))
            labels.push_back(control->GetLabel().utf8_string());
    // The static texts in creation order, with their exact spelling and punctuation.
    EXPECT_EQ((std::vector<std::string>{"To convert PDF to ePub,please select conversion mode: ", "Text Mode:",
                                        "All contents of PDF will be converted except for images in PDF.",
                                        "Besides, you can copy contents of output ePub files.",
                                        "Image Mode:", "Convert PDF to ePub without any changes, but the output",
                                        "ePub files' contents can't be copied."}),
              labels);
    auto* combo = dynamic_cast<wxComboBox*>(dialog.FindWindow(ID_EPUB_MODE));
    ASSERT_NE(nullptr, combo);
    // Read-only, so only the two offered modes can be chosen.
    EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
    EXPECT_EQ(2u, combo->GetCount());
    EXPECT_EQ("Image Mode", dialog.GetMode());
    EXPECT_EQ("Do not show this message again", dialog.FindWindow(ID_EPUB_DONT_SHOW)->GetLabel());
    EXPECT_EQ("OK", dialog.FindWindow(ID_EPUB_OK)->GetLabel());
    EXPECT_FALSE(dialog.IsDontShowAgain());
    // The mode texts are bold, the question is not.
    EXPECT_EQ(wxFONTWEIGHT_NORMAL, Controls(dialog)[0]->GetFont().GetWeight());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, Controls(dialog)[2]->GetFont().GetWeight());
    CheckLayout(dialog);
}

TEST(EpubModeDialog, AnInitialTextNotOfferedSelectsTheFirstMode)
{
    // Comic Mode is not in the list, so the first mode is taken; with no modes at all GetMode
    // answers an empty string.
    NyDialog dialog(nullptr, kDialogId, Modes(), "Comic Mode", "PDF to ePub");
    EXPECT_EQ("Text Mode", dialog.GetMode());
    // A separate id, so both dialogs can exist at the same time.
    NyDialog empty(nullptr, kDialogId + 1, wxArrayString(), "Text Mode", "PDF to ePub");
    EXPECT_EQ("", empty.GetMode());
}

TEST(EpubModeDialog, LargerFontKeepsEverythingApart)
{
    NyDialog dialog(nullptr, kDialogId, Modes(), "Text Mode", "PDF to ePub");
    const wxSize before = dialog.GetClientSize();
    // Height of a text control before the change, to compare with the height after it.
    const int textHeight = Controls(dialog)[2]->GetSize().y;
    // Eight points larger: the text, the client area in both directions and every layout rule must
    // follow.
    dialog.SetFontSize(dialog.GetFont().GetPointSize() + 8);
    SCOPED_TRACE("after SetFontSize");
    EXPECT_GT(Controls(dialog)[2]->GetSize().y, textHeight);
    EXPECT_GT(dialog.GetClientSize().x, before.x);
    EXPECT_GT(dialog.GetClientSize().y, before.y);
    CheckLayout(dialog);
}

TEST(EpubModeDialog, ModeAndBoxFollowTheControlsAndOkEndsTheDialog)
{
    auto* dialog = new NyDialog(nullptr, kDialogId, Modes(), "Text Mode", "PDF to ePub");
    wxUIActionSimulator sim;
    // Clicks the middle of a control, except for the check box, which is hit 8 pixels from its
    // left edge at half its height.
    auto clickOn = [&](int id) {
        wxWindow* control = dialog->FindWindow(id);
        // The tick box sits at the left of the check box.
        const wxRect rect = control->GetScreenRect();
        sim.MouseMove(id == ID_EPUB_DONT_SHOW ? wxPoint(rect.x + 8, rect.y + rect.height / 2)
                                              : rect.GetPosition() + rect.GetSize() / 2);
        sim.MouseClick();
    };
    wxString modeSeen;
    bool boxSeen = false;
    UiScript script;
    // Two steps: once the dialog is shown, tick the box; once the dialog reports the box ticked,
    // change the mode, check the drawing, record the state and press OK.
    script
        .When(
            "shown", [&] { return dialog->IsShownOnScreen(); }, [&] { clickOn(ID_EPUB_DONT_SHOW); })
        .When(
            "box ticked", [&] { return dialog->IsDontShowAgain(); },
            [&] {
                // The mode chosen from the list, as its selection event reports it.
                auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(ID_EPUB_MODE));
                combo->SetSelection(1);
                EXPECT_TRUE(WaitForPaint(dialog));
                // The theme draws a ticked box filled with its accent colour.
                const wxRect area = dialog->GetScreenRect();
                // An 18 x 18 square at the check box's top-left, in the coordinates of the
                // captured dialog image.
                const wxRect tick(
                    dialog->FindWindow(ID_EPUB_DONT_SHOW)->GetScreenRect().GetPosition() - area.GetPosition(),
                    wxSize(18, 18));
                const wxImage shot = CaptureWhen(area, [&](const wxImage& image) {
                    // The loops also stop at the image edges, so a box near the border is never
                    // read outside the capture.
                    for (int y = tick.y; y < tick.GetBottom() && y < image.GetHeight(); ++y)
                        for (int x = tick.x; x < tick.GetRight() && x < image.GetWidth(); ++x)
                            if (image.GetBlue(x, y) > image.GetRed(x, y) + 60)
                                return true;
                    return false;
                });
                EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(SelfDir() + "/epub-mode-dialog.png"), wxBITMAP_TYPE_PNG));
                // Read while the dialog is still open, before OK ends it.
                modeSeen = dialog->GetMode();
                boxSeen = dialog->IsDontShowAgain();
                clickOn(ID_EPUB_OK);
            });
    int result = 0;
    // Queued so ShowModal starts inside the loop the script drives instead of blocking here.
    wxTheApp->CallAfter([&] { result = dialog->ShowModal(); });
    EXPECT_TRUE(script.Run()) << script.Failure();
    EXPECT_TRUE(PumpUntil([&] { return result != 0; }));
    // The code the OK button must end the dialog with.
    EXPECT_EQ(5120, result);
    EXPECT_EQ("Image Mode", modeSeen);
    EXPECT_TRUE(boxSeen);
    // The mode and the box stay readable after the dialog has ended.
    EXPECT_EQ("Image Mode", dialog->GetMode());
    EXPECT_TRUE(dialog->IsDontShowAgain());
    EXPECT_TRUE(DestroyAndWait(dialog));
}

}  // namespace

// The control library's question box on a virtual screen: its icon, text, separator and
// buttons, the codes it ends with (also after new labels), and a long text that wraps.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#include "ImageUtil.h"
#include "PuMessageDialog.h"
#include "ScreenCapture.h"
#include "TestSupport.h"
#include "UiScript.h"
#include "WindowIds.h"

using namespace testsupport;

namespace {

// Window id given to every message dialog made here; Dialog() and the script conditions find the
// shown dialog through it.
constexpr int kDialogId = 7001;

// An icon that counts its deletions.
class CountedBitmap : public wxBitmap {
public:
    CountedBitmap() : wxBitmap(MakeImage()) {}
    ~CountedBitmap() override { ++deleted; }
    // A 24 x 24 image filled with (200, 30, 30), so a screen capture can recognise the icon by the
    // colour of its centre pixel (12, 12).
    static wxImage MakeImage()
    {
        wxImage image(24, 24);
        image.SetRGB(wxRect(0, 0, 24, 24), 200, 30, 30);
        return image;
    }
    static int deleted;
};
int CountedBitmap::deleted = 0;

// Only the direct children of parent are searched, in child order; the first one that is a T is
// returned, and nullptr when none is.
template <typename T>
T* Find(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// Looks the dialog up by id on each call instead of keeping a pointer, so a script condition can
// run before the dialog exists and get nullptr until it does.
PuMessageDialog* Dialog()
{
    return dynamic_cast<PuMessageDialog*>(wxWindow::FindWindowById(kDialogId));
}

class MessageDialogTest : public ::testing::Test {
protected:
    // The default icon of a dialog comes from the theme archive, so the archive path under the
    // stage folder is set before each test.
    void SetUp() override { ImageUtil::SetThemeArchivePath(StageDir() + "/Themes/default.zip"); }

    // A person's click on a button of the shown dialog; only sent, the next step waits.
    void Click(int id)
    {
        // A failing ASSERT here returns from Click only, not from the test.
        wxWindow* button = Dialog()->FindWindow(id);
        ASSERT_NE(nullptr, button) << id;
        // Aims at the middle of the button in screen coordinates: a button at (300, 200) sized 80
        // x 30 is clicked at (340, 215).
        m_sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        m_sim.MouseClick();
    }

    // Shows `dialog` modally while `script` acts on it; answers what it ended with.
    int RunModal(PuMessageDialog* dialog, UiScript& script)
    {
        // 0 stands for "not ended yet", so the pump below stops as soon as ShowModal returns any
        // non-zero code.
        int result = 0;
        // ShowModal is queued on the event loop rather than called here, because it blocks until
        // the dialog ends and the script must already be running to act on it.
        wxTheApp->CallAfter([&] { result = dialog->ShowModal(); });
        EXPECT_TRUE(script.Run()) << script.Failure();
        PumpUntil([&] { return result != 0; });
        return result;
    }

    // The simulated mouse and keyboard shared by Click and the Escape row.
    wxUIActionSimulator m_sim;
};

// One row of the answer table: optional new labels, what to press, and the code ShowModal must
// return.
struct AnswerCase {
    const char* name;
    const char* okLabel;  // new labels when set
    const char* cancelLabel;
    int press;  // a button id, or 0 for the Escape key
    // The value RunModal must return for this row.
    int code;
};

TEST_F(MessageDialogTest, EndsWithTheCodeOfItsButton)
{
    // Relabelled rows expect the same codes as the plain ones, so new labels change only the text
    // and not which code a button ends with.
    const AnswerCase cases[] = {
        {"ok", nullptr, nullptr, ID_MESSAGE_OK, 50},
        {"cancel", nullptr, nullptr, ID_MESSAGE_CANCEL, 51},
        {"relabelled ok", "Replace all", "Keep", ID_MESSAGE_OK, 50},
        {"relabelled cancel", "Replace all", "Keep", ID_MESSAGE_CANCEL, 51},
        {"Escape answers as cancel", nullptr, nullptr, 0, 51},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each row, since each row ends and destroys its own.
        auto* dialog =
            new PuMessageDialog(nullptr, kDialogId, nullptr, "Replace the existing files?", "Brivexa Folionix");
        // Set before ShowModal, so the labels are in place when the script checks them.
        if (c.okLabel)
            dialog->SetButtonLabels(c.okLabel, c.cancelLabel);
        UiScript script;
        script.When(
            "shown", [] { return Dialog() && Dialog()->IsShownOnScreen(); },
            [&] {
                // Without new labels the buttons read ok and cancel.
                EXPECT_EQ(c.okLabel ? c.okLabel : "ok", Dialog()->FindWindow(ID_MESSAGE_OK)->GetLabel());
                EXPECT_EQ(c.cancelLabel ? c.cancelLabel : "cancel",
                          Dialog()->FindWindow(ID_MESSAGE_CANCEL)->GetLabel());
                // New labels fit their buttons.
                for (int id : {ID_MESSAGE_OK, ID_MESSAGE_CANCEL}) {
                    auto* button = dynamic_cast<wxButton*>(Dialog()->FindWindow(id));
                    // A button at least as wide as its best size shows its whole label.
                    EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << id;
                }
                // press 0 selects the Escape key, which must end the dialog with the same code as
                // the cancel button.
                if (c.press)
                    Click(c.press);
                else
                    m_sim.Char(WXK_ESCAPE);
            });
        EXPECT_EQ(c.code, RunModal(dialog, script));
        // Top-level windows are destroyed later by wxWidgets, so Settle is called before the next
        // row makes another dialog under kDialogId for Dialog() to find.
        dialog->Destroy();
        Settle();
    }
}

TEST_F(MessageDialogTest, ShowsTheThemeIconOrTheOneGivenAndDeletesIt)
{
    // No icon: the theme's information icon, as the theme holds it.
    {
        PuMessageDialog dialog(nullptr, kDialogId, nullptr, "Saved.", "Brivexa Folionix");
        auto* picture = Find<wxStaticBitmap>(&dialog);
        ASSERT_NE(nullptr, picture);
        wxImage theme;
        ASSERT_TRUE(ImageUtil::ReadThemeImage("image/base/information.png", wxBITMAP_TYPE_PNG, theme));
        const wxImage shown = picture->GetBitmap().ConvertToImage();
        ASSERT_EQ(theme.GetSize(), shown.GetSize());
        // Compares only the RGB bytes, width times height times 3, so alpha plays no part; the
        // size check above makes both buffers that long.
        EXPECT_EQ(0, memcmp(theme.GetData(), shown.GetData(), theme.GetWidth() * theme.GetHeight() * 3));
    }
    // An icon given: shown on the screen, and deleted with the dialog.
    CountedBitmap::deleted = 0;
    // The dialog gets a heap icon that it must delete: the counter stays 0 while the dialog lives
    // and must be 1 after it is destroyed.
    auto* dialog = new PuMessageDialog(nullptr, kDialogId, new CountedBitmap, "Saved.", "Brivexa Folionix");
    ASSERT_TRUE(ShowAndWait(dialog));
    auto* picture = Find<wxStaticBitmap>(dialog);
    // The predicate accepts a capture whose centre pixel shows red 200 and green 30, the colour
    // MakeImage painted.
    const wxImage shot = CaptureWhen(picture->GetScreenRect(), [](const wxImage& image) {
        return image.GetRed(12, 12) == 200 && image.GetGreen(12, 12) == 30;
    });
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(200, shot.GetRed(12, 12));
    EXPECT_EQ(0, CountedBitmap::deleted);
    EXPECT_TRUE(DestroyAndWait(dialog));
    EXPECT_EQ(1, CountedBitmap::deleted);
}

// The dialog's parts as they lie: text, separator, buttons.
struct Parts {
    // Child rectangles in the dialog's client coordinates, and the client area itself starting at
    // (0, 0), so the containment checks compare like with like.
    wxRect text, line, ok, cancel, client;
};

Parts Measure(PuMessageDialog& dialog)
{
    Parts parts;
    // Find takes the first direct child of each type, so the dialog is expected to hold one text
    // and one separator as direct children.
    parts.text = Find<wxStaticText>(&dialog)->GetRect();
    parts.line = Find<wxStaticLine>(&dialog)->GetRect();
    parts.ok = dialog.FindWindow(ID_MESSAGE_OK)->GetRect();
    parts.cancel = dialog.FindWindow(ID_MESSAGE_CANCEL)->GetRect();
    parts.client = wxRect(dialog.GetClientSize());
    return parts;
}

TEST_F(MessageDialogTest, FitsItsTextAndWrapsALongOne)
{
    wxString longText;
    // 120 copies of a 37-character sentence, 4440 characters, which must wrap onto many lines.
    for (int i = 0; i < 120; ++i)
        longText += "The output folder cannot be written. ";
    struct FitCase {
        const char* name;
        wxString text;
    };
    // Ordered from shortest to longest text, which the width check below relies on.
    const FitCase cases[] = {
        {"short", "Saved."},
        {"one long line", "The selected files were converted and saved in the output folder you chose."},
        {"far too long for one line", longText},
    };
    // Client area of the first display, the widest a dialog may become.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    int lastWidth = 0;
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PuMessageDialog dialog(nullptr, kDialogId, nullptr, c.text, "Brivexa Folionix");
        const Parts parts = Measure(dialog);
        // The whole text is inside, above the separator, and the buttons right-aligned below it.
        EXPECT_TRUE(parts.client.Contains(parts.text));
        EXPECT_LE(parts.text.GetBottom(), parts.line.GetTop());
        // The separator spans the whole client width.
        EXPECT_EQ(parts.client.width, parts.line.width);
        EXPECT_GE(parts.ok.GetTop(), parts.line.GetBottom());
        EXPECT_LT(parts.ok.GetRight(), parts.cancel.GetLeft());
        // GetRight is x + width - 1, so in a 400-wide client the cancel button must end at x 394,
        // which leaves a 5-pixel margin.
        EXPECT_EQ(parts.client.GetRight() - 5, parts.cancel.GetRight());
        EXPECT_TRUE(parts.client.Contains(parts.cancel));
        EXPECT_LE(dialog.GetSize().x, screen.width);
        EXPECT_LE(parts.text.width, PuMessageDialog::kMaxTextWidth);
        // A longer text makes a wider dialog until the text wraps.
        EXPECT_GE(dialog.GetSize().x, lastWidth);
        lastWidth = dialog.GetSize().x;
        const int lineHeight = Find<wxStaticText>(&dialog)->GetCharHeight();
        // The long text must take more than ten lines, while the other two, even the long
        // sentence, must stay on one line.
        if (c.text == longText)
            EXPECT_GT(parts.text.height, 10 * lineHeight);
        else
            EXPECT_LT(parts.text.height, 2 * lineHeight);
    }
}

TEST_F(MessageDialogTest, Screenshot)
{
    // A dialog with new labels whose picture is saved as message-dialog.png in SelfDir() for
    // looking at.
    auto* dialog = new PuMessageDialog(nullptr, kDialogId, nullptr,
                                       "The file already exists. Do you want to replace it?", "Brivexa Folionix");
    dialog->SetButtonLabels("Replace", "Skip");
    ASSERT_TRUE(ShowAndWait(dialog));
    // The capture is taken after the first paint, so the image shows the drawn dialog.
    ASSERT_TRUE(WaitForPaint(dialog));
    const wxImage shot = CaptureScreen(dialog->GetScreenRect());
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(SelfDir() + "/message-dialog.png"), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(DestroyAndWait(dialog));
}

}  // namespace

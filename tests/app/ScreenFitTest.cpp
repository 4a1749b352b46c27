// Message boxes and dialogs on a virtual screen with the program's screen fit installed:
// however long their text, they stay inside the screen with their buttons on it.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/msgdlg.h>

#include "GuiTestSupport.h"
#include "ScreenCapture.h"
#include "ScreenFit.h"
#include "TestSupport.h"
#include "UiScript.h"

using namespace testsupport;

namespace {

// The GTK message box on the screen, if any.
GtkWidget* ShownMessageBox()
{
    // The list holds every top-level window. Only a message dialog that is already mapped counts,
    // which skips one that is built but not yet shown. The list itself is released with
    // g_list_free.
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item && !found; item = item->next)
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
            found = GTK_WIDGET(item->data);
    g_list_free(windows);
    return found;
}

// Where a widget lies on the screen.
wxRect ScreenRect(GtkWidget* widget)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, left = 0, upper = 0;
    // The screen position is the top-level window's origin plus the widget's offset inside it. The
    // size comes from the widget's allocation.
    gdk_window_get_origin(gtk_widget_get_window(top), &x, &y);
    gtk_widget_translate_coordinates(widget, top, 0, 0, &left, &upper);
    return wxRect(x + left, y + upper, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
}

// The texts of a message box as they read, without the invisible places to break a line.
wxString ShownText(GtkWidget* dialog)
{
    wxString text;
    GList* labels =
        gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
    // Only visible labels count, and their texts are joined with no separator, so the result can
    // be compared with the string passed to wxMessageBox.
    for (GList* item = labels; item; item = item->next)
        if (GTK_IS_LABEL(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            text += wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(item->data)));
    g_list_free(labels);
    // Removing the break characters lets a box that had them inserted still compare equal to the
    // original text.
    text.Replace(wxString(wxUniChar(0x200B)), wxString());
    return text;
}

// One message box to show, how to answer it, and what to check about its size.
struct BoxCase {
    const char* name;
    wxString text;
    long style;
    int response;            // the button the test presses
    bool small;              // a short text keeps a small box
    const char* screenshot;  // saved beside the test program when set
};

}  // namespace

TEST(ScreenFit, MessageBoxesStayInsideTheScreen)
{
    // The screen fit must be installed before any box is shown, or the boxes below would open at
    // their natural size.
    platform::KeepDialogsOnScreen();
    // The client area leaves out desktop panels, so "inside the screen" means inside the usable
    // part.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    wxString lines;
    // Four hundred lines of about 23 characters each make a box far taller than any screen.
    for (int i = 0; i < 400; ++i)
        lines += wxString::Format("Line %d of a long text.\n", i);
    // The 10240-digit word has no place to break, and the 4000-character path is one long run, so
    // both test width, not height.
    const BoxCase cases[] = {
        {"a short text", "Output directory doesn't exist.", wxOK | wxCENTRE, GTK_RESPONSE_OK, true, nullptr},
        {"a word of 10 KB",
         "A new version of Brivexa Folionix(" + wxString('9', 10240) +
             ") is available. Click Yes to open download page.",
         wxYES_NO | wxCENTRE, GTK_RESPONSE_YES, false, "message-box-long-word.png"},
        {"a long path", " Fail to open file  \n /" + wxString('d', 4000) + "/file.doc", wxOK | wxICON_INFORMATION,
         GTK_RESPONSE_OK, false, nullptr},
        {"four hundred lines", lines, wxOK | wxICON_INFORMATION, GTK_RESPONSE_OK, false, "message-box-long-text.png"},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxRect box, button;
        wxString shown;
        int answer = 0;
        UiScript script;
        script.When(
            "the box is on the screen", [] { return ShownMessageBox() != nullptr; },
            [&] {
                GtkWidget* dialog = ShownMessageBox();
                // The size the box was given reaches its widgets with the server's answer.
                Settle();
                box = ScreenRect(dialog);
                shown = ShownText(dialog);
                // A screenshot is taken only when the box has painted; otherwise it is skipped,
                // and the other checks still run.
                if (c.screenshot && WaitForPaint(dialog)) {
                    const wxImage shot = CaptureScreen(box);
                    EXPECT_TRUE(shot.IsOk() &&
                                shot.SaveFile(wxString::FromUTF8(SelfDir() + "/" + c.screenshot), wxBITMAP_TYPE_PNG));
                }
                // The button's place is read before the response, since the response closes the
                // dialog.
                if (GtkWidget* pressed = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), c.response))
                    button = ScreenRect(pressed);
                gtk_dialog_response(GTK_DIALOG(dialog), c.response);
            });
        // wxMessageBox blocks in its own modal loop, so it is queued to start from the event loop
        // while script.Run waits for the box to appear.
        wxTheApp->CallAfter([&] { answer = wxMessageBox(c.text, "Brivexa Folionix", c.style); });
        EXPECT_TRUE(script.Run(15000)) << script.Failure();
        // The answer stays 0 until wxMessageBox returns, which happens only after the script has
        // pressed a button.
        EXPECT_TRUE(PumpUntil([&] { return answer != 0; }));
        EXPECT_TRUE(screen.Contains(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
        EXPECT_EQ(c.text, shown) << "the whole text, in one piece";
        EXPECT_FALSE(button.IsEmpty());
        EXPECT_TRUE(box.Contains(button));
        // A short text must not be blown up to fill the screen: less than half its width and a
        // quarter of its height.
        if (c.small) {
            EXPECT_LT(box.width, screen.width / 2);
            EXPECT_LT(box.height, screen.height / 4);
        }
    }
}

TEST(ScreenFit, ADialogLargerThanTheScreenIsMadeToFitIt)
{
    platform::KeepDialogsOnScreen();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // The dialog starts 200 pixels off the left edge and three times wider and twice taller than
    // the screen, so both its place and its size must be changed.
    wxDialog dialog(nullptr, wxID_ANY, "Brivexa Folionix", wxPoint(-200, 300),
                    wxSize(3 * screen.width, 2 * screen.height));
    wxRect shown;
    UiScript script;
    script.When(
        "the dialog is on the screen", [&] { return dialog.IsShownOnScreen(); },
        [&] {
            shown = dialog.GetScreenRect();
            // EndModal makes ShowModal return wxID_OK, which is nonzero, so the wait below ends.
            dialog.EndModal(wxID_OK);
        });
    int answer = 0;
    wxTheApp->CallAfter([&] { answer = dialog.ShowModal(); });
    EXPECT_TRUE(script.Run(15000)) << script.Failure();
    EXPECT_TRUE(PumpUntil([&] { return answer != 0; }));
    EXPECT_TRUE(screen.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
}

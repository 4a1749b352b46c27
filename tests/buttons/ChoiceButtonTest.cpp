// The choice buttons driven with the real pointer: NyButton asks before it selects itself
// and a refusal keeps the old choice; a radio button is checked before its event arrives.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/settings.h>

#include "ButtonTestSupport.h"
#include "GaRadioButton.h"
#include "GuiTestSupport.h"
#include "NyButton.h"
#include "WindowIds.h"

using namespace buttontest;

namespace {

// Each NyButton is 50 by 30, so NyMiddle is (25, 15); the pointer clicks there and the look checks
// read that pixel.
const wxSize NySize(50, 30);
// The normal and selected pictures differ only in colour, so the pixel at NyMiddle shows which of
// the two a button draws.
const wxColour NyNormal(0, 0, 200);
const wxColour NySelected(0, 160, 0);
const wxColour SkinOrange(250, 150, 50);
const wxPoint NyMiddle(NySize.x / 2, NySize.y / 2);

class NyButtonTest : public FrameTest {
protected:
    // Lays the four buttons side by side, button i at x = 10 + 50 * i (10, 60, 110, 160), so a
    // click at one button's middle cannot land on its neighbour.
    void SetUp() override
    {
        FrameTest::SetUp();
        m_group = std::make_unique<NyButtonGroup>();
        const int ids[] = {MODE_TEXT, MODE_IMAGE, MODE_WORD, MODE_MOBI};
        for (int i = 0; i < 4; ++i) {
            // The last argument 3 to SolidBitmap leaves a masked rim, so ExpectChosen finds the
            // SetBitmap skin at pixel (1, 1) rather than either picture.
            auto* button = new NyButton(m_panel, ids[i], SolidBitmap(NySize, NyNormal, 3),
                                        SolidBitmap(NySize, NySelected, 3), wxPoint(10 + i * NySize.x, 10), NySize);
            button->SetBitmap(SolidBitmap(NySize, SkinOrange));
            // Only button 0 starts selected, before any group exists; the group learns of it
            // through FindSelected below.
            if (i == 0)
                button->SetSelected(true);
            m_buttons.push_back(button);
        }
        // Add returns the group, so the calls chain; the order of Add gives the indexes 0 to 3
        // that the first test checks with GetIndex.
        m_group->Add(m_buttons[0])->Add(m_buttons[1])->Add(m_buttons[2])->Add(m_buttons[3]);
        // FindSelected runs after all four are added, so it sees the flag set on button 0; without
        // it the starting choice seen by ExpectChosen(0) would not be known to the group.
        m_group->FindSelected();
        // The handler answers through the event's int: it arrives as 1, and setting it to 0
        // refuses, which RefusalKeepsTheOldChoice shows keeps the old choice. The id is recorded
        // so tests can count and name each question.
        m_panel->Bind(NYBUTTON_EVENT, [this](wxCommandEvent& event) {
            m_asked.push_back(event.GetId());
            EXPECT_EQ(event.GetInt(), 1);
            // Asked before the change: the old choice still stands.
            EXPECT_EQ(m_group->GetSelectedIndex(), m_selectedBefore);
            if (m_refuse)
                event.SetInt(0);
        });
    }

    // Stores the current choice first, so the handler can check that the group has not yet changed
    // when it is asked.
    void ClickOn(int index)
    {
        m_selectedBefore = m_group->GetSelectedIndex();
        MoveTo(m_buttons[index], NyMiddle);
        Press();
        Release();
    }

    // Checks which button is chosen, by the flags, by the group and on the screen.
    void ExpectChosen(int index)
    {
        EXPECT_EQ(m_group->GetSelectedIndex(), index);
        EXPECT_EQ(m_group->GetSelected(), m_buttons[index]);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(m_buttons[i]->IsSelected(), i == index);
            wxColour shown = PixelAt(m_buttons[i], NyMiddle);
            EXPECT_TRUE(SameColour(shown, i == index ? NySelected : NyNormal)) << Describe(shown);
            // Pixel (1, 1) lies in the 3-pixel masked rim, so it must show the skin whatever the
            // button's state.
            wxColour edge = PixelAt(m_buttons[i], wxPoint(1, 1));
            EXPECT_TRUE(SameColour(edge, SkinOrange)) << "skin under the mask: " << Describe(edge);
        }
    }

    // The buttons are children of m_panel and go with it; only the group is owned here.
    std::unique_ptr<NyButtonGroup> m_group;
    std::vector<NyButton*> m_buttons;
    // Ids of the buttons asked about, in the order the questions came.
    std::vector<int> m_asked;
    bool m_refuse = false;
    // Stays -1 until ClickOn runs; DoubleClickChoosesOnceAndAsksOnce sets it by hand because it
    // bypasses ClickOn.
    int m_selectedBefore = -1;
};

}  // namespace

// Numbering follows the order of Add, and first and last are the first and last added.
TEST_F(NyButtonTest, GroupNumbersItsMembersAndFindsTheStartingChoice)
{
    ASSERT_EQ(m_group->GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_buttons[i]->GetIndex(), i);
    EXPECT_EQ(m_group->GetFirst(), m_buttons[0]);
    EXPECT_EQ(m_group->GetLast(), m_buttons[3]);
    ExpectChosen(0);
}

// Clicking button 2 must ask exactly once, with MODE_WORD, and then move the whole look to button
// 2.
TEST_F(NyButtonTest, AcceptedClickMovesTheChoice)
{
    ClickOn(2);
    EXPECT_EQ(m_asked, std::vector<int>{MODE_WORD});
    ExpectChosen(2);
}

// A refused click asks once and changes nothing; the same click accepted afterwards still works,
// so a refusal leaves no state behind.
TEST_F(NyButtonTest, RefusalKeepsTheOldChoice)
{
    m_refuse = true;
    ClickOn(1);
    EXPECT_EQ(m_asked, std::vector<int>{MODE_IMAGE});
    ExpectChosen(0);
    m_refuse = false;
    ClickOn(1);
    ExpectChosen(1);
}

// Clicking the chosen button asks no question and keeps the choice.
TEST_F(NyButtonTest, ClickOnTheChosenButtonAsksNothing)
{
    ClickOn(0);
    EXPECT_TRUE(m_asked.empty());
    ExpectChosen(0);
}

// With every button disabled a click neither asks nor moves the choice.
TEST_F(NyButtonTest, DisabledButtonsCannotBeChosen)
{
    for (NyButton* button : m_buttons)
        button->Enable(false);
    ClickOn(3);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(m_group->GetSelectedIndex(), 0);
}

// GTK reports the second press of a quick pair only as a double click, which the button
// does not take as a press. That costs nothing: the first press has already chosen the
// button (a refusal comes with a question, so no second press follows quickly). A person
// who double-clicks a mode gets it, asked once.
TEST_F(NyButtonTest, DoubleClickChoosesOnceAndAsksOnce)
{
    // 0 is the starting choice, which the handler must still see when asked.
    m_selectedBefore = 0;
    MoveTo(m_buttons[2], NyMiddle);
    DoubleClick();
    EXPECT_EQ(m_asked, std::vector<int>{MODE_WORD});
    ExpectChosen(2);
}

// Clearing the chosen button's flag leaves the group with no choice, so that the next
// selection does not clear a flag that is no longer set and both keep their looks right.
TEST_F(NyButtonTest, DeselectingTheChoiceLeavesNoneChosen)
{
    // Deselecting by code must leave the group reporting -1 and a null selection.
    m_buttons[0]->SetSelected(false);
    EXPECT_EQ(m_group->GetSelectedIndex(), -1);
    EXPECT_EQ(m_group->GetSelected(), nullptr);
    EXPECT_FALSE(m_buttons[0]->IsSelected());
    // Choosing the same button again now asks, since it is no longer the choice.
    ClickOn(0);
    EXPECT_EQ(m_asked, std::vector<int>{MODE_TEXT});
    ExpectChosen(0);
    // Selecting by code after that moves the choice; ExpectChosen(3) also confirms button 0 lost
    // its selected look.
    m_buttons[3]->SetSelected(true);
    ExpectChosen(3);
}

namespace {

// The radio pictures are 14 by 14; the off and on pictures differ only in colour.
const wxSize RadioPicture(14, 14);
const wxColour RadioOff(0, 0, 200);
const wxColour RadioOn(0, 160, 0);

class GaRadioButtonTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_group = std::make_unique<GaRadioGroup>();
        m_source = new GaRadioButton(m_panel, ID_SOURCE_RADIO, SolidBitmap(RadioPicture, RadioOff),
                                     SolidBitmap(RadioPicture, RadioOn), "Save target file(s) in source folder",
                                     wxPoint(10, 10));
        // Checked before the group exists; FindChecked below makes the group take it as its
        // choice.
        m_source->SetChecked(true);
        m_custom = new GaRadioButton(m_panel, ID_CUSTOM_RADIO, SolidBitmap(RadioPicture, RadioOff),
                                     SolidBitmap(RadioPicture, RadioOn), "Customize", wxPoint(10, 60));
        // GetSize already spans picture, gap and label, so the skin covers the whole control.
        m_source->SetBitmap(SolidBitmap(m_source->GetSize(), SkinOrange));
        m_custom->SetBitmap(SolidBitmap(m_custom->GetSize(), SkinOrange));
        m_group->Add(m_source)->Add(m_custom);
        m_group->FindChecked();
        // Records flags and the colours on screen at the moment the event is handled, so a test
        // can tell whether the check and the repaint were done before the event arrived.
        m_panel->Bind(GARADIOBUTTON_EVENT, [this](wxCommandEvent& event) {
            Seen seen;
            seen.id = event.GetId();
            seen.sourceChecked = m_source->IsChecked();
            seen.customChecked = m_custom->IsChecked();
            seen.sourceShown = PictureShown(m_source);
            seen.customShown = PictureShown(m_custom);
            m_seen.push_back(seen);
        });
    }

    // Reads the middle of the picture column: x is 7, and y is half the client height because the
    // picture sits in the vertical middle.
    wxColour PictureShown(GaRadioButton* radio)
    {
        return PixelAt(radio, wxPoint(RadioPicture.x / 2, radio->GetClientSize().y / 2));
    }

    // Clicks on the picture itself, not on the label.
    void ClickOn(GaRadioButton* radio)
    {
        MoveTo(radio, wxPoint(RadioPicture.x / 2, radio->GetClientSize().y / 2));
        Press();
        Release();
    }

    // One snapshot per event, taken inside the handler.
    struct Seen {
        int id = 0;
        bool sourceChecked = false, customChecked = false;
        wxColour sourceShown, customShown;
    };

    std::unique_ptr<GaRadioGroup> m_group;
    GaRadioButton* m_source = nullptr;
    GaRadioButton* m_custom = nullptr;
    std::vector<Seen> m_seen;
};

}  // namespace

TEST_F(GaRadioButtonTest, EventArrivesAfterTheCheckIsDone)
{
    // The starting choice comes from the SetChecked call in SetUp.
    EXPECT_EQ(m_group->GetChecked(), m_source);
    ClickOn(m_custom);
    ASSERT_EQ(m_seen.size(), 1u);
    const Seen& seen = m_seen[0];
    EXPECT_EQ(seen.id, ID_CUSTOM_RADIO);
    EXPECT_FALSE(seen.sourceChecked);
    EXPECT_TRUE(seen.customChecked);
    EXPECT_TRUE(SameColour(seen.sourceShown, RadioOff)) << Describe(seen.sourceShown);
    EXPECT_TRUE(SameColour(seen.customShown, RadioOn)) << Describe(seen.customShown);
    EXPECT_EQ(m_group->GetCheckedIndex(), 1);

    // Clicking back must check the source radio and clear the other, again before the event.
    ClickOn(m_source);
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_EQ(m_seen[1].id, ID_SOURCE_RADIO);
    EXPECT_TRUE(m_seen[1].sourceChecked);
    EXPECT_FALSE(m_seen[1].customChecked);
}

TEST_F(GaRadioButtonTest, DoubleClickChecksOnceWithOneEvent)
{
    // DoubleClick does not go through ClickOn, so the pointer is placed on the picture here.
    MoveTo(m_custom, wxPoint(RadioPicture.x / 2, m_custom->GetClientSize().y / 2));
    DoubleClick();
    // Settle lets any late second event arrive before the count is checked.
    testsupport::Settle();
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_seen[0].id, ID_CUSTOM_RADIO);
    EXPECT_TRUE(m_custom->IsChecked());
    EXPECT_FALSE(m_source->IsChecked());
    EXPECT_EQ(m_group->GetCheckedIndex(), 1);
}

TEST_F(GaRadioButtonTest, ClickOnTheCheckedRadioSendsNothing)
{
    ClickOn(m_source);
    // Settle gives a wrongly sent event time to show up in m_seen.
    testsupport::Settle();
    EXPECT_TRUE(m_seen.empty());
    EXPECT_TRUE(m_source->IsChecked());
    EXPECT_FALSE(m_custom->IsChecked());
}

TEST_F(GaRadioButtonTest, DisabledRadiosIgnoreClicks)
{
    // With both radios disabled a click must change neither flag and send nothing.
    m_source->Enable(false);
    m_custom->Enable(false);
    ClickOn(m_custom);
    testsupport::Settle();
    EXPECT_TRUE(m_seen.empty());
    EXPECT_TRUE(m_source->IsChecked());
    EXPECT_FALSE(m_custom->IsChecked());

    m_custom->Enable(true);
    // GTK hands a press to a window made sensitive under a resting pointer only after the
    // pointer has moved; a person's hand always does.
    MoveTo(m_custom, wxPoint(RadioPicture.x / 2 + 3, m_custom->GetClientSize().y / 2));
    ClickOn(m_custom);
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_TRUE(m_custom->IsChecked());
    EXPECT_FALSE(m_source->IsChecked());
}

// The size must be label width + 6 + picture width by the taller of label and picture, whatever
// size the constructor is given.
TEST_F(GaRadioButtonTest, SizeFitsPictureGapAndLabel)
{
    struct Case {
        const char* name;
        wxSize picture;
        int pointSize;
    };
    const Case cases[] = {
        {"picture taller than the label", wxSize(20, 60), 9},
        {"label taller than the picture", wxSize(10, 6), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* radio = new GaRadioButton(m_panel, wxID_ANY, SolidBitmap(c.picture, RadioOff),
                                        SolidBitmap(c.picture, RadioOn), "Merge", wxPoint(150, 100), wxSize(5, 5));
        radio->SetLabelFont(wxFont(wxFontInfo(c.pointSize)));
        int textWidth = 0, textHeight = 0;
        radio->GetTextExtent("Merge", &textWidth, &textHeight);
        // For the first case the 60-pixel picture sets the height; for the second the 24-point
        // label does.
        EXPECT_EQ(radio->GetSize(), wxSize(textWidth + 6 + c.picture.x, std::max(textHeight, c.picture.y)));
        EXPECT_EQ(radio->GetPosition(), wxPoint(150, 100));

        // The picture sits in the vertical middle.
        radio->SetChecked(true);
        radio->Refresh();
        int height = radio->GetSize().y;
        // top = (height - picture height) / 2; in the first case 60 - 60 gives 0, so the picture
        // fills the height.
        int top = (height - c.picture.y) / 2;
        EXPECT_TRUE(SameColour(PixelAt(radio, wxPoint(c.picture.x / 2, top)), RadioOn));
        EXPECT_TRUE(SameColour(PixelAt(radio, wxPoint(c.picture.x / 2, top + c.picture.y - 1)), RadioOn));

        // A new gap changes nothing until the next fit.
        wxSize before = radio->GetSize();
        // The default gap is 6, so 20 adds 14 once a refit happens.
        radio->SetGap(20);
        EXPECT_EQ(radio->GetSize(), before);
        // Setting the label font again, even to the same font, refits and applies the new gap.
        radio->SetLabelFont(radio->GetFont());
        EXPECT_EQ(radio->GetSize().x, before.x + 14);
        // Destroyed so the next case starts with a fresh radio.
        radio->Destroy();
    }
}

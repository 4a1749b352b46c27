// Pictures to PDF through the main window as a person does it: the image mode chosen on the
// mode bar, pictures dropped on the list, Start pressed; the PDFs are read back with
// pdfimages and the status cells looked at.
#include <wx/image.h>
#include <wx/textdlg.h>

#include "ConvertMode.h"
#include "ConvertRun.h"
#include "FolionixRadioBar.h"
#include "GuiTestSupport.h"
#include "ImageMode.h"
#include "MainWindowTestSupport.h"
#include "NyButton.h"
#include "OutputWindow.h"
#include "PdfTools.h"
#include "SelectWindowEPUB.h"
#include "StatusCell.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

// Each test starts in image mode. The base SetUp builds the frame, and then the image button on
// the mode bar is clicked the way a person would click it.
class ImageRunTest : public RunThroughWindowTest {
protected:
    void SetUp() override
    {
        RunThroughWindowTest::SetUp();
        auto* bar = dynamic_cast<FolionixRadioBar*>(Panel(ID_MODE_BAR));
        ASSERT_NE(nullptr, bar);
        Click(bar->GetButton(MODE_IMAGE));
        // The click is handled through the event loop, so the test pumps until the mode has
        // switched instead of checking right away.
        ASSERT_TRUE(testsupport::PumpUntil([] { return ConvertMode::GetModeId() == MODE_IMAGE; }, 5000));
        // Switching to image mode turns merging on. Tests that want one PDF per picture have to
        // turn it off themselves on the output panel.
        ASSERT_TRUE(MergeFlag.load());
    }

    // A picture of two colour halves, in the test's folder.
    std::string MakePicture(const std::string& name, wxBitmapType type)
    {
        // Each picture is 60x40 with a red left half (x below 30) and a blue right half, so
        // pdfimages reports it as "60x40 rgb".
        wxImage image(60, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                image.SetRGB(x, y, x < 30 ? 200 : 20, 40, x < 30 ? 20 : 200);
        const std::string path = m_dir / name;
        // This is EXPECT and not ASSERT, so the path is still returned when saving fails and the
        // test goes on to report what went wrong afterwards.
        EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path), type)) << name;
        return path;
    }

    bool ShowsFailed(int row) { return StatusCellShows(List()->GetGrid(), row, "Failed", 0); }
};

// While the frame lives, the image driver holds the frame's own PDF service. Once the frame is
// gone, the driver holds nothing.
TEST_F(ImageRunTest, TheFrameHandsItsPdfRecordToTheDriverAndTakesItBack)
{
    ASSERT_NE(nullptr, m_frame->GetPdfService());
    EXPECT_EQ(m_frame->GetPdfService(), ImageMode::GetPdfService());
    m_frame->Destroy();
    // Destroy only schedules deletion, so the test pumps the event loop until the frame's weak
    // reference empties.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !m_frameRef; }, 5000));
    EXPECT_EQ(nullptr, ImageMode::GetPdfService());
}

TEST_F(ImageRunTest, DroppedPicturesOneEachWithHonestStatuses)
{
    // 500 bytes that are no picture at all. It still gets a row and must fail there.
    const std::string bad = MakeFile("bad.png", std::string(500, '\x5a'));
    const std::string xbm =
        MakeFile("mark.xbm", "#define m_width 1\n#define m_height 1\nstatic char m_bits[] = {0};\n");
    Drop({MakePicture("a.png", wxBITMAP_TYPE_PNG), MakePicture("b.jpg", wxBITMAP_TYPE_JPEG), bad,
          MakePicture("c.bmp", wxBITMAP_TYPE_BMP), xbm});
    // Every dropped file gets its own row, in drop order, including the two that cannot convert.
    ASSERT_EQ(5, List()->GetRowCount());
    auto* output = dynamic_cast<OutputWindow*>(Panel(ID_OUTPUT_PANEL));
    ASSERT_NE(nullptr, output);
    output->SetMerge(false);

    // All refusals arrive in one box: the first refused file is named and the second is only
    // counted as "1 more".
    PressStartAndWait();
    // The run's refusals come as one box once the run is over.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !m_dialogs.Shown().empty(); }, 5000));
    testsupport::Settle();
    EXPECT_EQ(std::vector<std::string>{"unknown format: bad.png\n... and 1 more"}, m_dialogs.Shown());
    // PNG and BMP pages come out as "image", while the JPEG is embedded as "jpeg".
    EXPECT_EQ(std::vector<std::string>{"1 60x40 rgb image"}, testsupport::PdfImages(m_dir / "a.pdf"));
    EXPECT_EQ(std::vector<std::string>{"1 60x40 rgb jpeg"}, testsupport::PdfImages(m_dir / "b.pdf"));
    EXPECT_EQ(std::vector<std::string>{"1 60x40 rgb image"}, testsupport::PdfImages(m_dir / "c.pdf"));
    EXPECT_FALSE(testsupport::Exists(m_dir / "bad.pdf"));
    EXPECT_FALSE(testsupport::Exists(m_dir / "mark.pdf"));
    // Rows keep drop order, so rows 2 (bad.png) and 4 (mark.xbm) are the failures.
    for (int row : {0, 1, 3})
        EXPECT_TRUE(ShowsDone(row)) << row;
    for (int row : {2, 4})
        EXPECT_TRUE(ShowsFailed(row)) << row;
    const std::string log = NewLog();
    EXPECT_EQ(5, Count(log, "Converting [")) << log;
    EXPECT_EQ(3, Count(log, "Finished [] [0]")) << log;
    EXPECT_EQ(2, Count(log, "Fail [] [-1]")) << log;
}

TEST_F(ImageRunTest, DroppedPicturesMergeIntoOnePdf)
{
    const std::string bad = MakeFile("bad.gif", "GIF89a but nothing more");
    Drop({MakePicture("a.png", wxBITMAP_TYPE_PNG), bad, MakePicture("b.jpg", wxBITMAP_TYPE_JPEG),
          MakePicture("c.tif", wxBITMAP_TYPE_TIFF)});
    ASSERT_TRUE(MergeFlag.load());
    // Merging asks for the output name in a text entry box. Answering "album" makes the result
    // album.pdf.
    m_dialogs.OnShow([](wxDialog* dialog) {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog))
            entry->SetValue("album");
    });
    PressStartAndWait();
    m_dialogs.OnShow(nullptr);

    // Two boxes are shown: index 0 is the name question and index 1 is the refusal.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return m_dialogs.Shown().size() == 2; }, 5000));
    EXPECT_EQ("unknown format: bad.gif", m_dialogs.Shown()[1]);
    // Pages follow drop order with the refused GIF skipped. The TIFF becomes "image" like the PNG.
    EXPECT_EQ((std::vector<std::string>{"1 60x40 rgb image", "2 60x40 rgb jpeg", "3 60x40 rgb image"}),
              testsupport::PdfImages(m_dir / "album.pdf"));
    for (int row : {0, 2, 3})
        EXPECT_TRUE(ShowsDone(row)) << row;
    // The refused picture fails its own row, with its line in the log.
    EXPECT_FALSE(ShowsDone(1));
    EXPECT_TRUE(ShowsFailed(1));
    const std::string log = NewLog();
    EXPECT_EQ(4, Count(log, "Converting [")) << log;
    // The refused file still logs its own Converting line, with [0] after its path.
    EXPECT_EQ(1, Count(log, "Converting [" + bad + "] [0]")) << log;
    EXPECT_EQ(1, Count(log, "Fail [] [-1]")) << log;
    EXPECT_EQ(3, Count(log, "Finished [] [0]")) << log;
}

}  // namespace

// The image driver over pictures written at test time: which pagesmith call each picture
// takes, the settings, the log, the row events and the refusals of a run, one PDF each or
// merged, with stop and closing; then the PDFs themselves, read back with poppler.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include "AppGlobals.h"
#include "DomainOption.h"
#include "DriverTestSupport.h"
#include "ImageMode.h"
#include "PagesmithService.h"
#include "PdfTools.h"
#include "WindowIds.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;
struct Rgb {
    int r, g, b;
};
constexpr Rgb kLeft{220, 30, 30};
constexpr Rgb kRight{30, 60, 200};
constexpr Rgb kWhite{255, 255, 255};

struct PagesmithDeleter {
    void operator()(PagesmithService* service) const { FreePdf2Service(service); }
};
using PagesmithPtr = std::unique_ptr<PagesmithService, PagesmithDeleter>;

// A pagesmith record that notes every call and hands it on to a real one, so a run both
// shows its call sequence and leaves real PDFs. An image call may be made to fail, and a
// hook runs at the start of each image call.
struct Recorder {
    PagesmithService base;  // what the driver sees
    PagesmithPtr real;
    std::vector<std::string> calls;
    std::vector<SeenSettings> begun;
    std::vector<int> failures;                  // the n-th image call answers this (0: passes)
    std::function<void(int call)> beforeImage;  // n counts image calls from 0
    int images = 0;
};
Recorder* g_recorder = nullptr;

std::string Name(const char* path)
{
    const std::string text = path ? path : "(null)";
    return text.substr(text.rfind('/') + 1);
}

int RecordSetOutput(PagesmithService*, const char* path)
{
    g_recorder->calls.push_back("setOutput " + Name(path));
    return g_recorder->real->setOutput(g_recorder->real.get(), path);
}

int RecordBegin(PagesmithService* self)
{
    SeenSettings seen;
    seen.ReadAll(*self);
    g_recorder->begun.push_back(seen);
    g_recorder->calls.push_back("begin " + seen.title.value_or("(null)"));
    // The settings words go on as the driver stored them; the real record keeps its own
    // operations and state, which stand before them.
    PagesmithService* real = g_recorder->real.get();
    std::memcpy(&real->author, &self->author, sizeof(PagesmithService) - offsetof(PagesmithService, author));
    return real->begin(real);
}

// Runs the hook, notes the call with the image word, then fails or hands on.
template <typename Forward>
int RecordImage(PagesmithService* self, const std::string& call, Forward forward)
{
    const int index = g_recorder->images++;
    if (g_recorder->beforeImage)
        g_recorder->beforeImage(index);
    g_recorder->calls.push_back(call + (self->imageMode == PAGESMITH_IMAGE_PAGE ? "" : " without mode 10"));
    if (index < static_cast<int>(g_recorder->failures.size()) && g_recorder->failures[index] != 0)
        return g_recorder->failures[index];
    g_recorder->real->imageMode = self->imageMode;
    return forward(g_recorder->real.get());
}

std::string Size(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

int RecordRgb(PagesmithService* self, const unsigned char* rgb, int width, int height)
{
    return RecordImage(self, "rgb " + Size(width, height),
                       [&](PagesmithService* real) { return real->addRgbImage(real, rgb, width, height); });
}

int RecordJpeg(PagesmithService* self, const char* path, int width, int height)
{
    return RecordImage(self, "jpeg " + Name(path) + " " + Size(width, height),
                       [&](PagesmithService* real) { return real->addJpegFile(real, path, width, height); });
}

int RecordPng(PagesmithService* self, const char* path, int width, int height)
{
    return RecordImage(self, "png " + Name(path) + " " + Size(width, height),
                       [&](PagesmithService* real) { return real->addPngFile(real, path, width, height); });
}

int RecordFinish(PagesmithService*)
{
    g_recorder->calls.push_back("finish");
    return g_recorder->real->finish(g_recorder->real.get());
}

int RecordMarkup(PagesmithService*, const char*)
{
    g_recorder->calls.push_back("markup");
    return 0;
}

// How a fixture picture is made.
enum class Kind {
    Png,
    Jpeg,
    Bmp,
    Gif,
    JpegNamedPng,
    RandomBytes,
    TruncatedPng,
    HugePng,
    HugeBmp,
    Xbm,
    Empty,
    Fifo,
    Folder
};

// The test picture: left half kLeft, right half kRight.
wxImage TwoHalves()
{
    wxImage image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& c = x < kWidth / 2 ? kLeft : kRight;
            image.SetRGB(x, y, c.r, c.g, c.b);
        }
    }
    return image;
}

// XPM text of the picture, with "None" for masked pixels: wxWidgets' XPM writer drops the
// mask.
std::string XpmText(const wxImage& image)
{
    std::string text = "/* XPM */\nstatic const char* picture[] = {\n\"" + std::to_string(image.GetWidth()) + " " +
                       std::to_string(image.GetHeight()) + " 3 1\",\n\"  c None\",\n";
    const Rgb halves[] = {kLeft, kRight};
    const char keys[] = {'l', 'r'};
    for (int i = 0; i < 2; ++i) {
        char colour[32];
        std::snprintf(colour, sizeof colour, "\"%c c #%02X%02X%02X\",\n", keys[i], halves[i].r, halves[i].g,
                      halves[i].b);
        text += colour;
    }
    for (int y = 0; y < image.GetHeight(); ++y) {
        text += '"';
        for (int x = 0; x < image.GetWidth(); ++x)
            text += image.IsTransparent(x, y) ? ' ' : keys[x < image.GetWidth() / 2 ? 0 : 1];
        text += y + 1 < image.GetHeight() ? "\",\n" : "\"};\n";
    }
    return text;
}

void Save(const wxImage& image, const std::string& path, wxBitmapType type)
{
    if (type == wxBITMAP_TYPE_XPM && image.HasMask()) {
        testsupport::WriteFile(path, XpmText(image));
        return;
    }
    if (type != wxBITMAP_TYPE_GIF) {
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path), type)) << path;
        return;
    }
    // The GIF writer takes only pictures with a palette.
    wxImage indexed;
    wxPalette* palette = nullptr;
    ASSERT_TRUE(wxQuantize::Quantize(image, indexed, &palette, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE));
    indexed.SetPalette(*palette);
    delete palette;
    // Quantizing may shift the masked colour: take what became of it.
    for (int i = 0; image.HasMask() && i < image.GetWidth() * image.GetHeight(); ++i) {
        const int x = i % image.GetWidth();
        const int y = i / image.GetWidth();
        if (image.IsTransparent(x, y)) {
            indexed.SetMaskColour(indexed.GetRed(x, y), indexed.GetGreen(x, y), indexed.GetBlue(x, y));
            break;
        }
    }
    ASSERT_TRUE(indexed.SaveFile(wxString::FromUTF8(path), type)) << path;
}

// A PNG whose header claims width x height over a few bytes of data.
std::string PngHeader(unsigned width, unsigned height)
{
    std::string ihdr = "IHDR";
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += static_cast<char>((value >> shift) & 0xFF);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    // The chunk's CRC is not checked before the size is known; wrong is as good as right.
    return std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\x00\x00\x00\x0d", 4) + ihdr + std::string(4, '\0') +
           std::string("\x00\x00\x00\x04IDAT\x78\x9c\x03\x00", 12);
}

// A 24-bit BMP whose header claims width x height over a few bytes of data.
std::string BmpHeader(int width, int height)
{
    std::string header = "BM";
    const auto put = [&header](unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(154, 4);  // file size
    put(0, 4);
    put(54, 4);  // where the pixels start
    put(40, 4);  // info header size
    put(static_cast<unsigned>(width), 4);
    put(static_cast<unsigned>(height), 4);
    put(1, 2);   // planes
    put(24, 2);  // bits a pixel
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    return header + std::string(100, '\x40');
}

void MakePicture(const std::string& path, Kind kind)
{
    switch (kind) {
    case Kind::Png: return Save(TwoHalves(), path, wxBITMAP_TYPE_PNG);
    case Kind::Jpeg:
    case Kind::JpegNamedPng: return Save(TwoHalves(), path, wxBITMAP_TYPE_JPEG);
    case Kind::Bmp: return Save(TwoHalves(), path, wxBITMAP_TYPE_BMP);
    case Kind::Gif: return Save(TwoHalves(), path, wxBITMAP_TYPE_GIF);
    case Kind::RandomBytes: {
        std::string bytes;
        unsigned seed = 12345;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes += static_cast<char>(seed >> 16);
        }
        return testsupport::WriteFile(path, bytes);
    }
    case Kind::TruncatedPng: {
        Save(TwoHalves(), path, wxBITMAP_TYPE_PNG);
        const std::string whole = testsupport::ReadFile(path);
        return testsupport::WriteFile(path, whole.substr(0, whole.size() / 2));
    }
    case Kind::Empty: return testsupport::WriteFile(path, "");
    case Kind::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); return;
    case Kind::Folder: return testsupport::MakeDirs(path);
    case Kind::HugeBmp: return testsupport::WriteFile(path, BmpHeader(100000, 100000));
    case Kind::HugePng: return testsupport::WriteFile(path, PngHeader(100000, 100000));
    case Kind::Xbm:
        return testsupport::WriteFile(path,
                                      "#define x_width 8\n#define x_height 2\n"
                                      "static unsigned char x_bits[] = { 0xff, 0x00 };\n");
    }
}

// Page `page` rendered at 72 dpi, so a pixel is a point.
wxImage Render(const std::string& pdf, int page, const std::string& scratch)
{
    const std::string prefix = scratch + "/page";
    testsupport::RunCommand("pdftoppm -r 72 -png -singlefile -f " + std::to_string(page) + " -l " +
                            std::to_string(page) + " " + testsupport::ShellQuote(pdf) + " " +
                            testsupport::ShellQuote(prefix));
    wxImage image;
    image.LoadFile(wxString::FromUTF8(prefix + ".png"), wxBITMAP_TYPE_PNG);
    return image;
}

// Where a picture of kWidth x kHeight lands on an A4 page with 40-point margins: drawn
// 1 point a pixel, centred in the box inside the margins.
wxPoint PictureTopLeft()
{
    return wxPoint(40 + (595 - 80 - kWidth) / 2, 842 - (40 + (842 - 80 - kHeight) / 2) - kHeight);
}

std::string Colour(int r, int g, int b)
{
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// True when the rendered pixel is within `tolerance` of the colour in every channel.
::testing::AssertionResult Near(const wxImage& image, int x, int y, const Rgb& colour, int tolerance)
{
    if (!image.IsOk() || x >= image.GetWidth() || y >= image.GetHeight())
        return ::testing::AssertionFailure() << "no rendered page";
    const int d = std::max({std::abs(image.GetRed(x, y) - colour.r), std::abs(image.GetGreen(x, y) - colour.g),
                            std::abs(image.GetBlue(x, y) - colour.b)});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is "
                                         << Colour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
                                         << ", wanted " << Colour(colour.r, colour.g, colour.b);
}

class ImageModeTest : public DriverFixture {
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
        ConvertMode::Install(&ConvertMode::Image());
        StartRecorder();
    }
    void TearDown() override
    {
        ImageMode::SetPdfService(nullptr);
        g_recorder = nullptr;
        TheDomainOption = nullptr;
        DriverFixture::TearDown();
    }

    void StartRecorder()
    {
        recorder = std::make_unique<Recorder>();
        std::memset(&recorder->base, 0, sizeof recorder->base);
        recorder->base.setOutput = &RecordSetOutput;
        recorder->base.begin = &RecordBegin;
        recorder->base.addMarkup = &RecordMarkup;
        recorder->base.addRgbImage = &RecordRgb;
        recorder->base.addJpegFile = &RecordJpeg;
        recorder->base.addPngFile = &RecordPng;
        recorder->base.finish = &RecordFinish;
        recorder->real.reset(CreatePdf2Service());
        g_recorder = recorder.get();
        ImageMode::SetPdfService(&recorder->base);
    }

    // A run over the given pictures in the input folder, list rows 1, 2, 3, ..., each
    // named after its file without extension, every output in the output folder.
    void UsePictures(const std::vector<std::pair<std::string, Kind>>& pictures, bool merge = false)
    {
        std::vector<std::string> paths;
        for (const auto& [name, kind] : pictures) {
            MakePicture(inDir / name, kind);
            paths.push_back(inDir / name);
        }
        UseRun(paths, out, merge);
    }

    // A run over files, each named after its file without extension, into `folder`;
    // merged runs write "all".
    void UseRun(const std::vector<std::string>& paths, const std::string& folder, bool merge = false)
    {
        auto view = std::make_shared<RunSnapshot>();
        int row = 1;
        for (const std::string& path : paths) {
            const std::string name = path.substr(path.rfind('/') + 1);
            view->AddRow(row++, wxString::FromUTF8(path), wxString::FromUTF8(name.substr(0, name.rfind('.'))),
                         wxString::FromUTF8(folder));
        }
        view->SetRunFileCount(static_cast<int>(paths.size()));
        view->SetStatusColumn(5);
        view->SetHandlers(&list, &top, ID_MAIN_FRAME);
        view->SetMergedName("all");
        view->SetMode(&ConvertMode::Image());
        view->SetMerge(merge);
        snapshot = view;
        SetRunView(view);
    }

    // A run's log from short entries: "C name" Converting that picture, "OK" Finished,
    // "F n" Fail with code n; the separator and the "Output Dir " line come first.
    LogLines ImageLog(const std::vector<std::string>& entries) const
    {
        LogLines expected{kSeparator, OutputDirLine()};
        for (const std::string& entry : entries) {
            if (entry.rfind("C ", 0) == 0)
                expected.push_back(Converting(entry.substr(2)));
            else if (entry == "OK")
                expected.push_back("# Finished [] [0]");
            else
                expected.push_back("# Fail [] [" + entry.substr(2) + "]");
        }
        return expected;
    }

    std::vector<std::string> ToldTexts() const
    {
        std::vector<std::string> texts;
        for (const PromptRequest& request : prompt.Told()) {
            texts.push_back(request.message.utf8_string());
            EXPECT_EQ(request.style, wxOK | wxICON_INFORMATION);
            EXPECT_FALSE(request.topWindowParent);
        }
        return texts;
    }

    std::unique_ptr<Recorder> recorder;
    testsupport::TempDir scratch;
};

// One scripted run: the pictures, then what it must call, log, send, tell and leave behind.
struct ImageRunCase {
    const char* name;
    bool merge;
    std::vector<std::pair<std::string, Kind>> pictures;
    std::vector<int> failures;  // image calls that answer an error
    int stopAtImage = -1;       // Stop pressed as this image call starts
    int closeAtImage = -1;      // the program closes while this image call runs
    std::vector<std::string> calls;
    std::vector<std::string> log;
    std::vector<std::string> events;
    std::vector<std::string> told;
    std::vector<std::pair<std::string, int>> pdfs;  // the output folder afterwards, with page counts
};

const std::pair<std::string, Kind> kPng{"a.png", Kind::Png};
const std::pair<std::string, Kind> kJpeg{"b.jpg", Kind::Jpeg};
const std::pair<std::string, Kind> kBmp{"c.bmp", Kind::Bmp};
const std::pair<std::string, Kind> kJpegAsPng{"d.png", Kind::JpegNamedPng};
const std::pair<std::string, Kind> kGif{"e.gif", Kind::Gif};
const std::pair<std::string, Kind> kBroken{"bad.png", Kind::RandomBytes};
const std::pair<std::string, Kind> kXbm{"x.xbm", Kind::Xbm};

const ImageRunCase kImageRunCases[] = {
    // clang-format off
    {"one each: PNG and JPEG go as files, BMP as pixels", false, {kPng, kJpeg, kBmp}, {}, -1, -1,
     {"setOutput a.pdf", "begin a", "png a.png 40x30", "finish", "setOutput b.pdf", "begin b", "jpeg b.jpg 40x30",
      "finish", "setOutput c.pdf", "begin c", "rgb 40x30", "finish"},
     {"C a.png", "OK", "C b.jpg", "OK", "C c.bmp", "OK"},
     {"started 1", "percent 1 100", "started 2", "percent 2 100", "started 3", "percent 3 100"},
     {},
     {{"a.pdf", 1}, {"b.pdf", 1}, {"c.pdf", 1}}},
    {"a JPEG named .png goes as JPEG", false, {kJpegAsPng}, {}, -1, -1,
     {"setOutput d.pdf", "begin d", "jpeg d.png 40x30", "finish"},
     {"C d.png", "OK"},
     {"started 1", "percent 1 100"},
     {},
     {{"d.pdf", 1}}},
    {"one each: an unreadable picture is refused and fails its row", false, {kPng, kBroken, kBmp}, {}, -1, -1,
     {"setOutput a.pdf", "begin a", "png a.png 40x30", "finish", "setOutput c.pdf", "begin c", "rgb 40x30", "finish"},
     {"C a.png", "OK", "C bad.png", "F -1", "C c.bmp", "OK"},
     {"started 1", "percent 1 100", "started 2", "failed 2 0", "started 3", "percent 3 100"},
     {"unknown format: bad.png"},
     {{"a.pdf", 1}, {"c.pdf", 1}}},
    {"one each: a failed image call leaves no PDF", false, {kPng, kBmp}, {0, 3}, -1, -1,
     {"setOutput a.pdf", "begin a", "png a.png 40x30", "finish", "setOutput c.pdf", "begin c", "rgb 40x30",
      "setOutput "},
     {"C a.png", "OK", "C c.bmp", "F 3"},
     {"started 1", "percent 1 100", "started 2", "failed 2 0"},
     {},
     {{"a.pdf", 1}}},
    {"one each: closing while picture 2 is drawn lets it finish whole", false, {kPng, kJpeg, kBmp}, {}, -1, 1,
     {"setOutput a.pdf", "begin a", "png a.png 40x30", "finish", "setOutput b.pdf", "begin b", "jpeg b.jpg 40x30",
      "finish"},
     {"C a.png", "OK", "C b.jpg"},
     {"started 1", "percent 1 100", "started 2"},
     {},
     {{"a.pdf", 1}, {"b.pdf", 1}}},
    // Each "Finished" comes once the PDF holding the picture is written.
    {"merged: a refused picture fails its row; settings and begin come with the first readable one", true,
     {kBroken, kPng, kJpeg}, {}, -1, -1,
     {"setOutput all.pdf", "begin all", "png a.png 40x30", "jpeg b.jpg 40x30", "finish"},
     {"C bad.png", "F -1", "C a.png", "C b.jpg", "OK", "OK"},
     {"started 1", "failed 1 0", "started 2", "percent 2 100", "started 3", "percent 3 100"},
     {"unknown format: bad.png"},
     {{"all.pdf", 2}}},
    {"merged: nothing readable writes nothing", true, {kBroken, kXbm}, {}, -1, -1,
     {"setOutput all.pdf", "setOutput "},
     {"C bad.png", "F -1", "C x.xbm", "F -1"},
     {"started 1", "failed 1 0", "started 2", "failed 2 0"},
     {"unknown format: bad.png", "unknown format: x.xbm"},
     {}},
    {"merged: a failed picture fails its row, the rest go in", true, {kPng, kBmp, kJpeg}, {0, 3}, -1, -1,
     {"setOutput all.pdf", "begin all", "png a.png 40x30", "rgb 40x30", "jpeg b.jpg 40x30", "finish"},
     {"C a.png", "C c.bmp", "F 3", "C b.jpg", "OK", "OK"},
     {"started 1", "percent 1 100", "started 2", "failed 2 0", "started 3", "percent 3 100"},
     {},
     {{"all.pdf", 2}}},
    {"merged: every picture failed writes nothing", true, {kPng}, {3}, -1, -1,
     {"setOutput all.pdf", "begin all", "png a.png 40x30", "setOutput "},
     {"C a.png", "F 3"},
     {"started 1", "failed 1 0"},
     {},
     {}},
    {"merged: Stop after picture 2 of 5 still draws the rest, marked stopped", true,
     {kPng, kJpeg, kBmp, kJpegAsPng, kGif}, {}, 2, -1,
     {"setOutput all.pdf", "begin all", "png a.png 40x30", "jpeg b.jpg 40x30", "rgb 40x30", "jpeg d.png 40x30",
      "rgb 40x30", "finish"},
     {"C a.png", "C b.jpg", "C c.bmp", "C d.png", "C e.gif", "OK", "OK", "OK", "OK", "OK"},
     {"started 1", "percent 1 100", "started 2", "percent 2 100", "started 3", "stopped 3 0", "started 4", "stopped 4 0",
      "started 5", "stopped 5 0"},
     {},
     {{"all.pdf", 5}}},
    {"merged: closing while picture 2 is drawn leaves no PDF", true, {kPng, kJpeg, kBmp}, {}, -1, 1,
     {"setOutput all.pdf", "begin all", "png a.png 40x30", "jpeg b.jpg 40x30", "setOutput "},
     {"C a.png", "C b.jpg"},
     {"started 1", "percent 1 100", "started 2"},
     {},
     {}},
    // clang-format on
};

}  // namespace

TEST_F(ImageModeTest, Runs)
{
    for (const ImageRunCase& c : kImageRunCases) {
        SCOPED_TRACE(c.name);
        ResetRun();
        StartRecorder();
        UsePictures(c.pictures, c.merge);
        recorder->failures = c.failures;
        recorder->beforeImage = [&](int call) {
            if (call == c.stopAtImage)
                RunState = RUN_STOP_REQUESTED;
            if (call == c.closeAtImage)
                ClosingFlag = true;
        };
        ImageMode::Start(Rows());

        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(Log(), ImageLog(c.log));
        EXPECT_EQ(RowEvents(), c.events);
        EXPECT_EQ(ToldTexts(), c.told);
        EXPECT_TRUE(prompt.Asked().empty());
        // Only whole PDFs: no half-written file and no leftover of the safe save.
        std::vector<std::string> wanted;
        for (const auto& pdf : c.pdfs)
            wanted.push_back(pdf.first);
        EXPECT_EQ(testsupport::ListFolder(out), wanted);
        for (const auto& [name, pages] : c.pdfs)
            EXPECT_EQ(testsupport::PageCount(outDir / name), pages) << name;
        EXPECT_EQ(top.Count(), 0u);
    }
}

TEST_F(ImageModeTest, ReplaceRefusedWritesNothing)
{
    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merged" : "one each");
        ResetRun();
        StartRecorder();
        UsePictures({kPng, kJpeg}, merge);
        testsupport::WriteFile(outDir / (merge ? "all.pdf" : "a.pdf"), "old");
        prompt.Script({wxNO});
        ImageMode::Start(Rows());

        EXPECT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(testsupport::ReadFile(outDir / (merge ? "all.pdf" : "a.pdf")), "old");
        const std::vector<std::string> calls =
            merge ? std::vector<std::string>{}
                  : std::vector<std::string>{"setOutput b.pdf", "begin b", "jpeg b.jpg 40x30", "finish"};
        EXPECT_EQ(recorder->calls, calls);
    }
}

TEST_F(ImageModeTest, SettingsComeFromThePageOptionsOfTheRun)
{
    const PageOption option = SamplePageOption();
    UsePictures({{"holiday.2024.png", Kind::Png}});
    snapshot->SetPageOption(option);
    ImageMode::Start(Rows());

    ASSERT_EQ(recorder->begun.size(), 1u);
    ExpectSettings(recorder->begun[0], option, "holiday.2024");
    // The owner password took effect in the PDF itself.
    const std::string encryption =
        testsupport::RunCommand("qpdf --show-encryption " + testsupport::ShellQuote(outDir / "holiday.2024.pdf"));
    EXPECT_NE(encryption.find("extract for any purpose: not allowed"), std::string::npos) << encryption;
}

namespace {

// One picture format of the mode, written by wxImage: what pdfimages must list and how
// the right half must come out.
struct FormatCase {
    const char* file;
    wxBitmapType type;
    const char* pngFormat;  // wxIMAGE_OPTION_PNG_FORMAT, or null
    enum { Opaque, Alpha, Mask } transparency;
    const char* encoding;  // pdfimages' enc column
    int tolerance;         // per channel, for lossy formats
};

const FormatCase kFormats[] = {
    {"rgb.png", wxBITMAP_TYPE_PNG, "0", FormatCase::Opaque, "image", 2},
    {"grey.png", wxBITMAP_TYPE_PNG, "2", FormatCase::Opaque, "image", 2},
    {"palette.png", wxBITMAP_TYPE_PNG, "4", FormatCase::Opaque, "image", 2},
    {"rgba.png", wxBITMAP_TYPE_PNG, "0", FormatCase::Alpha, "image", 2},
    {"photo.jpg", wxBITMAP_TYPE_JPEG, nullptr, FormatCase::Opaque, "jpeg", 24},
    {"plain.bmp", wxBITMAP_TYPE_BMP, nullptr, FormatCase::Opaque, "image", 2},
    {"plain.gif", wxBITMAP_TYPE_GIF, nullptr, FormatCase::Opaque, "image", 2},
    {"clear.gif", wxBITMAP_TYPE_GIF, nullptr, FormatCase::Mask, "image", 2},
    {"plain.tif", wxBITMAP_TYPE_TIFF, nullptr, FormatCase::Opaque, "image", 2},
    {"clear.tif", wxBITMAP_TYPE_TIFF, nullptr, FormatCase::Alpha, "image", 2},
    {"plain.pcx", wxBITMAP_TYPE_PCX, nullptr, FormatCase::Opaque, "image", 2},
    {"plain.pnm", wxBITMAP_TYPE_PNM, nullptr, FormatCase::Opaque, "image", 2},
    {"plain.tga", wxBITMAP_TYPE_TGA, nullptr, FormatCase::Opaque, "image", 2},
    {"clear.tga", wxBITMAP_TYPE_TGA, nullptr, FormatCase::Alpha, "image", 2},
    {"plain.xpm", wxBITMAP_TYPE_XPM, nullptr, FormatCase::Opaque, "image", 2},
    {"clear.xpm", wxBITMAP_TYPE_XPM, nullptr, FormatCase::Mask, "image", 2},
    {"clear.ico", wxBITMAP_TYPE_ICO, nullptr, FormatCase::Alpha, "image", 2},
    {"clear.cur", wxBITMAP_TYPE_CUR, nullptr, FormatCase::Alpha, "image", 2},
};

}  // namespace

TEST_F(ImageModeTest, EveryReadableFormatComesOutRight)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.file);
        ResetRun();
        StartRecorder();
        const std::string path = inDir / c.file;
        wxImage image = TwoHalves();
        if (c.pngFormat)
            image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, c.pngFormat);
        // The transparent half is black underneath: dropping the transparency shows it.
        if (c.transparency != FormatCase::Opaque) {
            for (int y = 0; y < kHeight; ++y)
                for (int x = kWidth / 2; x < kWidth; ++x)
                    image.SetRGB(x, y, 0, 0, 0);
        }
        if (c.transparency == FormatCase::Alpha) {
            image.InitAlpha();
            for (int y = 0; y < kHeight; ++y)
                for (int x = kWidth / 2; x < kWidth; ++x)
                    image.SetAlpha(x, y, 0);
        } else if (c.transparency == FormatCase::Mask) {
            image.SetMaskColour(0, 0, 0);
        }
        Save(image, path, c.type);

        // The fixture holds what the row claims, read back the way the driver reads it.
        wxImage back;
        ASSERT_TRUE(back.LoadFile(wxString::FromUTF8(path), c.type));
        const Rgb left{back.GetRed(5, 5), back.GetGreen(5, 5), back.GetBlue(5, 5)};
        Rgb right{back.GetRed(35, 5), back.GetGreen(35, 5), back.GetBlue(35, 5)};
        if (c.transparency != FormatCase::Opaque) {
            ASSERT_TRUE(back.HasAlpha() || back.HasMask());
            ASSERT_TRUE(back.IsTransparent(35, 5));
            right = kWhite;
        }

        UseRun({path}, out);
        ImageMode::Start(Rows());

        const std::string pdf = outDir / (std::string(c.file).substr(0, std::string(c.file).rfind('.')) + ".pdf");
        ASSERT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "percent 1 100"}));
        const std::vector<std::string> images = testsupport::PdfImages(pdf);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].substr(0, 8), "1 40x30 ");
        EXPECT_EQ(images[0].substr(images[0].rfind(' ') + 1), c.encoding);

        const wxImage page = Render(pdf, 1, scratch.path());
        const wxPoint at = PictureTopLeft();
        EXPECT_TRUE(Near(page, at.x + 10, at.y + 15, left, c.tolerance));
        EXPECT_TRUE(Near(page, at.x + 30, at.y + 15, right, c.tolerance));
        EXPECT_TRUE(Near(page, 100, 100, kWhite, 0));  // the page around the picture
    }
}

namespace {

// The quarters picture: opaque red top left, opaque blue top right, half-transparent green
// bottom left and a clear bottom right, black under the clear and half-clear pixels. A
// picture drawn upside down, mirrored or on black shows in at least one quarter.
struct Rgba {
    unsigned char r, g, b, a;
};

Rgba QuarterPixel(int x, int y)
{
    const bool right = x >= kWidth / 2;
    if (y < kHeight / 2)
        return right ? Rgba{30, 60, 200, 255} : Rgba{220, 30, 30, 255};
    return right ? Rgba{0, 0, 0, 0} : Rgba{0, 140, 0, 128};
}

wxImage QuartersImage()
{
    wxImage image(kWidth, kHeight);
    image.InitAlpha();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba p = QuarterPixel(x, y);
            image.SetRGB(x, y, p.r, p.g, p.b);
            image.SetAlpha(x, y, p.a);
        }
    }
    return image;
}

void PutLittleEndian(std::string& out, unsigned long long value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A run-length TGA of 32 bits a pixel with 8 bits of alpha, its rows stored from the bottom
// or from the top, its columns from the left or from the right, as the header's origin bits
// say.
std::string RunLengthTga(bool topDown, bool rightToLeft)
{
    std::string tga;
    PutLittleEndian(tga, 0, 2);  // no image id, no colour map
    tga += '\x0A';               // run-length true colour
    PutLittleEndian(tga, 0, 5);  // colour map: first entry, length, entry size
    PutLittleEndian(tga, 0, 4);  // x and y origin
    PutLittleEndian(tga, kWidth, 2);
    PutLittleEndian(tga, kHeight, 2);
    tga += '\x20';  // 32 bits a pixel
    tga += static_cast<char>(8 | (rightToLeft ? 0x10 : 0) | (topDown ? 0x20 : 0));
    for (int row = 0; row < kHeight; ++row) {
        const int y = topDown ? row : kHeight - 1 - row;
        std::vector<std::string> pixels;
        for (int column = 0; column < kWidth; ++column) {
            const Rgba p = QuarterPixel(rightToLeft ? kWidth - 1 - column : column, y);
            pixels.push_back(
                {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r), static_cast<char>(p.a)});
        }
        // Runs of equal pixels as run packets, anything else as raw packets of one pixel.
        for (size_t at = 0; at < pixels.size();) {
            size_t run = 1;
            while (at + run < pixels.size() && run < 128 && pixels[at + run] == pixels[at])
                ++run;
            tga += run > 1 ? static_cast<char>(0x80 | (run - 1)) : '\0';
            tga += pixels[at];
            at += run;
        }
    }
    return tga;
}

// A 32-bit BMP with an alpha channel: the header size picks the kind (40: plain BGRA whose
// fourth byte is alpha; 108 or 124: a V4 or V5 header whose bit fields name the alpha mask),
// rows from the bottom unless topDown.
std::string Bmp32(unsigned headerSize, bool topDown)
{
    std::string info;
    PutLittleEndian(info, headerSize, 4);
    PutLittleEndian(info, kWidth, 4);
    PutLittleEndian(info, static_cast<unsigned>(topDown ? -kHeight : kHeight), 4);
    PutLittleEndian(info, 1, 2);
    PutLittleEndian(info, 32, 2);
    PutLittleEndian(info, headerSize > 40 ? 3 : 0, 4);  // bit fields, or plain
    PutLittleEndian(info, kWidth * kHeight * 4, 4);
    PutLittleEndian(info, 2835, 4);
    PutLittleEndian(info, 2835, 4);
    PutLittleEndian(info, 0, 8);
    if (headerSize > 40) {
        for (unsigned mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
            PutLittleEndian(info, mask, 4);
        PutLittleEndian(info, 0x73524742, 4);  // sRGB
        info.resize(headerSize, '\0');
    }
    std::string pixels;
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba p = QuarterPixel(x, topDown ? row : kHeight - 1 - row);
            pixels += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r), static_cast<char>(p.a)};
        }
    }
    std::string file = "BM";
    PutLittleEndian(file, static_cast<unsigned>(14 + info.size() + pixels.size()), 4);
    PutLittleEndian(file, 0, 4);
    PutLittleEndian(file, static_cast<unsigned>(14 + info.size()), 4);
    return file + info + pixels;
}

}  // namespace

// A run-length TGA and a 32-bit BMP with alpha look like their PNG twin: upright, the right
// way round and on the page's white, quarter by quarter.
TEST_F(ImageModeTest, TransparentTgaAndBmpLookLikeTheirPngTwin)
{
    Save(QuartersImage(), inDir / "twin.png", wxBITMAP_TYPE_PNG);
    const struct {
        const char* file;
        std::string bytes;
    } pictures[] = {
        {"bottom-up.tga", RunLengthTga(false, false)},
        {"top-down.tga", RunLengthTga(true, false)},
        {"bottom-up-mirrored.tga", RunLengthTga(false, true)},
        {"top-down-mirrored.tga", RunLengthTga(true, true)},
        {"plain.bmp", Bmp32(40, false)},
        {"v4.bmp", Bmp32(108, false)},
        {"v5.bmp", Bmp32(124, false)},
        {"v5-top-down.bmp", Bmp32(124, true)},
    };
    std::vector<std::string> paths{inDir / "twin.png"};
    for (const auto& picture : pictures) {
        testsupport::WriteFile(inDir / picture.file, picture.bytes);
        paths.push_back(inDir / picture.file);
    }
    UseRun(paths, out);
    ImageMode::Start(Rows());
    ASSERT_EQ(testsupport::ListFolder(out).size(), paths.size());

    const wxImage twin = Render(outDir / "twin.pdf", 1, scratch.path());
    const wxPoint at = PictureTopLeft();
    // The middle of each quarter.
    const wxPoint quarters[] = {{10, 7}, {30, 7}, {10, 22}, {30, 22}};
    for (const wxPoint& q : quarters) {
        const Rgba p = QuarterPixel(q.x, q.y);
        const int a = p.a;
        const Rgb onWhite{(p.r * a + 255 * (255 - a)) / 255, (p.g * a + 255 * (255 - a)) / 255,
                          (p.b * a + 255 * (255 - a)) / 255};
        ASSERT_TRUE(Near(twin, at.x + q.x, at.y + q.y, onWhite, 2)) << "the twin itself, quarter " << q.x << "," << q.y;
    }
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        const std::string name = picture.file;
        const wxImage page = Render(outDir / (name.substr(0, name.rfind('.')) + ".pdf"), 1, scratch.path());
        for (const wxPoint& q : quarters) {
            const Rgb want{twin.GetRed(at.x + q.x, at.y + q.y), twin.GetGreen(at.x + q.x, at.y + q.y),
                           twin.GetBlue(at.x + q.x, at.y + q.y)};
            EXPECT_TRUE(Near(page, at.x + q.x, at.y + q.y, want, 2)) << "quarter " << q.x << "," << q.y;
        }
    }
}

TEST_F(ImageModeTest, AJpegGoesInByteForByte)
{
    UsePictures({kJpeg});
    ImageMode::Start(Rows());
    testsupport::RunCommand("pdfimages -j " + testsupport::ShellQuote(outDir / "b.pdf") + " " +
                            testsupport::ShellQuote(scratch / "img"));
    const std::string file = testsupport::ReadFile(inDir / "b.jpg");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(testsupport::ReadFile(scratch / "img-000.jpg") == file);
}

TEST_F(ImageModeTest, PicturesThatCannotBeReadAreRefused)
{
    const std::vector<std::pair<std::string, Kind>> unreadable = {
        {"random.jpg", Kind::RandomBytes},
        {"cut.png", Kind::TruncatedPng},
        {"huge.png", Kind::HugePng},
        {"huge.bmp", Kind::HugeBmp},
        {"pipe.png", Kind::Fifo},
        {"folder.jpg", Kind::Folder},
        {"x.xbm", Kind::Xbm},
        {"empty.tga", Kind::Empty},
    };
    for (const auto& picture : unreadable) {
        SCOPED_TRACE(picture.first);
        ResetRun();
        StartRecorder();
        UsePictures({picture});
        ImageMode::Start(Rows());

        EXPECT_EQ(ToldTexts(), std::vector<std::string>{"unknown format: " + picture.first});
        EXPECT_EQ(Log(), ImageLog({"C " + picture.first, "F -1"}));
        EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "failed 1 0"}));
        EXPECT_TRUE(recorder->calls.empty());
        EXPECT_TRUE(testsupport::ListFolder(out).empty());
    }
}

TEST_F(ImageModeTest, AnOutputThatCannotBeWrittenFailsItsRow)
{
    MakePicture(inDir / "a.png", Kind::Png);
    // The output folder is gone by the time the run writes.
    UseRun({inDir / "a.png"}, out + "/missing");
    ImageMode::Start(Rows());

    const LogLines log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "# Fail [] [3]");
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "failed 1 0"}));
}

TEST_F(ImageModeTest, WithoutARecordRowsFailAndNothingIsDrawn)
{
    UsePictures({kPng});
    ImageMode::SetPdfService(nullptr);
    ImageMode::Start(Rows());
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(RowEvents(), (std::vector<std::string>{"started 1", "failed 1 0"}));

    // A frame that goes takes back only its own record.
    PagesmithService other{};
    ImageMode::SetPdfService(&recorder->base);
    ImageMode::ForgetPdfService(&other);
    EXPECT_EQ(ImageMode::GetPdfService(), &recorder->base);
    ImageMode::ForgetPdfService(&recorder->base);
    EXPECT_EQ(ImageMode::GetPdfService(), nullptr);
}

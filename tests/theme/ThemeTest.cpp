// The shipped default theme: every entry and layout element the program reads is there,
// the pieces fit where the windows put them, and the outlines follow the mask rules.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "DomainInterface.h"
#include "ImageUtil.h"
#include "TestSupport.h"
#include "ThemeCatalog.h"

namespace {

using themecatalog::Edge;

class ThemeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ImageUtil::SetThemeArchivePath(wxString::FromUTF8(testsupport::StageDir() + "/Themes/default.zip"));
        for (const auto& entry : themecatalog::kImages) {
            wxImage image;
            if (ImageUtil::ReadThemeImage(entry.path, wxBITMAP_TYPE_PNG, image))
                Images()[entry.path] = image;
        }
    }
    static void TearDownTestSuite() { ImageUtil::SetThemeArchivePath(wxString()); }

    static std::map<std::string, wxImage>& Images()
    {
        static std::map<std::string, wxImage> images;
        return images;
    }
    static wxSize SizeOf(const std::string& entry)
    {
        auto it = Images().find(entry);
        return it == Images().end() ? wxSize(0, 0) : it->second.GetSize();
    }
    static LayoutRect Rect(const char* path)
    {
        static DomainInterface layout(wxString::FromUTF8(testsupport::StageDir() + "/Themes/face.xml"));
        LayoutRect rect;
        EXPECT_TRUE(layout.GetRect(wxSplit(path, ':', '\0'), rect)) << path;
        return rect;
    }
};

TEST_F(ThemeTest, ArchiveHoldsExactlyTheListedEntries)
{
    EXPECT_EQ(57, themecatalog::kImageCount);
    std::set<std::string> listed;
    for (const auto& entry : themecatalog::kImages)
        EXPECT_TRUE(listed.insert(entry.path).second) << "listed twice: " << entry.path;

    wxFFileInputStream file(wxString::FromUTF8(testsupport::StageDir() + "/Themes/default.zip"));
    ASSERT_TRUE(file.IsOk());
    wxZipInputStream zip(file);
    std::set<std::string> stored;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
        if (!entry->IsDir())
            stored.insert(entry->GetName(wxPATH_UNIX).utf8_string());
    EXPECT_EQ(listed, stored);
}

void CheckImage(const themecatalog::ImageEntry& entry, const wxImage* image)
{
    SCOPED_TRACE(entry.path);
    ASSERT_NE(nullptr, image) << "does not open or decode";
    ASSERT_EQ(wxSize(entry.width, entry.height), image->GetSize());
    const bool alpha = image->HasAlpha();
    if (entry.edge == Edge::Opaque) {
        EXPECT_FALSE(alpha);
    }
    if (entry.edge == Edge::Shaped) {
        ASSERT_TRUE(alpha);
    }
    int outside = 0, black = 0, partial = 0;
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x) {
            const int a = alpha ? image->GetAlpha(x, y) : 255;
            const bool isBlack = image->GetRed(x, y) == 0 && image->GetGreen(x, y) == 0 && image->GetBlue(x, y) == 0;
            if (a == 0 && !isBlack)
                ++outside;  // a transparent pixel must be RGB 0
            if (a > 0 && isBlack)
                ++black;  // black is the mask colour: nothing visible may use it
            if (a != 0 && a != 255)
                ++partial;
        }
    EXPECT_EQ(0, outside) << "transparent pixels that are not RGB 0";
    EXPECT_EQ(0, black) << "visible pixels of pure black";
    if (entry.edge == Edge::Shaped) {
        EXPECT_EQ(0, partial) << "an outline needs binary alpha";
        EXPECT_EQ(0, image->GetAlpha(0, 0)) << "a shaped window has rounded corners";
        EXPECT_EQ(0, image->GetAlpha(image->GetWidth() - 1, image->GetHeight() - 1));
        EXPECT_EQ(255, image->GetAlpha(image->GetWidth() / 2, image->GetHeight() / 2));
    }
}

TEST_F(ThemeTest, EveryEntryDecodesWithItsSizeAndEdgeRules)
{
    for (const auto& entry : themecatalog::kImages) {
        auto it = Images().find(entry.path);
        CheckImage(entry, it == Images().end() ? nullptr : &it->second);
    }
}

TEST_F(ThemeTest, EveryLayoutPathExistsAsListed)
{
    const char* const required[] = {
        "titlebar",
        "menubar",
        "radiobar",
        "selectwidow",
        "toolbar",
        "outputwindow",
        "startwinow",
        "outputwindow:statictext",
        "outputwindow:sourceradio",
        "outputwindow:customizeradio",
        "outputwindow:textctrl",
        "outputwindow:browsebutton",
    };
    std::set<std::string> listed;
    for (const auto& entry : themecatalog::kLayout) {
        SCOPED_TRACE(entry.path);
        listed.insert(entry.path);
        LayoutRect rect = Rect(entry.path);
        EXPECT_EQ(entry.x, rect.x);
        EXPECT_EQ(entry.y, rect.y);
        EXPECT_EQ(entry.width, rect.width);
        EXPECT_EQ(entry.height, rect.height);
        EXPECT_GT(rect.width, 0);
        EXPECT_GT(rect.height, 0);
    }
    for (const char* path : required)
        EXPECT_EQ(1u, listed.count(path)) << path;
}

bool Inside(const wxRect& inner, const wxRect& outer)
{
    return outer.Contains(inner);
}

wxRect ToRect(const LayoutRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}

// A button whose hover or pressed look equals its normal one gives the user no answer.
TEST_F(ThemeTest, ButtonStatesShareTheirSizeAndLookDifferent)
{
    std::map<std::string, wxSize> first;
    std::map<std::string, std::vector<std::string>> states;
    for (const auto& entry : themecatalog::kImages) {
        std::string path = entry.path;
        size_t dash = path.rfind('-');
        if (dash == std::string::npos)
            continue;
        std::string state = path.substr(dash + 1);
        if (state != "normal.png" && state != "current.png" && state != "pressed.png")
            continue;
        std::string base = path.substr(0, dash);
        wxSize size = SizeOf(path);
        auto [it, added] = first.emplace(base, size);
        EXPECT_EQ(it->second, size) << path;
        states[base].push_back(path);
    }
    for (const auto& [base, paths] : states)
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t k = i + 1; k < paths.size(); ++k)
                EXPECT_FALSE(SamePixels(Images()[paths[i]], Images()[paths[k]])) << paths[i] << " and " << paths[k];
    EXPECT_EQ(SizeOf("image/start/start-normal.png"), SizeOf("image/start/stop-normal.png"));
    EXPECT_EQ(SizeOf("image/base/radio-uncheck.png"), SizeOf("image/base/radio-checked.png"));
}

TEST_F(ThemeTest, MainWindowPiecesFitWhereTheyArePlaced)
{
    const wxSize screen = SizeOf("image/screen1.png");
    ASSERT_EQ(wxSize(themecatalog::kFrameWidth, themecatalog::kFrameHeight), screen);
    const wxRect frame(wxPoint(0, 0), screen);

    const char* const panels[] = {"titlebar",    "menubar",      "radiobar",  "toolbar",
                                  "selectwidow", "outputwindow", "startwinow"};
    for (const char* a : panels) {
        EXPECT_TRUE(Inside(ToRect(Rect(a)), frame)) << a;
        for (const char* b : panels) {
            if (std::string(a) < b) {
                EXPECT_FALSE(ToRect(Rect(a)).Intersects(ToRect(Rect(b)))) << a << " overlaps " << b;
            }
        }
    }

    // Title bar: minimise at (701, 5), close 4 px right of it, both inside the bar.
    const wxRect title = ToRect(Rect("titlebar"));
    const wxSize minimise = SizeOf("image/titlebar/minimize-normal.png");
    const wxSize close = SizeOf("image/base/close-normal.png");
    const wxRect closeRect(themecatalog::kTitleButtonX + minimise.x + themecatalog::kTitleButtonGap,
                           themecatalog::kTitleButtonY, close.x, close.y);
    EXPECT_TRUE(Inside(wxRect(wxPoint(themecatalog::kTitleButtonX, themecatalog::kTitleButtonY), minimise),
                       wxRect(title.GetSize())));
    EXPECT_TRUE(Inside(closeRect, wxRect(title.GetSize())));
    EXPECT_LE(closeRect.GetRight(), screen.x - themecatalog::kFrameCornerRadius / 2);

    // Menu bar: buttons from x 8, 5 px apart, vertically inside.
    const wxRect menu = ToRect(Rect("menubar"));
    int x = 8;
    for (const char* name : {"file", "edit", "help"}) {
        wxSize size = SizeOf(std::string("image/menubar/") + name + "-normal.png");
        EXPECT_LE(size.y, menu.height) << name;
        x += size.x + 5;
    }
    EXPECT_LE(x, menu.width);

    // Mode bar and tool bar: buttons edge to edge from the left.
    struct Row {
        const char* panel;
        std::vector<std::string> buttons;
    };
    const Row rows[] = {
        {"radiobar",
         {"image/radiobar/text-to-pdf-normal.png", "image/radiobar/image-to-pdf-normal.png",
          "image/radiobar/word-to-pdf-normal.png", "image/radiobar/mobi-to-pdf-normal.png"}},
        {"toolbar",
         {"image/toolbar/add-file-normal.png", "image/toolbar/add-folder-normal.png", "image/toolbar/delete-normal.png",
          "image/toolbar/clear-all-normal.png"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.panel);
        const wxRect bar = ToRect(Rect(row.panel));
        int width = 0;
        for (const auto& button : row.buttons) {
            EXPECT_LE(SizeOf(button).y, bar.height) << button;
            width += SizeOf(button).x;
        }
        EXPECT_LE(width, bar.width);
    }

    // The list shows five columns, its row labels and a vertical scroll bar.
    EXPECT_GE(Rect("selectwidow").width,
              themecatalog::kListColumnsWidth + themecatalog::kListRowLabelWidth + themecatalog::kListScrollBarRoom);

    // Start and Stop at (0, 0) of their panel.
    const wxRect start = ToRect(Rect("startwinow"));
    EXPECT_TRUE(Inside(wxRect(SizeOf("image/start/start-normal.png")), wxRect(start.GetSize())));
}

TEST_F(ThemeTest, OutputPanelLeavesRoomForTheMergeBox)
{
    const wxRect panel(wxPoint(0, 0), ToRect(Rect("outputwindow")).GetSize());
    const wxRect browse = ToRect(Rect("outputwindow:browsebutton"));
    const wxSize browseSize = SizeOf("image/output/browse-normal.png");
    const wxRect open(browse.x + browseSize.x + themecatalog::kOpenButtonGap, browse.y,
                      SizeOf("image/output/open-normal.png").x, SizeOf("image/output/open-normal.png").y);
    // "Merge into one file" with its box needs about 150 x 20 at (435, 40).
    const wxRect merge(themecatalog::kMergeCheckX, themecatalog::kMergeCheckY, 150, 20);
    const wxRect radioSize(SizeOf("image/base/radio-checked.png"));
    EXPECT_LE(radioSize.height, Rect("outputwindow:sourceradio").height);

    const std::pair<const char*, wxRect> parts[] = {
        {"statictext", ToRect(Rect("outputwindow:statictext"))},
        {"sourceradio", ToRect(Rect("outputwindow:sourceradio"))},
        {"customizeradio", ToRect(Rect("outputwindow:customizeradio"))},
        {"textctrl", ToRect(Rect("outputwindow:textctrl"))},
        {"browse", wxRect(browse.GetPosition(), browseSize)},
        {"open", open},
        {"merge", merge},
    };
    for (const auto& [name, rect] : parts) {
        EXPECT_TRUE(Inside(rect, panel)) << name;
        for (const auto& [other, otherRect] : parts) {
            if (std::string(name) < other) {
                EXPECT_FALSE(rect.Intersects(otherRect)) << name << " overlaps " << other;
            }
        }
    }
}

TEST_F(ThemeTest, DialogPiecesFitTheirSkins)
{
    const wxSize about = SizeOf("image/base/background.png");
    const wxSize ok = SizeOf("image/about/ok-normal.png");
    const wxSize close = SizeOf("image/base/close-normal.png");
    EXPECT_TRUE(Inside(wxRect(wxPoint(themecatalog::kAboutOkX, themecatalog::kAboutOkY), ok), wxRect(about)));
    const wxRect aboutClose(about.x - themecatalog::kAboutCloseMarginRight - close.x, themecatalog::kAboutCloseTop,
                            close.x, close.y);
    EXPECT_TRUE(Inside(aboutClose, wxRect(0, 0, about.x, themecatalog::kDialogHeaderHeight)));

    // Proxy dialog: five rows of label and field, then OK and Cancel under them.
    const wxSize proxy = SizeOf("image/base/settingdialog.png");
    EXPECT_LE(60 + 80 + 5 + 150, proxy.x - 10);
    const wxRect okRect(proxy.x - 40 - 2 * ok.x, 200 + 35, ok.x, ok.y);
    const wxRect cancelRect(proxy.x - 20 - ok.x, okRect.y, SizeOf("image/about/cancel-normal.png").x,
                            SizeOf("image/about/cancel-normal.png").y);
    EXPECT_TRUE(Inside(okRect, wxRect(proxy)));
    EXPECT_TRUE(Inside(cancelRect, wxRect(proxy)));
    EXPECT_FALSE(okRect.Intersects(cancelRect));
    const wxRect proxyClose(proxy.x - themecatalog::kDialogCloseMarginRight - close.x, themecatalog::kDialogCloseTop,
                            close.x, close.y);
    EXPECT_TRUE(Inside(proxyClose, wxRect(0, 0, proxy.x, themecatalog::kDialogHeaderHeight)));
    EXPECT_EQ(wxSize(16, 16), SizeOf("image/application/application.png"));
}

}  // namespace

// The default theme's contents in one place: every image entry of Themes/default.zip with
// its size, and every element of Themes/face.xml with its rectangle. The generator draws
// and writes exactly these; the theme test checks the shipped files against them.
#pragma once

namespace themecatalog {

// How an image meets what lies under it.
enum class Edge {
    Opaque,  // a full rectangle, drawn over a known flat colour
    Shaped,  // the outline of a shaped window: outside pixels RGB 0 with alpha 0, binary alpha
    Soft,    // an icon with smooth alpha; fully transparent pixels are RGB 0
};

struct ImageEntry {
    const char* path;
    int width;
    int height;
    Edge edge;
};

struct LayoutEntry {
    const char* path;  // ":"-separated element names
    int x;
    int y;
    int width;
    int height;
};

// Main window geometry that the controls place by themselves.
inline constexpr int kFrameWidth = 800;
inline constexpr int kFrameHeight = 580;
inline constexpr int kFrameCornerRadius = 10;
inline constexpr int kTitleButtonX = 701;  // minimise button; close follows 4 px right
inline constexpr int kTitleButtonY = 5;
inline constexpr int kTitleButtonGap = 4;
inline constexpr int kMergeCheckX = 435;  // in the output panel
inline constexpr int kMergeCheckY = 40;
inline constexpr int kOpenButtonGap = 5;  // Open sits right of Browse
inline constexpr int kAboutOkX = 340;
inline constexpr int kAboutOkY = 240;
inline constexpr int kAboutCloseMarginRight = 12;
inline constexpr int kAboutCloseTop = 5;
inline constexpr int kDialogCloseMarginRight = 8;
inline constexpr int kDialogCloseTop = 2;
inline constexpr int kDialogHeaderHeight = 30;
// The file list's five columns, its row labels and room for a vertical scroll bar.
inline constexpr int kListColumnsWidth = 200 + 111 + 111 + 160 + 168;
inline constexpr int kListRowLabelWidth = 20;
inline constexpr int kListScrollBarRoom = 15;

inline constexpr LayoutEntry kLayout[] = {
    {"titlebar", 0, 0, 800, 30},
    {"menubar", 0, 30, 800, 24},
    {"radiobar", 7, 62, 786, 52},
    {"selectwidow", 7, 170, 786, 290},
    {"toolbar", 7, 122, 786, 40},
    {"outputwindow", 7, 468, 622, 104},
    {"outputwindow:statictext", 14, 10, 120, 18},
    {"outputwindow:sourceradio", 14, 40, 260, 20},
    {"outputwindow:customizeradio", 14, 72, 90, 20},
    {"outputwindow:textctrl", 112, 70, 330, 24},
    {"outputwindow:browsebutton", 450, 69, 76, 26},
    {"startwinow", 637, 468, 156, 104},
};

inline constexpr ImageEntry kImages[] = {
    {"image/screen1.png", 800, 580, Edge::Shaped},
    {"image/application/application.png", 16, 16, Edge::Soft},
    {"image/titlebar/minimize-normal.png", 44, 20, Edge::Opaque},
    {"image/titlebar/minimize-current.png", 44, 20, Edge::Opaque},
    {"image/titlebar/minimize-pressed.png", 44, 20, Edge::Opaque},
    {"image/base/close-normal.png", 44, 20, Edge::Opaque},
    {"image/base/close-current.png", 44, 20, Edge::Opaque},
    {"image/base/close-pressed.png", 44, 20, Edge::Opaque},
    {"image/base/background.png", 420, 280, Edge::Shaped},
    {"image/base/settingdialog.png", 360, 280, Edge::Shaped},
    {"image/base/information.png", 32, 32, Edge::Soft},
    {"image/base/radio-uncheck.png", 16, 16, Edge::Opaque},
    {"image/base/radio-checked.png", 16, 16, Edge::Opaque},
    {"image/menubar/file-normal.png", 44, 20, Edge::Opaque},
    {"image/menubar/file-pressed.png", 44, 20, Edge::Opaque},
    {"image/menubar/edit-normal.png", 44, 20, Edge::Opaque},
    {"image/menubar/edit-pressed.png", 44, 20, Edge::Opaque},
    {"image/menubar/help-normal.png", 44, 20, Edge::Opaque},
    {"image/menubar/help-pressed.png", 44, 20, Edge::Opaque},
    {"image/radiobar/text-to-pdf-normal.png", 150, 52, Edge::Opaque},
    {"image/radiobar/text-to-pdf-pressed.png", 150, 52, Edge::Opaque},
    {"image/radiobar/image-to-pdf-normal.png", 150, 52, Edge::Opaque},
    {"image/radiobar/image-to-pdf-pressed.png", 150, 52, Edge::Opaque},
    {"image/radiobar/word-to-pdf-normal.png", 150, 52, Edge::Opaque},
    {"image/radiobar/word-to-pdf-pressed.png", 150, 52, Edge::Opaque},
    {"image/radiobar/mobi-to-pdf-normal.png", 150, 52, Edge::Opaque},
    {"image/radiobar/mobi-to-pdf-pressed.png", 150, 52, Edge::Opaque},
    {"image/start/start-normal.png", 156, 104, Edge::Opaque},
    {"image/start/start-current.png", 156, 104, Edge::Opaque},
    {"image/start/start-pressed.png", 156, 104, Edge::Opaque},
    {"image/start/stop-normal.png", 156, 104, Edge::Opaque},
    {"image/start/stop-current.png", 156, 104, Edge::Opaque},
    {"image/start/stop-pressed.png", 156, 104, Edge::Opaque},
    {"image/output/browse-normal.png", 76, 26, Edge::Opaque},
    {"image/output/browse-current.png", 76, 26, Edge::Opaque},
    {"image/output/browse-pressed.png", 76, 26, Edge::Opaque},
    {"image/output/open-normal.png", 76, 26, Edge::Opaque},
    {"image/output/open-current.png", 76, 26, Edge::Opaque},
    {"image/output/open-pressed.png", 76, 26, Edge::Opaque},
    {"image/about/ok-normal.png", 64, 26, Edge::Opaque},
    {"image/about/ok-current.png", 64, 26, Edge::Opaque},
    {"image/about/ok-pressed.png", 64, 26, Edge::Opaque},
    {"image/about/cancel-normal.png", 64, 26, Edge::Opaque},
    {"image/about/cancel-current.png", 64, 26, Edge::Opaque},
    {"image/about/cancel-pressed.png", 64, 26, Edge::Opaque},
    {"image/toolbar/add-file-normal.png", 104, 40, Edge::Opaque},
    {"image/toolbar/add-file-current.png", 104, 40, Edge::Opaque},
    {"image/toolbar/add-file-pressed.png", 104, 40, Edge::Opaque},
    {"image/toolbar/add-folder-normal.png", 104, 40, Edge::Opaque},
    {"image/toolbar/add-folder-current.png", 104, 40, Edge::Opaque},
    {"image/toolbar/add-folder-pressed.png", 104, 40, Edge::Opaque},
    {"image/toolbar/delete-normal.png", 104, 40, Edge::Opaque},
    {"image/toolbar/delete-current.png", 104, 40, Edge::Opaque},
    {"image/toolbar/delete-pressed.png", 104, 40, Edge::Opaque},
    {"image/toolbar/clear-all-normal.png", 104, 40, Edge::Opaque},
    {"image/toolbar/clear-all-current.png", 104, 40, Edge::Opaque},
    {"image/toolbar/clear-all-pressed.png", 104, 40, Edge::Opaque},
};

inline constexpr int kImageCount = sizeof(kImages) / sizeof(kImages[0]);

}  // namespace themecatalog

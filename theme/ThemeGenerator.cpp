// Draws the default theme: every image of ThemeCatalog.h as a PNG under an output folder, and
// the layout file face.xml. Usage: cdthemegen <image folder> <face.xml path>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ThemeCatalog.h"

namespace {

using themecatalog::Edge;

// ---------------------------------------------------------------- palette

struct Rgb {
    // Each channel is in 0..1, the scale that cairo_set_source_rgba takes.
    double r, g, b;
};

// Shifts out each byte of a 0xRRGGBB value and divides it by 255. For example, Hex(0xff8000) gives
// r = 1.0, g = 128/255 ≈ 0.502 and b = 0. The masks drop any bits above the low 24.
constexpr Rgb Hex(unsigned v)
{
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

const Rgb kHeader = Hex(0x1f2b3a);  // title and menu bar, dialog headers
const Rgb kHeaderHover = Hex(0x32445a);
const Rgb kHeaderPressed = Hex(0x3f5670);
const Rgb kHeaderText = Hex(0xd5dde8);
const Rgb kHeaderLine = Hex(0x121a24);
const Rgb kBody = Hex(0xedf1f5);
const Rgb kCard = Hex(0xffffff);
const Rgb kCardBorder = Hex(0xd3dbe4);
const Rgb kFrameBorder = Hex(0x98a6b6);
const Rgb kText = Hex(0x263241);
const Rgb kMuted = Hex(0x6a7888);
const Rgb kFaint = Hex(0xa9b4c0);
const Rgb kAccent = Hex(0x2f6fde);
const Rgb kAccentDark = Hex(0x2359b8);
const Rgb kAccentDeep = Hex(0x1c4896);
const Rgb kStop = Hex(0xd4493f);
const Rgb kStopDark = Hex(0xb63a31);
const Rgb kStopDeep = Hex(0x982f28);
const Rgb kClose = Hex(0xd9443a);
const Rgb kClosePressed = Hex(0xa9332b);
const Rgb kGreen = Hex(0x1f9d55);
const Rgb kButton = Hex(0xf1f4f7);
const Rgb kButtonHover = Hex(0xe3e9ef);
const Rgb kButtonPressed = Hex(0xd3dbe4);
const Rgb kWhite = Hex(0xffffff);

// Badge colour of each conversion mode.
const Rgb kModeText = Hex(0x4b7bd6);
const Rgb kModeImage = Hex(0x2a9d66);
const Rgb kModeWord = Hex(0x2b579a);
const Rgb kModeMobi = Hex(0xdb7a12);

// StateOf picks Current or Pressed from a "-current" or "-pressed" part of the image path, and
// Normal when neither is there.
enum class State { Normal, Current, Pressed };

// ---------------------------------------------------------------- drawing helpers

void SetColour(cairo_t* cr, const Rgb& c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Adds four quarter arcs clockwise, starting at the top-right corner. cairo_arc joins each arc to
// the current point with a straight line, so the edges need no line_to. The new sub-path keeps the
// first arc from joining an earlier point. This only builds the path; callers fill, stroke or clip
// it.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // d converts degrees to radians for cairo_arc.
    const double d = M_PI / 180.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -90 * d, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 90 * d);
    cairo_arc(cr, x + r, y + h - r, r, 90 * d, 180 * d);
    cairo_arc(cr, x + r, y + r, r, 180 * d, 270 * d);
    cairo_close_path(cr);
}

void FillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& c)
{
    RoundRect(cr, x, y, w, h, r);
    SetColour(cr, c);
    cairo_fill(cr);
}

// A card: a filled rounded rectangle with a one-pixel border on the pixel grid.
void Card(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& fill, const Rgb& border)
{
    // The path is inset half a pixel and made one pixel smaller, so the one-pixel stroke centred
    // on it covers exactly the outermost pixel row. With x = 0 and w = 10, the path runs 0.5..9.5
    // and the stroke fills pixels 0 and 9.
    RoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    SetColour(cr, fill);
    // fill_preserve keeps the path, so the border is stroked on the same outline.
    cairo_fill_preserve(cr);
    SetColour(cr, border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, const Rgb& c)
{
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, c);
    cairo_fill(cr);
}

// Width and colour are set on each call, but the line cap is whatever an earlier call left on cr.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgb& c)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    SetColour(cr, c);
    cairo_stroke(cr);
}

enum class Align { Left, Centre };

// Draws `text` vertically centred in the box; answers its width. The size shrinks until the
// text fits the box width.
int Text(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double px, bool bold,
         const Rgb& colour, Align align)
{
    // A new layout is made on each call and unreferenced before returning.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // Tells the layout that its context's font options changed, so the options set above take
    // effect before measuring.
    pango_layout_context_changed(layout);
    pango_layout_set_text(layout, text.c_str(), -1);
    int tw = 0, th = 0;
    // Starts at px and steps down 0.5 px per pass until the measured width fits w. It also stops
    // at the first size at or below 5, so text that never fits is drawn at that floor, wider than
    // the box. With px = 12.5 that floor is exactly 5.
    for (double size = px;; size -= 0.5) {
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans, FreeSans, Sans");
        pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // The absolute size is in device pixels, scaled to Pango units.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_get_pixel_size(layout, &tw, &th);
        if (tw <= w || size <= 5)
            break;
    }
    // Centre puts the text at x + (w - tw) / 2. For example, w = 100 and tw = 60 start it at x +
    // 20. Left uses x even when tw > w.
    double tx = align == Align::Centre ? x + (w - tw) / 2.0 : x;
    double ty = y + (h - th) / 2.0;
    // Rounding puts the layout origin on whole pixels, so glyph hinting lines up with the pixel
    // grid.
    cairo_move_to(cr, std::round(tx), std::round(ty));
    SetColour(cr, colour);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    // This is the width at the final size, which can exceed w when the 5 px floor was reached.
    return tw;
}

// ---------------------------------------------------------------- glyphs

// A page with a folded corner; `badge` is a short coloured label across its lower half.
void Document(cairo_t* cr, double x, double y, double w, double h, const Rgb& stroke, const Rgb& fill,
              const char* badge = nullptr, const Rgb& badgeColour = kAccent)
{
    // The folded corner is 32% of the width; with w = 34, fold = 10.88.
    const double fold = w * 0.32;
    // The outline runs clockwise from the left edge: a 1.5-radius top-left corner, the top edge up
    // to the fold, the diagonal cut, then the right edge and the rounded bottom corners.
    cairo_move_to(cr, x, y + 1.5);
    cairo_arc(cr, x + 1.5, y + 1.5, 1.5, M_PI, 1.5 * M_PI);
    cairo_line_to(cr, x + w - fold, y);
    cairo_line_to(cr, x + w, y + fold);
    cairo_line_to(cr, x + w, y + h - 1.5);
    cairo_arc(cr, x + w - 1.5, y + h - 1.5, 1.5, 0, 0.5 * M_PI);
    cairo_line_to(cr, x + 1.5, y + h);
    cairo_arc(cr, x + 1.5, y + h - 1.5, 1.5, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, stroke);
    cairo_stroke(cr);
    // Strokes the crease, straight down from the fold start and then across to the right edge,
    // forming the turned-down triangle.
    cairo_move_to(cr, x + w - fold, y);
    cairo_line_to(cr, x + w - fold, y + fold);
    cairo_line_to(cr, x + w, y + fold);
    cairo_stroke(cr);
    // The band is 34% of the height and 8 wider than the page, 4 on each side, starting 52% down.
    // With h = 44, bh ≈ 14.96 and by = y + 22.88. The label starts at 72% of the band height and
    // shrinks to fit bw.
    if (badge) {
        double bh = h * 0.34;
        double bw = w + 8;
        double bx = x - 4;
        double by = y + h * 0.52;
        FillRoundRect(cr, bx, by, bw, bh, 2, badgeColour);
        Text(cr, badge, bx, by, bw, bh, bh * 0.72, true, kWhite, Align::Centre);
    }
}

void Folder(cairo_t* cr, double x, double y, double w, double h, const Rgb& stroke, const Rgb& fill)
{
    // The tab is 40% of the width; the top edge steps down 3 px at the tab's end, from y + 2 to y
    // + 5.
    const double tab = w * 0.4;
    cairo_move_to(cr, x, y + 2);
    cairo_line_to(cr, x + tab - 3, y + 2);
    cairo_line_to(cr, x + tab, y + 5);
    cairo_line_to(cr, x + w, y + 5);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, stroke);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    Line(cr, x, y + 8.5, x + w, y + 8.5, 1.2, stroke);
}

// The white disc is 1.2 larger than the coloured one, leaving a ring that separates the badge from
// the glyph under it.
void PlusBadge(cairo_t* cr, double cx, double cy, double r, const Rgb& colour)
{
    cairo_arc(cr, cx, cy, r + 1.2, 0, 2 * M_PI);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColour(cr, colour);
    cairo_fill(cr);
    // The round cap stays set on cr for later strokes, including those of the caller.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Line(cr, cx - r * 0.5, cy, cx + r * 0.5, cy, 1.6, kWhite);
    Line(cr, cx, cy - r * 0.5, cx, cy + r * 0.5, 1.6, kWhite);
}

void Cross(cairo_t* cr, double cx, double cy, double half, double width, const Rgb& colour)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Line(cr, cx - half, cy - half, cx + half, cy + half, width, colour);
    Line(cr, cx - half, cy + half, cx + half, cy - half, width, colour);
}

// Draws on a fixed grid of about 20 by 20 from (x, y), in this order: the lid line, the handle,
// the filled tapered body and three slats.
void Trash(cairo_t* cr, double x, double y, const Rgb& stroke)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Line(cr, x + 1, y + 4.5, x + 19, y + 4.5, 1.5, stroke);
    cairo_move_to(cr, x + 7, y + 4.5);
    cairo_line_to(cr, x + 7.5, y + 1.5);
    cairo_line_to(cr, x + 12.5, y + 1.5);
    cairo_line_to(cr, x + 13, y + 4.5);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 3.5, y + 6.5);
    cairo_line_to(cr, x + 5, y + 20);
    cairo_line_to(cr, x + 15, y + 20);
    cairo_line_to(cr, x + 16.5, y + 6.5);
    SetColour(cr, Hex(0xfbeceb));
    cairo_fill_preserve(cr);
    SetColour(cr, stroke);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double lx : {8.0, 10.0, 12.0})
        Line(cr, x + lx, y + 9.5, x + lx, y + 17, 1.1, stroke);
}

// ---------------------------------------------------------------- canvas and PNG output

struct Canvas {
    // The width and height are kept because WritePng needs them to walk the pixels.
    int width;
    int height;
    cairo_surface_t* surface;
    cairo_t* cr;

    // Members are initialised in declaration order, so surface exists before cairo_create uses it.
    // Reordering the fields would break this.
    Canvas(int w, int h)
        : width(w), height(h), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface))
    {
    }
    // The context is destroyed before the surface it draws on.
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Copying is deleted, so the two pointers are never released twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

// Creates each prefix that ends before a '/', then the full path. For example, "out/image/base"
// makes "out", "out/image" and then "out/image/base". The search starts at 1, so a leading '/'
// does not yield mkdir(""). mkdir errors, including an existing folder, are ignored; a real
// failure shows up when WritePng's fopen fails.
void MakeDirs(const std::string& path)
{
    for (size_t pos = 1; (pos = path.find('/', pos)) != std::string::npos; ++pos)
        mkdir(path.substr(0, pos).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

// This deleter lets unique_ptr close the file on every return path of WritePng and WriteFace.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Writes straight (not premultiplied) RGBA after applying the edge rules: transparent pixels
// are RGB 0, a shaped image has only alpha 0 or 255, and no visible pixel is pure black,
// because black is the mask colour that shapes the windows.
bool WritePng(Canvas& canvas, Edge edge, const std::string& path)
{
    // The flush makes sure all pending drawing is in the pixel data before the bytes are read.
    cairo_surface_flush(canvas.surface);
    const int w = canvas.width, h = canvas.height;
    // Rows can be padded, so each row is addressed by the stride, not w * 4.
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // memcpy reads one native-endian ARGB32 pixel: alpha in the top byte, then red, green
            // and blue.
            uint32_t px;
            std::memcpy(&px, data + y * stride + x * 4, 4);
            unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
            // Cairo stores colour premultiplied by alpha. This divides by a with rounding (+a/2)
            // and clamps to 255. For example, a = 128 with a stored r of 64 gives (64*255 + 64) /
            // 128 = 128. a = 0 is skipped, which avoids a division by zero, and a = 255 is already
            // straight.
            if (a > 0 && a < 255) {  // un-premultiply
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            // Opaque images drop alpha entirely. Shaped images threshold at 128: a = 127 becomes 0
            // and a = 128 becomes 255.
            if (edge == Edge::Opaque)
                a = 255;
            else if (edge == Edge::Shaped)
                a = a >= 128 ? 255 : 0;
            // This runs after the alpha rule, so a pixel that the threshold made opaque is also
            // lifted off pure black.
            if (a == 0)
                r = g = b = 0;
            else if (r == 0 && g == 0 && b == 0)
                r = g = b = 1;
            unsigned char* out = &rgba[(size_t(y) * w + x) * 4];
            out[0] = r, out[1] = g, out[2] = b, out[3] = a;
        }

    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    // No error callbacks are given, so libpng reports failures by jumping to the jmpbuf set below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // If a later libpng call fails, control returns here with a non-zero value: the structs are
    // freed and false is returned, while unique_ptr closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Only Shaped and other non-Opaque images keep an alpha channel; Opaque images are written as
    // 3-byte RGB.
    const bool alpha = edge != Edge::Opaque;
    png_init_io(png, file.get());
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The row buffer is reused for every RGB row; only its first 3 * w bytes are used.
    std::vector<unsigned char> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = &rgba[size_t(y) * w * 4];
        if (alpha) {
            png_write_row(png, src);
        } else {
            // Packs each pixel's first three bytes, dropping the alpha byte.
            for (int x = 0; x < w; ++x)
                std::memcpy(&row[size_t(x) * 3], src + x * 4, 3);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---------------------------------------------------------------- the pictures

const themecatalog::LayoutEntry& Layout(const char* path)
{
    // Linear search by exact name. A missing entry ends the whole program with status 1, since the
    // picture cannot be placed without it.
    for (const auto& entry : themecatalog::kLayout)
        if (std::strcmp(entry.path, path) == 0)
            return entry;
    std::fprintf(stderr, "layout entry %s missing\n", path);
    std::exit(1);
}

void ApplicationIcon(cairo_t* cr, double x, double y, double size)
{
    // s scales a 16-unit design grid. With size 56, s = 3.5 and the rounded square is 52.5 wide,
    // starting 1.75 in.
    double s = size / 16.0;
    FillRoundRect(cr, x + 0.5 * s, y + 0.5 * s, 15 * s, 15 * s, 3.5 * s, kAccent);
    // a white page with a red band, the mark of a PDF
    cairo_move_to(cr, x + 4.5 * s, y + 3 * s);
    cairo_line_to(cr, x + 9.5 * s, y + 3 * s);
    cairo_line_to(cr, x + 12 * s, y + 5.5 * s);
    cairo_line_to(cr, x + 12 * s, y + 13 * s);
    cairo_line_to(cr, x + 4.5 * s, y + 13 * s);
    cairo_close_path(cr);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    // The band is wider than the page, from 3.5 to 13 against 4.5 to 12, so it sticks out on both
    // sides.
    FillRect(cr, x + 3.5 * s, y + 8 * s, 9.5 * s, 3 * s, Hex(0xe0483e));
}

void Screen(cairo_t* cr, int w, int h)
{
    const double r = themecatalog::kFrameCornerRadius;
    // the window: header over body, inside a thin outline
    RoundRect(cr, 0, 0, w, h, r);
    // The clip keeps the area outside the rounded corners at the surface's initial transparency.
    // It stays in force for the rest of Screen.
    cairo_clip(cr);
    // The whole window is filled with the frame colour, then the body is filled 1 px inside it,
    // leaving a one-pixel outline.
    FillRect(cr, 0, 0, w, h, kFrameBorder);
    RoundRect(cr, 1, 1, w - 2, h - 2, r - 1);
    SetColour(cr, kBody);
    cairo_fill(cr);
    const auto& menu = Layout("menubar");
    // The header reaches down to the bottom of the menubar layout entry, so header and menubar
    // stay aligned.
    const double headerBottom = menu.y + menu.height;
    cairo_save(cr);
    RoundRect(cr, 1, 1, w - 2, h - 2, r - 1);
    cairo_clip(cr);
    FillRect(cr, 0, 0, w, headerBottom, kHeader);
    cairo_restore(cr);
    FillRect(cr, 0, headerBottom, w, 1, kHeaderLine);

    // mode strip base line
    const auto& radio = Layout("radiobar");
    // Draws the base line on the radiobar's bottom pixel row, the same row ModeButton draws in
    // each mode image.
    FillRect(cr, radio.x, radio.y + radio.height - 1, radio.width, 1, kCardBorder);

    // file list card with its empty state
    const auto& list = Layout("selectwidow");
    Card(cr, list.x, list.y, list.width, list.height, 6, kCard, kCardBorder);
    const double cx = list.x + list.width / 2.0;
    // The empty-state centre is raised 26 px to leave room for the two text lines placed at cy +
    // 30 and cy + 54.
    const double cy = list.y + list.height / 2.0 - 26;
    // Two pages overlap: a plain one offset left and up, and a badged one in front.
    Document(cr, cx - 30, cy - 30, 34, 44, kFaint, Hex(0xf6f8fa));
    Document(cr, cx - 8, cy - 22, 34, 44, kFaint, kWhite, "PDF", Hex(0xe0766f));
    Text(cr, "Drop files or folders here", list.x, cy + 30, list.width, 24, 15, true, kMuted, Align::Centre);
    Text(cr, "or use Add Files and Add Folder above", list.x, cy + 54, list.width, 20, 12, false, kFaint,
         Align::Centre);

    // output card
    const auto& out = Layout("outputwindow");
    Card(cr, out.x, out.y, out.width, out.height, 6, kCard, kCardBorder);
    // The label's x is added to out.x, so label coordinates are relative to the output card; the
    // divider starts there and stops 14 px short of the card's right edge.
    const auto& label = Layout("outputwindow:statictext");
    Line(cr, out.x + label.x, out.y + 32.5, out.x + out.width - 14, out.y + 32.5, 1, Hex(0xe8edf2));
}

// Builds the same layers as Screen: a clip to the rounded outline, the one-pixel frame, a white
// body and a header band of kDialogHeaderHeight clipped to the inner outline.
void DialogBase(cairo_t* cr, int w, int h, double radius)
{
    RoundRect(cr, 0, 0, w, h, radius);
    cairo_clip(cr);
    FillRect(cr, 0, 0, w, h, kFrameBorder);
    RoundRect(cr, 1, 1, w - 2, h - 2, radius - 1);
    SetColour(cr, kCard);
    cairo_fill(cr);
    cairo_save(cr);
    RoundRect(cr, 1, 1, w - 2, h - 2, radius - 1);
    cairo_clip(cr);
    FillRect(cr, 0, 0, w, themecatalog::kDialogHeaderHeight, kHeader);
    cairo_restore(cr);
}

void AboutBackground(cairo_t* cr, int w, int h)
{
    DialogBase(cr, w, h, 10);
    // The 56-pixel icon is centred horizontally, 46 px from the top.
    ApplicationIcon(cr, (w - 56) / 2.0, 46, 56);
    Line(cr, 24, 226.5, w - 24, 226.5, 1, Hex(0xe8edf2));
}

void SettingDialog(cairo_t* cr, int w, int h)
{
    DialogBase(cr, w, h, 8);
    Line(cr, 20, 226.5, w - 20, 226.5, 1, Hex(0xe8edf2));
}

void Information(cairo_t* cr, int w, int)
{
    // Only w is used, and the circle is centred at (c, c), so this assumes a square image. With w
    // = 32, the dot has radius 2.24 at y = 8.96 and the bar is 4.16 wide, running from y = 12.8 to
    // 25.6.
    double c = w / 2.0;
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    SetColour(cr, kAccent);
    cairo_fill(cr);
    cairo_arc(cr, c, c * 0.56, w * 0.07, 0, 2 * M_PI);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    FillRoundRect(cr, c - w * 0.065, c * 0.8, w * 0.13, w * 0.4, w * 0.04, kWhite);
}

void Radio(cairo_t* cr, int w, bool checked)
{
    // The square is filled with the card colour first, so the circle's antialiased edge blends
    // into the card and not into transparency.
    FillRect(cr, 0, 0, w, w, kCard);
    double c = w / 2.0;
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    SetColour(cr, checked ? kAccent : Hex(0x8995a3));
    cairo_set_line_width(cr, checked ? 1.6 : 1.2);
    cairo_stroke(cr);
    if (checked) {
        cairo_arc(cr, c, c, c * 0.48, 0, 2 * M_PI);
        SetColour(cr, kAccent);
        cairo_fill(cr);
    }
}

// Title-bar buttons sit on the header colour.
void TitleButton(cairo_t* cr, int w, int h, State state, bool close)
{
    // The header colour goes down first, so the corners left outside the rounded highlight match
    // the title bar.
    FillRect(cr, 0, 0, w, h, kHeader);
    if (state != State::Normal) {
        // The highlight is red for close and lighter header shades for minimize; Pressed picks the
        // darker one of each pair.
        Rgb bg = close ? (state == State::Pressed ? kClosePressed : kClose)
                       : (state == State::Pressed ? kHeaderPressed : kHeaderHover);
        FillRoundRect(cr, 0, 0, w, h, 4, bg);
    }
    const Rgb ink = state == State::Normal ? kHeaderText : kWhite;
    if (close) {
        Cross(cr, w / 2.0, h / 2.0, 4.5, 1.5, ink);
    } else {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The minimize dash is 10 px wide and sits on a half pixel below the centre, so its
        // 1.5-wide stroke stays crisp.
        Line(cr, w / 2.0 - 5, h / 2.0 + 0.5, w / 2.0 + 5, h / 2.0 + 0.5, 1.5, ink);
    }
}

void MenuButton(cairo_t* cr, int w, int h, bool pressed, const char* label)
{
    FillRect(cr, 0, 0, w, h, kHeader);
    if (pressed)
        FillRoundRect(cr, 0, 0, w, h, 4, kHeaderHover);
    // The label is drawn at up to 12 px and shrinks to fit the button width.
    Text(cr, label, 0, 0, w, h, 12, false, pressed ? kWhite : kHeaderText, Align::Centre);
}

// caption is the button text, badge is the short label on the page glyph and colour is that
// badge's colour when selected.
struct Mode {
    const char* caption;
    const char* badge;
    Rgb colour;
};

void ModeButton(cairo_t* cr, int w, int h, bool selected, const Mode& mode)
{
    FillRect(cr, 0, 0, w, h, kBody);
    FillRect(cr, 0, h - 1, w, 1, kCardBorder);
    // The selected tab is a rounded card clipped above the bottom row. It extends below the image
    // (from y 4.5 with height h + 4), so only its top corners show rounded.
    if (selected) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, w, h - 1);
        cairo_clip(cr);
        RoundRect(cr, 2.5, 4.5, w - 5, h + 4, 6);
        SetColour(cr, kCard);
        cairo_fill_preserve(cr);
        SetColour(cr, kCardBorder);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
        FillRect(cr, 3, h - 1, w - 6, 1, kCard);
        // A 3 px accent bar covers the bottom rows of the selected tab.
        FillRect(cr, 3, h - 3, w - 6, 3, kAccent);
    }
    const Rgb ink = selected ? kText : kMuted;
    // Unselected modes draw the badge in grey instead of the mode colour.
    Document(cr, 18, 12, 21, 27, selected ? Hex(0x55657a) : Hex(0x8a97a6), kWhite, mode.badge,
             selected ? mode.colour : Hex(0x9aa6b4));
    // The caption starts right of the glyph at x 48 and is bold only when selected.
    Text(cr, mode.caption, 48, 2, w - 54, h - 4, 12.5, selected, ink, Align::Left);
}

// kind chooses the glyph. Any value other than the three tested ones draws the list-with-red-cross
// glyph, which is how "clear-all" gets its icon.
void ToolButton(cairo_t* cr, int w, int h, State state, const std::string& kind, const char* label)
{
    FillRect(cr, 0, 0, w, h, kBody);
    if (state == State::Current)
        Card(cr, 1, 3, w - 2, h - 6, 5, kCard, kCardBorder);
    else if (state == State::Pressed)
        Card(cr, 1, 3, w - 2, h - 6, 5, kButtonPressed, Hex(0xbfc9d4));
    // ix and iy are the top-left of the glyph area, inside the 38 px left of the label.
    const double ix = 10, iy = 9;
    const Rgb stroke = Hex(0x4a5a6d);
    if (kind == "add-file") {
        Document(cr, ix + 2, iy, 15, 20, stroke, kWhite);
        PlusBadge(cr, ix + 16, iy + 16, 5, kGreen);
    } else if (kind == "add-folder") {
        Folder(cr, ix, iy + 2, 20, 16, stroke, Hex(0xfbe7b5));
        PlusBadge(cr, ix + 18, iy + 16, 5, kGreen);
    } else if (kind == "delete") {
        Trash(cr, ix, iy, Hex(0xb83f37));
    } else {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 4; ++i)
            Line(cr, ix + 1, iy + 3.5 + i * 4.5, ix + 13, iy + 3.5 + i * 4.5, 1.6, stroke);
        cairo_arc(cr, ix + 16, iy + 15, 6, 0, 2 * M_PI);
        SetColour(cr, kStop);
        cairo_fill(cr);
        Cross(cr, ix + 16, iy + 15, 2.4, 1.5, kWhite);
    }
    Text(cr, label, 38, 0, w - 42, h, 12, false, kText, Align::Left);
}

void PushButton(cairo_t* cr, int w, int h, State state, const char* label, bool primary, const Rgb& under)
{
    // under fills the corners outside the rounded button, so they match the surface the button
    // sits on.
    FillRect(cr, 0, 0, w, h, under);
    if (primary) {
        // Primary buttons use the accent shades with bold white text; the others use grey cards
        // with a border.
        Rgb fill = state == State::Normal ? kAccent : state == State::Current ? kAccentDark : kAccentDeep;
        FillRoundRect(cr, 0, 0, w, h, 4, fill);
        Text(cr, label, 0, 0, w, h, 12, true, kWhite, Align::Centre);
    } else {
        Rgb fill = state == State::Normal ? kButton : state == State::Current ? kButtonHover : kButtonPressed;
        Card(cr, 0, 0, w, h, 4, fill, Hex(0xbcc7d2));
        Text(cr, label, 0, 0, w, h, 12, false, kText, Align::Centre);
    }
}

void StartStop(cairo_t* cr, int w, int h, State state, bool stop)
{
    FillRect(cr, 0, 0, w, h, kBody);
    Rgb fill = stop ? (state == State::Normal    ? kStop
                       : state == State::Current ? kStopDark
                                                 : kStopDeep)
                    : (state == State::Normal    ? kAccent
                       : state == State::Current ? kAccentDark
                                                 : kAccentDeep);
    FillRoundRect(cr, 0, 0, w, h, 8, fill);
    // a soft highlight on the upper half
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, state == State::Pressed ? 0.0 : 0.14);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0.0);
    RoundRect(cr, 0, 0, w, h, 8);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);

    // The translucent disc is centred 38 px down with radius 19, and the caption spans y 64 to 92,
    // so the image must be at least 92 px tall to show them whole.
    const double cx = w / 2.0, cy = 38;
    cairo_arc(cr, cx, cy, 19, 0, 2 * M_PI);
    SetColour(cr, kWhite, 0.18);
    cairo_fill(cr);
    SetColour(cr, kWhite);
    if (stop) {
        FillRoundRect(cr, cx - 7, cy - 7, 14, 14, 2, kWhite);
    } else {
        // Draws a play triangle pointing right, filled with the white set just above.
        cairo_move_to(cr, cx - 5.5, cy - 9.5);
        cairo_line_to(cr, cx + 10, cy);
        cairo_line_to(cr, cx - 5.5, cy + 9.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    Text(cr, stop ? "Stop" : "Start", 0, 64, w, 28, 16, true, kWhite, Align::Centre);
}

State StateOf(const std::string& path)
{
    // "-current" is tested first, so a path containing both markers counts as Current.
    if (path.find("-current") != std::string::npos)
        return State::Current;
    if (path.find("-pressed") != std::string::npos)
        return State::Pressed;
    return State::Normal;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    // compare clamps the length to s, so a shorter s returns false. An empty prefix matches any s.
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Draws one entry; false when no painter knows the name.
bool Paint(cairo_t* cr, const std::string& path, int w, int h)
{
    // Menu and mode images only use pressed: a mode image counts as selected only in its
    // "-pressed" variant, so "-current" draws it unselected.
    const State state = StateOf(path);
    const bool pressed = state == State::Pressed;
    // Exact names are tested first, then prefixes; the prefixes tested differ from one another, so
    // their order does not change the outcome. When nothing matches, false is returned and main
    // stops the run.
    if (path == "image/screen1.png")
        Screen(cr, w, h);
    else if (path == "image/application/application.png")
        ApplicationIcon(cr, 0, 0, w);
    else if (StartsWith(path, "image/titlebar/minimize-"))
        TitleButton(cr, w, h, state, false);
    else if (StartsWith(path, "image/base/close-"))
        TitleButton(cr, w, h, state, true);
    else if (path == "image/base/background.png")
        AboutBackground(cr, w, h);
    else if (path == "image/base/settingdialog.png")
        SettingDialog(cr, w, h);
    else if (path == "image/base/information.png")
        Information(cr, w, h);
    else if (path == "image/base/radio-uncheck.png")
        Radio(cr, w, false);
    else if (path == "image/base/radio-checked.png")
        Radio(cr, w, true);
    else if (StartsWith(path, "image/menubar/file-"))
        MenuButton(cr, w, h, pressed, "File");
    else if (StartsWith(path, "image/menubar/edit-"))
        MenuButton(cr, w, h, pressed, "Edit");
    else if (StartsWith(path, "image/menubar/help-"))
        MenuButton(cr, w, h, pressed, "Help");
    else if (StartsWith(path, "image/radiobar/text-to-pdf-"))
        ModeButton(cr, w, h, pressed, {"Text to PDF", "TXT", kModeText});
    else if (StartsWith(path, "image/radiobar/image-to-pdf-"))
        ModeButton(cr, w, h, pressed, {"Image to PDF", "IMG", kModeImage});
    else if (StartsWith(path, "image/radiobar/word-to-pdf-"))
        ModeButton(cr, w, h, pressed, {"Word to PDF", "DOC", kModeWord});
    else if (StartsWith(path, "image/radiobar/mobi-to-pdf-"))
        ModeButton(cr, w, h, pressed, {"MOBI to PDF", "MOBI", kModeMobi});
    else if (StartsWith(path, "image/start/start-"))
        StartStop(cr, w, h, state, false);
    else if (StartsWith(path, "image/start/stop-"))
        StartStop(cr, w, h, state, true);
    else if (StartsWith(path, "image/output/browse-"))
        PushButton(cr, w, h, state, "Browse...", false, kCard);
    else if (StartsWith(path, "image/output/open-"))
        PushButton(cr, w, h, state, "Open", false, kCard);
    else if (StartsWith(path, "image/about/ok-"))
        PushButton(cr, w, h, state, "OK", true, kCard);
    else if (StartsWith(path, "image/about/cancel-"))
        PushButton(cr, w, h, state, "Cancel", false, kCard);
    else if (StartsWith(path, "image/toolbar/add-file-"))
        ToolButton(cr, w, h, state, "add-file", "Add Files");
    else if (StartsWith(path, "image/toolbar/add-folder-"))
        ToolButton(cr, w, h, state, "add-folder", "Add Folder");
    else if (StartsWith(path, "image/toolbar/delete-"))
        ToolButton(cr, w, h, state, "delete", "Delete");
    else if (StartsWith(path, "image/toolbar/clear-all-"))
        ToolButton(cr, w, h, state, "clear-all", "Clear All");
    else
        return false;
    return true;
}

// ---------------------------------------------------------------- face.xml

bool WriteFace(const std::string& path)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    std::fprintf(file.get(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<face>\n");
    // The count comes from the array size, so kLayout must be a real array, not a pointer.
    const size_t count = sizeof(themecatalog::kLayout) / sizeof(themecatalog::kLayout[0]);
    for (size_t i = 0; i < count; ++i) {
        const auto& entry = themecatalog::kLayout[i];
        std::string name = entry.path;
        // A name with ':' is a child entry. It is written only inside its parent, so a child whose
        // parent is not in kLayout never appears.
        if (name.find(':') != std::string::npos)
            continue;  // children are written inside their parent below
        std::vector<const themecatalog::LayoutEntry*> children;
        // Collects every entry whose path starts with name + ":". For example,
        // "outputwindow:statictext" becomes a <statictext/> element inside <outputwindow>. This
        // scans the whole table once per top-level entry.
        for (size_t k = 0; k < count; ++k)
            if (StartsWith(themecatalog::kLayout[k].path, (name + ":").c_str()))
                children.push_back(&themecatalog::kLayout[k]);
        // The element self-closes when it has no children; otherwise it is left open and closed
        // below.
        std::fprintf(file.get(), "  <%s x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"%s\n", name.c_str(), entry.x,
                     entry.y, entry.width, entry.height, children.empty() ? "/>" : ">");
        for (const auto* child : children) {
            // The child's tag is its path with the parent name and the colon removed.
            std::string childName = std::string(child->path).substr(name.size() + 1);
            std::fprintf(file.get(), "    <%s x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>\n", childName.c_str(),
                         child->x, child->y, child->width, child->height);
        }
        if (!children.empty())
            std::fprintf(file.get(), "  </%s>\n", name.c_str());
    }
    std::fprintf(file.get(), "</face>\n");
    // ferror reports any write error from the fprintf calls before unique_ptr closes the file.
    return std::ferror(file.get()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Returns 2 for wrong usage and 1 for any painting or writing failure.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <image folder> <face.xml>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    for (const auto& entry : themecatalog::kImages) {
        const std::string path = entry.path;
        // A fresh canvas for each image keeps clip, line cap and join settings from carrying over
        // between images.
        Canvas canvas(entry.width, entry.height);
        if (!Paint(canvas.cr, path, entry.width, entry.height)) {
            std::fprintf(stderr, "no painter for %s\n", entry.path);
            return 1;
        }
        const std::string file = root + "/" + path;
        // Creates the folders up to the last '/' of root/path before WritePng opens the file.
        MakeDirs(file.substr(0, file.rfind('/')));
        if (!WritePng(canvas, entry.edge, file)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    // face.xml is written only after every image succeeded, and goes to argv[2] as given, not
    // under root.
    if (!WriteFace(argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

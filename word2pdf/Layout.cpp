// docmill's layout: page flow, paragraphs and runs, list markers, links, outline entries,
// pictures and tables, drawn with libharu as the reading service walks the document.
#include "Layout.h"

#include "BaseKit.h"
#include "DocmillService.h"
#include "HaruImage.h"
#include "PngDecode.h"
#include "PngImage.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace docmill {

namespace {

// Lets a unique_ptr release the C strings this file gets from VKConcatStr and picturePath with
// std::free once they go out of scope.
struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

// Nesting of base styles beyond this is not followed (the reader already cuts loops).
constexpr int kMaxStyleDepth = 32;

// Whether a line may end after unit i of text (a byte taken as its CP1252 character).
bool EndsWord(const DrawnText& text, size_t i)
{
    // Unicode text tests the character itself. Byte text passes its byte as unsigned first, so
    // bytes above 0x7F index the CP1252 mapping instead of turning negative.
    return !IsWordCharacter(text.unicode ? text.characters[i]
                                         : pdftext::Cp1252Character(static_cast<unsigned char>(text.bytes[i])));
}

}  // namespace

// The page settings are copied once. The text box size is computed here and again at every section
// start. The Unicode font is built from fontPath, and UnicodeFont asks it for the font only when a
// run needs it.
Layout::Layout(DocreaderService* reader, HPDF_Doc pdf, HPDF_Font font, const std::string& fontPath,
               const PageSettings& settings, const DocmillLimits& limits)
    : m_reader(reader),
      m_pdf(pdf),
      m_pageHeight(settings.pageHeight),
      m_pageWidth(settings.pageWidth),
      m_left(settings.left),
      m_top(settings.top),
      m_right(settings.right),
      m_bottom(settings.bottom),
      m_font(font),
      m_unicodeFont(pdf, fontPath),
      m_limits(limits)
{
    m_boxWidth = m_pageWidth - m_left - m_right;
    m_boxHeight = m_pageHeight - m_top - m_bottom;
    m_ascent = HPDF_Font_GetAscent(font);
    m_descent = HPDF_Font_GetDescent(font);
    // Width of each byte as drawn through the font's WinAnsi encoding, that is the width
    // of the byte's CP1252 character.
    for (int byte = 1; byte < 256; ++byte) {
        // Byte 0 is skipped because ShowText never draws a piece that holds a NUL. Widths are in
        // thousandths of the font size, which is why Tab and the fitting functions scale them by
        // size / 1000.
        HPDF_BYTE text[1] = {static_cast<HPDF_BYTE>(byte)};
        m_widths[byte] = static_cast<float>(HPDF_Font_TextWidth(font, text, 1).width);
    }
    // The width queries can leave a libharu error on the document. Resetting it keeps later
    // drawing calls from failing because of it.
    Recover();
}

// Once a failure is recorded this answers null without asking again. A missing Unicode font
// records DM_ERROR_FONT, which makes AddPage refuse further pages and Block answer -1, so the
// conversion stops.
HPDF_Font Layout::UnicodeFont()
{
    if (m_failure)
        return nullptr;
    HPDF_Font font = m_unicodeFont.Font();
    if (!font)
        m_failure = DM_ERROR_FONT;
    return font;
}

HPDF_Font Layout::FontFor(const DrawnText& text)
{
    // Byte runs use the WinAnsi font from the constructor; Unicode runs need the font loaded from
    // fontPath.
    return text.unicode ? UnicodeFont() : m_font;
}

size_t Layout::Fit(const DrawnText& text, size_t from, float size, float room)
{
    // Answers how many units starting at from fit in room points at this size. Byte text is
    // measured with the per-byte width table, Unicode text character by character through the
    // Unicode font.
    if (!text.unicode)
        return FitBytes(text.bytes.data() + from, text.bytes.size() - from, m_widths, size, room);
    auto width = [this](char32_t character) { return m_unicodeFont.Width(character); };
    return FitCharacters(text.characters.data() + from, text.characters.size() - from, width, size, room);
}

size_t Layout::FitAfterText(const DrawnText& text, float size, float room, float lineRoom)
{
    // The run goes on a line that already holds text. Where the fitting would cut the word
    // it starts, the line may end before that word instead: after the separators the run
    // starts with, or at the run's start when the text before it ended at a break. A word
    // longer than a whole line is cut all the same.
    size_t count = Fit(text, 0, size, room);
    // word is the index of the first word character, after any leading separators.
    size_t word = 0;
    while (word < text.size() && EndsWord(text, word))
        ++word;
    size_t wordEnd = word;
    while (wordEnd < text.size() && !EndsWord(text, wordEnd))
        ++wordEnd;
    // The first fit stands when it keeps the whole first word, ends within the leading separators,
    // or cuts a word that continues text already on the line. Example: for " hello world", word is
    // 1 and wordEnd is 6; a count of 3 would split "hello".
    if (count <= word || count >= wordEnd || (word == 0 && !m_line.endsAtBreak))
        return count;
    // Only when the word would fit on an empty line of lineRoom does the line end before it
    // (answering word, 1 in the example). Otherwise the cut at count is kept.
    return Fit(text, word, size, lineRoom) < wordEnd - word ? count : word;
}

// A from past the end draws nothing. A byte piece holding a NUL is not drawn at all, since
// HPDF_Page_ShowText would stop at the NUL.
void Layout::ShowText(HPDF_Page page, const DrawnText& text, size_t from, size_t count)
{
    if (text.unicode) {
        if (from < text.characters.size())
            m_unicodeFont.Show(page, std::u32string_view(text.characters).substr(from, count));
    } else if (from < text.bytes.size()) {
        std::string piece = text.bytes.substr(from, count);
        if (!piece.empty() && piece.find('\0') == std::string::npos)
            HPDF_Page_ShowText(page, piece.c_str());
    }
}

void Layout::Recover()
{
    // Called after each group of libharu calls so that one failed drawing call does not make the
    // rest of the conversion fail.
    if (HPDF_GetError(m_pdf) != HPDF_OK)
        HPDF_ResetError(m_pdf);
}

int Layout::ClampIndent(int indent) const
{
    // Indents run from minus the left margin, so text never starts left of the page edge, up to
    // three quarters of the text box. With a 72 pt margin and a 451 pt box, the range is -72 to
    // 338.
    int lowest = -static_cast<int>(m_left);
    int highest = static_cast<int>(m_boxWidth * 0.75f);
    return indent < lowest ? lowest : indent > highest ? highest : indent;
}

float Layout::ClampSize(float size)
{
    // The negated test also sends NaN to 1. For example, 0.5 becomes 1, NaN becomes 1 and 700
    // becomes 600.
    if (!(size >= 1.0f))
        return 1.0f;
    return size > 600.0f ? 600.0f : size;
}

int Layout::SectionCallback(DrSection* section, void* context)
{
    // Entry point the reading service calls with this Layout as context; it forwards to the member
    // that does the work.
    return static_cast<Layout*>(context)->Section(section);
}

int Layout::BlockCallback(DrBlockHolder* holder, void* context)
{
    return static_cast<Layout*>(context)->Block(holder);
}

int Layout::DocumentEndCallback()
{
    return 0;
}

// m_pageCount goes up only when libharu really added a page. On failure m_page is cleared and
// DM_ERROR_NO_PAGE recorded, so every later AddPage answers false at once.
bool Layout::AddPage()
{
    if (m_failure)
        return false;
    HPDF_Page page = HPDF_AddPage(m_pdf);
    if (!page) {
        Recover();
        m_page = nullptr;
        m_failure = DM_ERROR_NO_PAGE;
        return false;
    }
    ++m_pageCount;
    m_page = page;
    HPDF_Page_SetWidth(page, m_pageWidth);
    HPDF_Page_SetHeight(page, m_pageHeight);
    Recover();
    return true;
}

// Each section starts on a new page at the top left of the text box, with spacing and size taken
// from its document's defaults. Answers -1 only when no page could be added.
int Layout::Section(DrSection* section)
{
    // Lists are numbered per document: the documents of a merged run share numbering ids.
    DrDocument* doc = section ? section->doc : nullptr;
    // The counters are cleared only when the document changes, so sections of one document keep
    // counting.
    if (doc != m_listDocument) {
        m_listCounters.clear();
        m_listDocument = doc;
    }
    if (!AddPage())
        return -1;
    m_boxWidth = m_pageWidth - m_right - m_left;
    m_boxHeight = m_pageHeight - m_top - m_bottom;
    m_x = m_left;
    m_y = m_pageHeight - m_top;

    m_spacing = 10.0f;
    m_defaultSize = 12;
    // The file gives paragraph spacing in twentieths of a point and sizes in half points: an after
    // of 240 becomes 12 pt, a size of 24 becomes 12 pt.
    DrStyles* styles = section && section->doc ? m_reader->styles(section->doc, 0) : nullptr;
    if (styles && styles->defaults) {
        DrParagraphDefault* paragraph = styles->defaults->paragraph;
        if (paragraph && paragraph->properties && paragraph->properties->spacing) {
            m_spacing = paragraph->properties->spacing->after / 20.0f;
            // Negative or NaN spacing becomes 0, and spacing taller than the text box becomes the
            // box height, so lines never move upwards or skip a whole page.
            if (!(m_spacing >= 0) || m_spacing > m_boxHeight)
                m_spacing = m_spacing > 0 ? m_boxHeight : 0;
        }
        DrRunDefault* run = styles->defaults->run;
        if (run && run->properties && run->properties->size > 0)
            m_defaultSize = static_cast<int>(ClampSize(run->properties->size / 2));
    }
    HPDF_Page_SetFontAndSize(m_page, m_font, static_cast<HPDF_REAL>(m_defaultSize));
    Recover();
    // Flooring keeps the table row and cell line steps on whole points.
    m_lineHeight = std::floor(LineHeightFor(static_cast<float>(m_defaultSize)));
    // Used by Table for the distance between cell borders and cell text.
    m_cellPadding = 5.05f;
    return 0;
}

int Layout::Block(DrBlockHolder* holder)
{
    // Once a failure is recorded, -1 tells the reading service to stop. Blocks without content, or
    // arriving before any page exists, are skipped with 0.
    if (m_failure || !m_page || !holder || !holder->block)
        return m_failure ? -1 : 0;
    DrBlock* block = holder->block;
    if (block->kind == DR_BLOCK_TABLE) {
        if (block->body.table)
            Table(block->body.table);
    } else if (block->kind == DR_BLOCK_PARAGRAPH && block->body.paragraph) {
        Paragraph(holder, block->body.paragraph);
    }
    Recover();
    return 0;
}

int Layout::TextPageCheck(float size)
{
    // Any answer other than Room or Limit asks for a new page. Limit means maxPages is reached, so
    // the text that needs the room is not drawn.
    PageRoom room = TestPageRoom(m_y, m_bottom, m_pageCount, m_limits.maxPages);
    if (room == PageRoom::Room)
        return 0;
    if (room == PageRoom::Limit || !AddPage())
        return -1;
    m_x = m_left;
    // On the new page the baseline sits one line below the top margin, but never below the bottom
    // margin.
    m_y = m_pageHeight - m_top - std::floor(LineHeightFor(size));
    if (m_y < m_bottom)
        m_y = m_bottom;
    return 0;
}

void Layout::NewLine(float runSize)
{
    // Needs m_current, so it is only called once Paragraph has set the paragraph's format.
    m_line = {};
    m_x = m_left + m_current->indent + m_current->markerWidth;
    // The step is the line height for the run's size plus the paragraph's own spacing. NewLine(0)
    // steps by the height for size 0.
    m_y -= LineHeightFor(runSize) + m_current->spacing;
    TextPageCheck(m_current->fontSize);
}

void Layout::Tab(float size)
{
    // Four space widths: at size 12 with a 250-unit space, the pen moves 4 * 250 * 12 / 1000 = 12
    // pt. The line may then wrap before the next run's first word.
    m_x += 4 * m_widths[' '] * size / 1000.0f;
    m_line.endsAtBreak = true;
    TextPageCheck(size);
}

void Layout::ApplyNumbering(DrBlockHolder* holder, DrNumberingRef* reference, ParagraphFormat& format, bool ofStyle,
                            const char* styleId)
{
    // The holder's numbering table wins; otherwise the document's own table is asked for.
    DrNumbering* table = holder->numbering ? holder->numbering : m_reader->numbering(holder->doc, 0);
    DrNumberingEntry* entry = table ? m_reader->numberingEntry(table, reference->numId) : nullptr;
    if (!entry) {
        if (!ofStyle) {
            // A paragraph that continues the list item before it: no marker, same indent.
            format.counter -= 1;
            // At this point m_current still holds the previous paragraph's format, because
            // Paragraph swaps in the new format only after numbering is applied.
            format.markerWidth = m_current ? m_current->markerWidth : 0;
            format.continuation = 1;
        }
        return;
    }
    // Levels outside 0 to 8 fall back to level 0. A level missing from the array falls back to the
    // entry's single level.
    int index = reference->level >= 0 && reference->level <= 8 ? reference->level : 0;
    DrNumberingLevel* level = entry->levels[index] ? entry->levels[index] : entry->level;
    if (!level)
        return;
    format.numberFormat = level->format;
    format.levelText = level->text;
    if (level->paragraph && level->paragraph->indent)
        format.indent = level->paragraph->indent->left / 20;
    // Only decimal lists are counted. Other formats keep their level text and indent, and draw the
    // fixed marker in DrawMarker.
    if (!level->format || std::strcmp(level->format, "decimal") != 0)
        return;

    if (ofStyle) {
        // Paragraphs of one numbered style count up while they follow each other.
        DrBlock* previous = holder->previous;
        // m_current is the previous paragraph's format here, so its counter is the number of the
        // previous paragraph in the style.
        if (previous && previous->kind == DR_BLOCK_PARAGRAPH && previous->body.paragraph &&
            previous->body.paragraph->properties && previous->body.paragraph->properties->styleId && styleId &&
            std::strcmp(previous->body.paragraph->properties->styleId, styleId) == 0 && m_current)
            format.counter = m_current->counter + 1;
    } else {
        // A paragraph's own numbering counts per list and level, as Word does; a level
        // restarts whenever a level above it moves on.
        auto key = std::make_pair(reference->numId, index);
        auto found = m_listCounters.find(key);
        // Example: list 3 at level 0 with start 0 gives 1, then 2. A level 1 item then gives its
        // own start. The next level 0 item gives 3 and erases level 1, so the next level 1 item
        // starts over.
        int counter = found == m_listCounters.end() ? (level->start > 0 ? level->start : 1) : found->second + 1;
        m_listCounters[key] = counter;
        for (int deeper = index + 1; deeper <= 8; ++deeper)
            m_listCounters.erase(std::make_pair(reference->numId, deeper));
        format.counter = counter;
    }
    // A counter that came out 0 is still drawn as 1.
    if (format.counter == 0)
        format.counter = 1;
}

void Layout::ApplyStyleChain(DrBlockHolder* holder, DrStyles* styles, DrStyle* style, ParagraphFormat& format,
                             int depth)
{
    // The depth cap ends a base-style chain the reader did not already cut.
    if (!style || depth > kMaxStyleDepth)
        return;
    // The base style is applied first so that each derived style overrides what it sets itself.
    if (style->basedOn)
        ApplyStyleChain(holder, styles, m_reader->style(styles, style->basedOn), format, depth + 1);
    if (DrRunProperties* run = style->run) {
        // A style without a size keeps its base style's.
        if (run->size > 0)
            format.fontSize = ClampSize(run->size / 2.0f);
        if (run->color)
            ParseColour(run->color->value, format.red, format.green, format.blue);
    }
    if (DrParagraphProperties* paragraph = style->paragraph) {
        if (paragraph->spacing && paragraph->spacing->after != 0)
            format.spacing = static_cast<float>(paragraph->spacing->after / 20);
        if (paragraph->outlineLevelSet)
            format.outlineLevel = paragraph->outlineLevel;
        if (paragraph->numbering)
            ApplyNumbering(holder, paragraph->numbering, format, true, style->id);
    }
}

// Only colour is taken from a run style and its bases, base first; a run style's size is not used.
void Layout::RunStyleColour(DrStyles* styles, DrStyle* style, RunFormat& format, int depth)
{
    if (!style || depth > kMaxStyleDepth)
        return;
    if (style->basedOn)
        RunStyleColour(styles, m_reader->style(styles, style->basedOn), format, depth + 1);
    if (style->run && style->run->color) {
        format.colourSet = 1;
        ParseColour(style->run->color->value, format.red, format.green, format.blue);
    }
}

RunFormat Layout::MakeRunFormat(DrDocument* doc, DrRun* run)
{
    // Starts from the paragraph's size, so runs without their own size follow their paragraph
    // style. Needs m_current to be set.
    RunFormat format;
    format.fontSize = m_current->fontSize;
    DrRunProperties* properties = run->properties;
    if (!properties)
        return format;
    if (properties->styleId) {
        DrStyles* styles = m_reader->styles(doc, 0);
        if (styles)
            RunStyleColour(styles, m_reader->style(styles, properties->styleId), format, 0);
    }
    if (properties->size > 0)
        format.fontSize = ClampSize(properties->size / 2.0f);
    if (properties->color) {
        format.colourSet = 1;
        ParseColour(properties->color->value, format.red, format.green, format.blue);
    }
    return format;
}

void Layout::Paragraph(DrBlockHolder* holder, DrParagraph* paragraph)
{
    // Formats are built from the section's defaults, then the style chain, then the paragraph's
    // own properties, each overriding the one before.
    auto format = std::make_unique<ParagraphFormat>();
    format->fontSize = static_cast<float>(m_defaultSize);
    format->spacing = m_spacing;
    DrParagraphProperties* properties = paragraph->properties;
    if (properties && properties->styleId) {
        DrStyles* styles = m_reader->styles(holder->doc, 0);
        if (styles)
            ApplyStyleChain(holder, styles, m_reader->style(styles, properties->styleId), *format, 0);
    }
    if (properties) {
        if (properties->outlineLevelSet)
            format->outlineLevel = properties->outlineLevel;
        if (properties->numbering)
            ApplyNumbering(holder, properties->numbering, *format, false, properties->styleId);
        if (properties->indent)
            format->indent = properties->indent->left / 20;
    }
    // Indents and spacings from the file are kept within the page, so text never leaves it
    // or runs upwards.
    format->indent = ClampIndent(format->indent);
    if (!(format->spacing >= 0))
        format->spacing = 0;
    if (format->spacing > m_boxHeight)
        format->spacing = m_boxHeight;
    // The swap comes only after the format is complete, since ApplyNumbering reads m_current as
    // the previous paragraph's format.
    m_previous = std::move(m_current);
    m_current = std::move(format);

    // first stays true until the paragraph's first line is placed. WriteRun with first set steps
    // down a line and draws the list marker.
    m_x = m_left;
    m_line = {};
    bool first = true;
    bool pictureBefore = false;
    if (!paragraph->items) {
        // An empty paragraph still takes one line step.
        NewLine(0);
        return;
    }
    for (DrItem* item = paragraph->items; item; item = item->next) {
        if (item->kind == DR_ITEM_RUN && item->data.run) {
            DrRun* run = item->data.run;
            RunFormat runFormat = MakeRunFormat(holder->doc, run);
            if (run->breakBefore)
                NewLine(runFormat.fontSize);
            if (run->tabBefore) {
                // A tab at the paragraph's start first opens the paragraph's line, so the tab is
                // drawn on a fresh line and not after the previous paragraph's text.
                if (first) {
                    NewLine(runFormat.fontSize);
                    first = false;
                }
                Tab(runFormat.fontSize);
            }
            if (run->text) {
                // Text after a picture starts on a line below it, not beside it.
                if (pictureBefore) {
                    NewLine(runFormat.fontSize);
                    pictureBefore = false;
                }
                WriteRun(m_cp1252.Prepare(run->text), first, holder->doc, nullptr, runFormat);
                first = false;
            }
            if (run->picture) {
                Picture(holder->doc, run->picture);
                first = false;
                pictureBefore = true;
            }
            // A run with neither text nor picture still opens the paragraph's line, so later runs
            // do not draw onto the previous paragraph.
            if (first) {
                NewLine(runFormat.fontSize);
                first = false;
            }
        } else if (item->kind == DR_ITEM_HYPERLINK && item->data.hyperlink) {
            DrHyperlink* link = item->data.hyperlink;
            // Only tabs and text of a link's runs are used here; their breaks and pictures are not
            // drawn.
            for (DrRun* run = link->runs; run; run = run->next) {
                RunFormat runFormat = MakeRunFormat(holder->doc, run);
                if (run->tabBefore)
                    Tab(runFormat.fontSize);
                if (run->text) {
                    WriteRun(m_cp1252.Prepare(run->text), first, holder->doc, link->reference, runFormat);
                    pictureBefore = false;
                    first = false;
                }
            }
        }
    }
}

float Layout::DrawMarker(float size)
{
    const ParagraphFormat& format = *m_current;
    // Decimal lists draw the formatted level text, a continuation only moves right by the kept
    // marker width, and any other numbered paragraph draws the fixed one-byte marker.
    bool decimal = format.numberFormat && std::strcmp(format.numberFormat, "decimal") == 0;
    DrawnText marker;
    if (decimal && !format.continuation)
        marker = m_cp1252.Prepare(FormatLevelText(format.levelText, format.counter).c_str());
    HPDF_Font font = FontFor(marker);
    if (!font)
        return m_x;
    HPDF_Page_BeginText(m_page);
    HPDF_Page_MoveTextPos(m_page, m_x, m_y);
    HPDF_Page_SetRGBFill(m_page, format.red, format.green, format.blue);
    HPDF_Page_SetFontAndSize(m_page, font, size);
    if (format.numberFormat) {
        if (!decimal)
            HPDF_Page_ShowText(m_page, "\xB7");
        else if (format.continuation)
            HPDF_Page_MoveTextPos(m_page, static_cast<HPDF_REAL>(format.markerWidth), 0);
        else
            ShowText(m_page, marker, 0, marker.size());
    }
    // The pen position after the marker tells WriteRun where the text starts; WriteRun then keeps
    // marker width = position - m_x for continuations and wrapped lines.
    HPDF_Point position = HPDF_Page_GetCurrentTextPos(m_page);
    HPDF_Page_EndText(m_page);
    Recover();
    return position.x;
}

int Layout::WriteRun(const DrawnText& text, bool first, DrDocument* doc, const char* linkReference,
                     const RunFormat& run)
{
    // A link is drawn only when its relationship resolves to a non-empty target; otherwise the run
    // is drawn as plain text.
    const char* uri = nullptr;
    if (linkReference) {
        DrRelationship* target = m_reader->lookUp(doc, linkReference);
        if (target && target->target && *target->target)
            uri = target->target;
    }
    float size = ClampSize(run.fontSize);
    HPDF_Font font = FontFor(text);
    if (!font)
        return -1;
    size_t position = 0;
    // One line at a time; a long run must not grow the stack.
    for (;;) {
        float lineHeight = LineHeightFor(size);
        float room = m_pageWidth - m_x - m_right;
        // The first line of a paragraph steps down first, using this run's line height plus the
        // paragraph spacing.
        if (first) {
            m_y -= lineHeight + m_current->spacing;
            m_line = {};
        }
        if (TextPageCheck(size) < 0 || !m_page)
            return -1;
        // The marker is drawn only for indented paragraphs; the text then starts the indent beyond
        // the marker's end.
        if (first && m_current->indent != 0) {
            float textX = DrawMarker(size);
            m_current->markerWidth = static_cast<int>(textX - m_x);
            m_x = textX + m_current->indent;
            room = m_pageWidth - m_x - m_right;
        }
        // Wrapped lines start at the indent plus the marker width, so they align under the first
        // line's text.
        const float lineStart = m_left + m_current->indent + m_current->markerWidth;
        size_t count = position == 0 && m_line.hasText
                           ? FitAfterText(text, size, room, m_pageWidth - lineStart - m_right)
                           : Fit(text, position, size, room);
        if (count == 0 && position < text.size()) {
            // The word the run starts with begins the next line.
            m_x = lineStart;
            // Wrapped lines step by the section's default spacing. The paragraph's own spacing
            // applies only before its first line.
            m_y -= lineHeight + m_spacing;
            m_line = {};
            continue;
        }
        // Only the paragraph's first line opens an outline entry. Its destination is the top of
        // that line.
        if (first && m_current->outlineLevel >= 0)
            AddOutline(text, position, m_current->outlineLevel, m_x, m_y + lineHeight);

        float startX = m_x, startY = m_y;
        HPDF_Page_BeginText(m_page);
        HPDF_Page_MoveTextPos(m_page, m_x, m_y);
        HPDF_Page_SetRGBFill(m_page, m_current->red, m_current->green, m_current->blue);
        if (run.colourSet)
            HPDF_Page_SetRGBFill(m_page, run.red, run.green, run.blue);
        HPDF_Page_SetFontAndSize(m_page, font, size);
        ShowText(m_page, text, position, count);
        HPDF_Point after = HPDF_Page_GetCurrentTextPos(m_page);
        HPDF_Page_EndText(m_page);
        Recover();
        m_x = after.x;

        // The link is underlined one point below the baseline in blue. Its clickable box reaches
        // from there to one line height above the baseline.
        if (uri && m_x > startX) {
            HPDF_Page_SetRGBStroke(m_page, 0, 0, 1);
            HPDF_Page_MoveTo(m_page, startX, startY - 1);
            HPDF_Page_LineTo(m_page, m_x, startY - 1);
            HPDF_Page_Stroke(m_page);
            HPDF_Rect rect = {startX, startY - 1, m_x, startY + lineHeight};
            HPDF_Annotation annotation = HPDF_Page_CreateURILinkAnnot(m_page, rect, uri);
            if (annotation)
                HPDF_LinkAnnot_SetBorderStyle(annotation, 0, 0, 1);
            // The stroke colour is set back to black, which the table and picture borders expect.
            HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
            Recover();
        }

        if (count > 0) {
            m_line.hasText = true;
            // Whether the drawn piece ended at a separator decides, through FitAfterText, whether
            // the next run may wrap before its first word.
            m_line.endsAtBreak = EndsWord(text, position + count - 1);
        }
        position += count;
        if (position >= text.size())
            return 0;
        m_x = lineStart;
        m_y -= lineHeight + m_spacing;
        m_line = {};
        first = false;
    }
}

void Layout::AddOutline(const DrawnText& text, size_t from, int level, float x, float y)
{
    // Entries stay owned by m_outlines. The vector holds unique_ptrs, so the previous/next/parent
    // pointers stay valid as it grows.
    auto entry = std::make_unique<OutlineEntry>();
    entry->level = level;
    entry->x = x;
    entry->y = y;
    entry->title = text.TextString(from);
    entry->destination = HPDF_Page_CreateDestination(m_page);
    // An entry whose destination or outline fails is dropped and never linked, so
    // FindOutlineParent never sees it.
    if (!entry->destination) {
        Recover();
        return;
    }
    HPDF_Destination_SetXYZ(entry->destination, x, y, 1);
    // The parent is searched from the last entry by level, so a level 1 heading after a level 0
    // one nests under it.
    auto* parent = static_cast<OutlineEntry*>(FindOutlineParent(m_lastOutline, level));
    entry->parent = parent;
    entry->outline = HPDF_CreateOutline(m_pdf, parent ? parent->outline : nullptr, entry->title.c_str(),
                                        HPDF_GetEncoder(m_pdf, text.unicode ? "UTF-8" : "WinAnsiEncoding"));
    if (!entry->outline) {
        Recover();
        return;
    }
    HPDF_Outline_SetDestination(entry->outline, entry->destination);
    Recover();
    entry->previous = m_lastOutline;
    if (m_lastOutline)
        m_lastOutline->next = entry.get();
    m_lastOutline = entry.get();
    m_outlines.push_back(std::move(entry));
}

void Layout::Picture(DrDocument* doc, DrPicture* picture)
{
    if (!picture || !picture->referenceId || !doc)
        return;
    // Pictures linked outside the package are not drawn.
    DrRelationship* relationship = m_reader->lookUp(doc, picture->referenceId);
    if (!relationship || !relationship->target || relationship->external)
        return;
    std::unique_ptr<char, FreeDeleter> entryName(VKConcatStr(doc->pictureFolder, relationship->target));
    if (!entryName)
        return;
    std::unique_ptr<char, FreeDeleter> path(m_reader->picturePath(m_reader, entryName.get()));
    entryName.reset();
    if (!path)
        return;

    float width = 0, height = 0;
    if (picture->extent) {
        // Extents are in EMU, 914400 per inch, so 1828800 EMU becomes 144 pt.
        width = picture->extent->width * 72.0f / 914400.0f;
        height = picture->extent->height * 72.0f / 914400.0f;
    }
    // The extension is upper-cased on a copy: the path itself must keep its case.
    const char* dot = std::strrchr(path.get(), '.');
    const char* slash = std::strrchr(path.get(), '/');
    // A dot before the last slash belongs to a folder name, so the file has no extension and is
    // skipped.
    if (!dot || (slash && dot < slash))
        return;
    std::unique_ptr<char, FreeDeleter> extension(VKConcatStr(dot + 1, ""));
    if (!extension)
        return;
    VKToUpper(extension.get());
    // A picture used again is drawn from the image already in the PDF.
    HPDF_Image image = nullptr;
    float pixelWidth = 0, pixelHeight = 0;
    // The cache key is the resolved path. A picture used twice is loaded and counted against the
    // budget only once.
    auto known = m_images.find(path.get());
    if (known != m_images.end()) {
        image = known->second;
    } else {
        const bool png = std::strcmp(extension.get(), "PNG") == 0;
        if (!png && std::strcmp(extension.get(), "JPG") != 0 && std::strcmp(extension.get(), "JPEG") != 0)
            return;
        // The file is read once; its bytes go to the picture's loader.
        pdfsafe::ImageBytes bytes;
        if (!pdfsafe::ReadPictureFile(path.get(), bytes))
            return;
        // Every picture stays in memory until the PDF is saved: one past the document's
        // budget is not loaded at all, and shows as its box.
        const unsigned long long cost = PictureCost(bytes.data(), bytes.size(), png, pixelWidth, pixelHeight);
        // The subtraction never wraps, because m_pictureBytes only grows by costs that fit.
        // Example: with 256 MB allowed, 250 MB used and a PNG that decodes to 48 MB, the picture
        // is drawn as its box.
        if (cost > m_limits.pictureBudget - m_pictureBytes) {
            const char* name = slash ? slash + 1 : path.get();
            std::fprintf(stderr,
                         "docmill: picture %s not drawn: the document's pictures would take more than %llu MB\n", name,
                         m_limits.pictureBudget >> 20);
        } else {
            image = png ? pngdecode::LoadPngImage(m_pdf, bytes.data(), bytes.size())
                        : pdfsafe::LoadJpegImage(m_pdf, std::move(bytes));
            if (!image) {
                Recover();
                return;
            }
            m_pictureBytes += cost;
            m_images.emplace(path.get(), image);
        }
    }
    if (image) {
        pixelWidth = static_cast<float>(HPDF_Image_GetWidth(image));
        pixelHeight = static_cast<float>(HPDF_Image_GetHeight(image));
    }
    // Without a usable extent, the pixel size is used as points. An over-budget JPEG has no pixel
    // size, so it comes out 0 by 0 and is skipped below.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        width = pixelWidth;
        height = pixelHeight;
    }
    // A picture larger than the text box is scaled down to it, keeping its proportions.
    if (width > m_boxWidth || height > m_boxHeight) {
        // Example: a 900 by 300 picture in a 451 by 648 box scales by min(0.501, 2.16), giving
        // about 451 by 150.
        float scale = std::min(m_boxWidth / width, m_boxHeight / height);
        width *= scale;
        height *= scale;
    }
    if (!(width > 0) || !(height > 0))
        return;

    // A picture takes its own line at the left margin, with its bottom edge at the new m_y.
    m_x = m_left;
    m_y -= height + m_spacing;
    m_line = {};
    // On a new page the picture's top sits at the top margin. At the page limit it is not drawn.
    if (PageRoom room = TestPageRoom(m_y, m_bottom, m_pageCount, m_limits.maxPages); room != PageRoom::Room) {
        if (room == PageRoom::Limit || !AddPage())
            return;
        m_x = m_left;
        m_y = m_pageHeight - m_top - height;
        if (m_y < m_bottom)
            m_y = m_bottom;
    }
    if (image) {
        HPDF_Page_DrawImage(m_page, image, m_x, m_y, width, height);
    } else {
        HPDF_Page_SetLineWidth(m_page, 0.5f);
        HPDF_Page_SetRGBStroke(m_page, 0, 0, 0);
        HPDF_Page_Rectangle(m_page, m_x, m_y, width, height);
        HPDF_Page_Stroke(m_page);
    }
    Recover();
}

unsigned long long Layout::PictureCost(const unsigned char* data, size_t size, bool png, float& pixelWidth,
                                       float& pixelHeight)
{
    // The PNG header gives the pixel size for the box even when the picture is over budget, and
    // its decoded size is what the image holds in memory.
    if (png) {
        pngdecode::PngHeader header;
        if (!pngdecode::ReadPngHeader(data, size, header))
            return 0;  // not read as a picture either
        pixelWidth = static_cast<float>(header.width);
        pixelHeight = static_cast<float>(header.height);
        return pngdecode::DecodedBytes(header);
    }
    // A JPEG's bytes are kept as they are.
    return size;
}

std::vector<float> Layout::ColumnWidths(const DrTable* table) const
{
    // Grid widths come in twentieths of a point.
    std::vector<float> widths;
    for (const DrGridColumn* column = table->columns; column; column = column->next)
        widths.push_back(column->width / 20.0f);
    // widest is the largest cell count of any row. A table without rows ends with no columns, and
    // no division happens.
    size_t widest = 0;
    for (const DrRow* row = table->rows; row; row = row->next) {
        size_t cells = 0;
        for (const DrCell* cell = row->cells; cell; cell = cell->next)
            ++cells;
        widest = std::max(widest, cells);
    }
    // A grid column no cell of any row uses is never drawn, so it takes no room: left in,
    // a huge one would squeeze the columns that are drawn to nothing when they are scaled.
    widths.resize(widest, 0);
    // A cell the grid gives no width (beyond its columns, or in one 0 wide) takes an even
    // share of the text box, as if the widest row's cells had split it.
    float total = 0;
    // Example: a grid of 4320 and 0 with a widest row of 3 cells and a 450 pt box gives 216, 150,
    // 150. The total of 516 is over 450, so they become about 188.4, 130.8, 130.8.
    for (float& width : widths) {
        if (!(width > 0))
            width = m_boxWidth / static_cast<float>(widest);
        total += width;
    }
    // Columns wider than the text box together (a grid meant for a landscape page, or shares
    // on top of a grid that fills the box) are scaled to it, each keeping its share, so every
    // cell of every row lies on the page.
    if (total > m_boxWidth && m_boxWidth > 0)
        for (float& width : widths)
            width *= m_boxWidth / total;
    return widths;
}

int Layout::Table(DrTable* table)
{
    // Each row is laid out cell by cell, every cell starting at the row's top. A row may run over
    // several pages. Its borders are drawn only once all its cells are placed, on each page it
    // touched, because only then is its lowest line known.
    TableRowLayout row;
    const float padding = m_cellPadding;
    row.columnWidths = ColumnWidths(table);
    // The first cell's text starts at the left margin, the others' a padding inside their box.
    auto textWidth = [&](size_t index) {
        float width = row.columnWidths[index] - (index == 0 ? padding : 2 * padding);
        return width > 1.0f ? width : 1.0f;
    };
    // The same gap is used for the step before the table, the space between rows and half of it
    // above each row's text.
    const float gap = RowGap();

    m_x = m_left;
    m_y -= m_lineHeight + gap;
    if (TextPageCheck(static_cast<float>(m_defaultSize)) < 0)
        return -1;

    for (DrRow* tableRow = table->rows; tableRow; tableRow = tableRow->next) {
        row.lastCell = 0;
        row.cellCount = tableRow->cellCount;
        row.pageSpan = 1;
        // Page indexes are zero-based, so this is the page the row starts on.
        row.firstPage = m_pageCount - 1;
        row.pageIndex = 0;
        float startY = m_y;
        // One lowest line and one top border per page of the row; RowPageCheck adds an entry for
        // each page the row continues onto.
        row.lowestLine.assign(1, startY);
        row.topBorder.assign(1, startY + m_lineHeight + gap / 2);

        float cellX = m_left;
        size_t index = 0;
        for (DrCell* cell = tableRow->cells; cell; cell = cell->next, ++index) {
            row.pageIndex = 0;
            // Every cell goes back to the row's first page and top line. WriteCellText draws on
            // the page picked by pageIndex, not on m_page.
            m_y = startY;
            m_x = cellX;
            row.lastCell = cell->next == nullptr;
            for (DrParagraph* paragraph = cell->paragraphs; paragraph; paragraph = paragraph->next) {
                if (!paragraph->items) {
                    if (NextLineInCell(row) < 0)
                        return -1;
                } else {
                    std::string collected;
                    for (DrItem* item = paragraph->items; item; item = item->next) {
                        // A link's words are the cell's text as much as any other run's.
                        const bool link = item->kind == DR_ITEM_HYPERLINK && item->data.hyperlink;
                        DrRun* runs = link                        ? item->data.hyperlink->runs
                                      : item->kind == DR_ITEM_RUN ? item->data.run
                                                                  : nullptr;
                        // A plain run item is a single run, so the loop ends after it; only a
                        // link's run list is followed.
                        for (DrRun* run = runs; run; run = link ? run->next : nullptr) {
                            if (run->breakBefore) {
                                // A break first draws what was collected, then starts a new line
                                // in the cell.
                                if (!collected.empty() && WriteCellText(m_cp1252.Prepare(collected.c_str()),
                                                                        textWidth(index), cellX, row) < 0)
                                    return -1;
                                collected.clear();
                                m_x = cellX;
                                if (NextLineInCell(row) < 0)
                                    return -1;
                            }
                            if (run->text)
                                collected += run->text;
                        }
                    }
                    if (!collected.empty() &&
                        WriteCellText(m_cp1252.Prepare(collected.c_str()), textWidth(index), cellX, row) < 0)
                        return -1;
                }
                if (paragraph->next) {
                    m_x = cellX;
                    if (NextLineInCell(row) < 0)
                        return -1;
                }
            }
            cellX += row.columnWidths[index];
        }

        // index now counts the row's cells, so one rectangle is drawn per cell on each page of the
        // row.
        for (int page = 0; page < row.pageSpan; ++page) {
            HPDF_Page target = HPDF_GetPageByIndex(m_pdf, static_cast<HPDF_UINT>(row.firstPage + page));
            if (!target) {
                Recover();
                continue;
            }
            float x = m_left;
            // Each box starts a padding left of its text and reaches from half a padding below the
            // lowest line up to the top border.
            for (size_t cellIndex = 0; cellIndex < index; ++cellIndex) {
                float width = row.columnWidths[cellIndex];
                HPDF_Page_SetLineWidth(target, 0.5f);
                HPDF_Page_SetRGBStroke(target, 0, 0, 0);
                HPDF_Page_Rectangle(target, x - padding, row.lowestLine[page] - padding / 2, width,
                                    (row.topBorder[page] - row.lowestLine[page]) + padding / 2);
                HPDF_Page_Stroke(target);
                x += width;
            }
            Recover();
        }

        m_x = m_left;
        // The next row starts one line and gap below the lowest line on the row's last page.
        m_y = row.lowestLine.back() - m_lineHeight - gap;
        if (TextPageCheck(static_cast<float>(m_defaultSize)) < 0)
            return -1;
    }
    return 0;
}

// Answers 0 when the line fits, 1 when the row moved onto another page, and -1 at the page limit
// or when no page could be added.
int Layout::RowPageCheck(TableRowLayout& row)
{
    PageRoom room = TestPageRoom(m_y, m_bottom, m_pageCount, m_limits.maxPages);
    if (room == PageRoom::Room)
        return 0;
    if (row.pageIndex + 1 < row.pageSpan) {
        // Another cell of this row already went on to the next page.
        ++row.pageIndex;
        // That page's y is not clamped to the bottom margin, unlike a freshly added one.
        m_y = m_pageHeight - m_top - std::floor(LineHeightFor(static_cast<float>(m_defaultSize)));
        return 1;
    }
    // A new page is added only when this cell is already on the row's last page.
    if (room == PageRoom::Limit || !AddPage())
        return -1;
    m_y = m_pageHeight - m_top - std::floor(LineHeightFor(static_cast<float>(m_defaultSize)));
    if (m_y < m_bottom)
        m_y = m_bottom;
    ++row.pageSpan;
    ++row.pageIndex;
    // The new page's lowest line and top border start at its first line.
    row.lowestLine.push_back(m_y);
    row.topBorder.push_back(m_y + m_lineHeight + RowGap() / 2);
    return 1;
}

int Layout::NextLineInCell(TableRowLayout& row)
{
    // Cell lines step by the section's line height and spacing, whatever size any run asked for.
    m_y -= m_lineHeight + m_spacing;
    if (m_y < row.lowestLine[row.pageIndex])
        row.lowestLine[row.pageIndex] = m_y;
    return RowPageCheck(row) < 0 ? -1 : 0;
}

int Layout::WriteCellText(const DrawnText& text, float textWidth, float startX, TableRowLayout& row)
{
    // Cell text is always drawn at the section's default size.
    float size = static_cast<float>(m_defaultSize);
    HPDF_Font font = FontFor(text);
    if (!font)
        return -1;
    size_t position = 0;
    for (;;) {
        // Each line is checked for room first, so a long cell can carry the row onto further
        // pages.
        if (RowPageCheck(row) < 0)
            return -1;
        HPDF_Page page = HPDF_GetPageByIndex(m_pdf, static_cast<HPDF_UINT>(row.firstPage + row.pageIndex));
        if (!page) {
            Recover();
            return -1;
        }
        // Lines wrap at textWidth; no word is kept whole here, unlike in WriteRun.
        size_t count = Fit(text, position, size, textWidth);
        HPDF_Page_BeginText(page);
        HPDF_Page_MoveTextPos(page, m_x, m_y);
        HPDF_Page_SetFontAndSize(page, font, size);
        // Cell text is black whatever colour the text before it had.
        HPDF_Page_SetRGBFill(page, 0, 0, 0);
        ShowText(page, text, position, count);
        HPDF_Point after = HPDF_Page_GetCurrentTextPos(page);
        HPDF_Page_EndText(page);
        Recover();
        m_x = after.x;
        position += count;
        if (position >= text.size())
            return 0;
        // Wrapped lines return to the cell's left edge, and the row's lowest line on this page
        // follows them down.
        m_x = startX;
        m_y -= m_lineHeight + m_spacing;
        if (m_y < row.lowestLine[row.pageIndex])
            row.lowestLine[row.pageIndex] = m_y;
    }
}

}  // namespace docmill

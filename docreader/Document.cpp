// One Word document of a run: reads the package's parts into docreader's plain records.
#include "Document.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace docreader {

namespace {

// Containers nest in hostile files without limit; deeper ones are dropped, not followed.
constexpr int kMaxDepth = 32;

// Strips a namespace prefix by cutting at the last colon: "w:p" gives "p", "mc:AlternateContent"
// gives "AlternateContent", and a name without a colon comes back whole. Matching by local name
// alone means any prefix a writer binds is accepted, and so is any other namespace that uses the
// same local name.
const char* Local(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// True only for element nodes whose local name equals local. Text, comments and the null node
// fail, so a missing node can be passed without a check.
bool Is(const pugi::xml_node& node, const char* local)
{
    return node.type() == pugi::node_element && std::strcmp(Local(node.name()), local) == 0;
}

// Returns the first direct element child with that local name, or a null node. Because pugixml
// lets callers chain on a null node, lookups such as Child(Child(defaults, "rPrDefault"), "rPr")
// need no checks between steps.
pugi::xml_node Child(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_node child : node.children())
        if (Is(child, local))
            return child;
    return {};
}

// An attribute by local name; w:val and val are the same to us.
const char* Attr(const pugi::xml_node& node, const char* local)
{
    // Scans attributes in document order and returns the first whose local name matches. When an
    // element carries both a prefixed and an unprefixed form, the earlier one wins. Answers null
    // when nothing matches, including on a null node.
    for (pugi::xml_attribute attribute : node.attributes())
        if (std::strcmp(Local(attribute.name()), local) == 0)
            return attribute.value();
    return nullptr;
}

// A relationship attribute (r:id, r:embed): never the w:id of the same element.
const char* RelAttr(const pugi::xml_node& node, const char* local)
{
    // Names that begin with "w:" are skipped, so w:id on the same element is never taken for the
    // r:id that names a relationship. Any other prefix, or none, is accepted.
    for (pugi::xml_attribute attribute : node.attributes()) {
        const char* name = attribute.name();
        if (std::strncmp(name, "w:", 2) != 0 && std::strcmp(Local(name), local) == 0)
            return attribute.value();
    }
    return nullptr;
}

// Parses a decimal integer with strtol, which ignores trailing text, so "240twips" gives 240.
// Null, empty or non-numeric text gives fallback. Results are clamped to ±0x3FFFFFFF, so
// "99999999999" gives 1073741823 and the cast to int cannot overflow.
int ToInt(const char* text, int fallback = 0)
{
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text)
        return fallback;
    if (value > 0x3FFFFFFF)
        return 0x3FFFFFFF;
    if (value < -0x3FFFFFFF)
        return -0x3FFFFFFF;
    return static_cast<int>(value);
}

// The branch of mc:AlternateContent we read: the first Choice, else the Fallback.
pugi::xml_node Branch(const pugi::xml_node& alternate)
{
    // When neither branch exists the null node is returned. Every walker then finds no children in
    // it, so an empty mc:AlternateContent adds nothing.
    pugi::xml_node choice = Child(alternate, "Choice");
    return choice ? choice : Child(alternate, "Fallback");
}

// The first element below node, in document order, that matches, not looking into text boxes:
// their content is delivered as paragraphs of its own, so what lies in a box belongs to them.
template <class Match>
pugi::xml_node FindOutsideBoxes(const pugi::xml_node& node, Match match, int depth = 0)
{
    // Walks depth first in pre-order: an element is tested before its descendants, and earlier
    // siblings are searched fully before later ones. txbxContent subtrees are skipped whole, and
    // anything more than kMaxDepth levels below node is never found. Answers a null node when
    // nothing matches.
    if (depth > kMaxDepth)
        return {};
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element || Is(child, "txbxContent"))
            continue;
        if (match(child))
            return child;
        if (pugi::xml_node found = FindOutsideBoxes(child, match, depth + 1))
            return found;
    }
    return {};
}

// The contents of the text boxes anchored below node, in document order. Word keeps most
// boxes twice, as a drawing and as a VML copy in the Fallback of alternate content: only
// the branch the runs are read from counts, so each box comes once. A box inside a box is
// left to the walk of the outer box's paragraphs.
void CollectTextBoxes(const pugi::xml_node& node, std::vector<pugi::xml_node>& boxes, int depth)
{
    // A txbxContent is collected but not entered, so boxes nested in it are found later, when its
    // own paragraphs are walked. w:del and w:moveFrom are not entered either, so a box in deleted
    // content is not collected; WalkInline likewise shows no deleted text.
    if (depth > kMaxDepth)
        return;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (Is(child, "txbxContent"))
            boxes.push_back(child);
        else if (Is(child, "AlternateContent"))
            CollectTextBoxes(Branch(child), boxes, depth + 1);
        else if (!Is(child, "del") && !Is(child, "moveFrom"))
            CollectTextBoxes(child, boxes, depth + 1);
    }
}

// Returns one paragraph's boxes in document order. Both the body walk and the cell walk call this
// right after adding the paragraph, so box paragraphs follow their anchor.
std::vector<pugi::xml_node> TextBoxes(const pugi::xml_node& paragraph)
{
    std::vector<pugi::xml_node> boxes;
    CollectTextBoxes(paragraph, boxes, 0);
    return boxes;
}

// Whether the section a w:sectPr ends starts on a new page: every kind but a continuous one
// or one that only starts a new column (a missing w:type means nextPage).
bool StartsOnNewPage(const pugi::xml_node& sectPr)
{
    // A missing w:type makes Attr answer null, which counts as a new page. So do "nextPage",
    // "evenPage", "oddPage" and any unknown value, because only "continuous" and "nextColumn" are
    // excluded.
    const char* type = Attr(Child(sectPr, "type"), "val");
    return !type || (std::strcmp(type, "continuous") != 0 && std::strcmp(type, "nextColumn") != 0);
}

// Counts start tags by their '<': one not followed by '/', '?' or '!' counts, so "<a><b/></a>"
// gives 2. End tags, declarations, comments and CDATA openers count for nothing, and a '<' at the
// very end is read as '/'. This runs on the raw bytes before pugixml builds a tree, so an
// oversized part is refused before the tree's memory is spent.
size_t CountElements(const std::string& bytes)
{
    size_t count = 0;
    for (size_t at = bytes.find('<'); at != std::string::npos; at = bytes.find('<', at + 1)) {
        const char next = at + 1 < bytes.size() ? bytes[at + 1] : '/';
        if (next != '/' && next != '?' && next != '!')
            ++count;
    }
    return count;
}

// Parses a part of at most `maxElements` elements.
int Parse(const std::string& bytes, unsigned long long maxElements, pugi::xml_document& xml)
{
    // parse_ws_pcdata_single keeps a whitespace-only text node when it is its element's only
    // child. Without it, <w:t xml:space="preserve"> </w:t> would lose its space before child_value
    // reads it. Any parse failure is reported as DR_ERROR_XML.
    if (CountElements(bytes) > maxElements)
        return DR_ERROR_TOO_MANY_ELEMENTS;
    pugi::xml_parse_result result =
        xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    return result ? 0 : DR_ERROR_XML;
}

// A null text answers false, and a tail longer than the text never matches. Equal strings match,
// so "/styles" ends with "/styles".
bool EndsWith(const char* text, const char* tail)
{
    if (!text)
        return false;
    size_t length = std::strlen(text), tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

// A VML length ("72pt", "1in", "2.5cm", "96px"; a bare number is in pixels) in EMU.
float VmlLengthEmu(const std::string& text)
{
    // strtod leaves end at the unit, and the unit's prefix picks the scale to points; anything
    // else, "px" included, is read as pixels at 0.75 pt each. Points become EMU at 12700 a point,
    // so "72pt" gives 914400, "1in" gives 72 pt and the same 914400, and "96px" or a bare "96"
    // gives 72 pt and 914400 as well. Zero, negative, NaN, infinite or unparsable values give 0,
    // as does a float result that overflows; the caller reads 0 as no extent.
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !(value > 0) || !std::isfinite(value))
        return 0;
    std::string unit(end);
    double points = value * 0.75;
    if (unit.rfind("pt", 0) == 0)
        points = value;
    else if (unit.rfind("in", 0) == 0)
        points = value * 72;
    else if (unit.rfind("cm", 0) == 0)
        points = value * 72 / 2.54;
    else if (unit.rfind("mm", 0) == 0)
        points = value * 72 / 25.4;
    float emu = static_cast<float>(points * 12700.0);
    return std::isfinite(emu) ? emu : 0;
}

// A part name from the package root ("/word/media/a.png") relative to folder ("word/").
std::string RelativeToFolder(const std::string& folder, const char* target)
{
    // Leading slashes are dropped first. A name inside folder loses that prefix:
    // "/word/media/a.png" with "word/" gives "media/a.png". Otherwise one "../" is prepended for
    // each slash in folder, so "/customXml/item1.xml" with "word/" gives "../customXml/item1.xml".
    // With an empty folder the name comes back without its leading slashes.
    std::string name(target);
    name.erase(0, name.find_first_not_of('/'));
    if (name.rfind(folder, 0) == 0)
        return name.substr(folder.size());
    std::string up;
    for (char c : folder)
        if (c == '/')
            up += "../";
    return up + name;
}

// Turns body, style and numbering XML into arena records. It keeps append cursors between calls:
// Paragraph points m_itemTail at the new paragraph's item list, and m_groupTail is non-null only
// while a hyperlink's content is walked. Paragraphs must therefore be built one at a time, each
// finished before the next starts. Every record it makes lives in the arena it was given.
class RecordBuilder {
public:
    RecordBuilder(Arena& arena, const std::string& defaultParagraphStyle)
        : m_arena(arena), m_defaultParagraphStyle(defaultParagraphStyle)
    {
    }

    // Builds one w:pPr into a new record whose optional parts stay null unless their element
    // appears; a null pPr gives an all-default record. When an element repeats, a later accepted
    // one replaces what an earlier one set. ofParagraph is true only for body and cell paragraphs,
    // so style and numbering-level properties never receive the default style id.
    DrParagraphProperties* ParagraphProperties(const pugi::xml_node& pPr, bool ofParagraph)
    {
        auto* properties = m_arena.New<DrParagraphProperties>();
        for (pugi::xml_node child : pPr.children()) {
            if (Is(child, "pStyle")) {
                if (const char* value = Attr(child, "val"))
                    properties->styleId = m_arena.Copy(value);
            } else if (Is(child, "outlineLvl")) {
                // A missing or non-numeric value becomes -1 and is dropped, as are 9 and above. In
                // those cases outlineLevelSet stays 0.
                int level = ToInt(Attr(child, "val"), -1);
                // Level 9 is Word's "body text": no outline entry.
                if (level >= 0 && level <= 8) {
                    properties->outlineLevel = level;
                    properties->outlineLevelSet = 1;
                }
            } else if (Is(child, "spacing")) {
                // Only a space after counts: a spacing that gives line spacing or space
                // before alone leaves the space after to the layout's default.
                if (const char* after = Attr(child, "after")) {
                    auto* spacing = m_arena.New<DrSpacing>();
                    spacing->before = ToInt(Attr(child, "before"));
                    spacing->after = ToInt(after);
                    properties->spacing = spacing;
                }
            } else if (Is(child, "ind")) {
                // w:left is preferred when it is present; w:start is read only in its absence.
                const char* left = Attr(child, "left");
                if (!left)
                    left = Attr(child, "start");
                if (left) {
                    auto* indent = m_arena.New<DrIndent>();
                    indent->left = ToInt(left);
                    properties->indent = indent;
                }
            } else if (Is(child, "numPr")) {
                // Without a w:numId there is no reference at all, even when w:ilvl is present, and
                // a w:numId without val gives numId 0. A missing or out-of-range w:ilvl becomes
                // level 0, which keeps level a valid index into DrNumberingEntry::levels.
                pugi::xml_node numId = Child(child, "numId");
                if (numId) {
                    auto* numbering = m_arena.New<DrNumberingRef>();
                    numbering->numId = ToInt(Attr(numId, "val"));
                    numbering->level = ToInt(Attr(Child(child, "ilvl"), "val"));
                    if (numbering->level < 0 || numbering->level > 8)
                        numbering->level = 0;
                    properties->numbering = numbering;
                }
            }
        }
        // Word gives a paragraph without its own style the default paragraph style.
        if (ofParagraph && !properties->styleId && !m_defaultParagraphStyle.empty())
            properties->styleId = m_arena.Copy(m_defaultParagraphStyle);
        return properties;
    }

    DrRunProperties* RunProperties(const pugi::xml_node& rPr)
    {
        auto* properties = m_arena.New<DrRunProperties>();
        for (pugi::xml_node child : rPr.children()) {
            if (Is(child, "sz")) {
                // w:val="24" is 12 pt in half-points. A missing, zero, negative or non-numeric
                // value gives 0, which the header defines as not given.
                int size = ToInt(Attr(child, "val"));
                properties->size = size > 0 ? size : 0;
            } else if (Is(child, "color")) {
                // A w:color without w:val still gets a record, with an empty value, so color is
                // non-null whenever the element appears.
                auto* color = m_arena.New<DrColor>();
                const char* value = Attr(child, "val");
                color->value = m_arena.Copy(value ? value : "");
                properties->color = color;
            } else if (Is(child, "rStyle")) {
                if (const char* value = Attr(child, "val"))
                    properties->styleId = m_arena.Copy(value);
            }
        }
        return properties;
    }

    DrPicture* Picture(const pugi::xml_node& holder)
    {
        // DrawingML pictures are tried first, through a:blip. A VML v:imagedata is looked for only
        // when no blip lies outside text boxes. A blip without r:embed gives no picture, and the
        // VML copy is then not consulted.
        pugi::xml_node blip = FindOutsideBoxes(holder, [](const pugi::xml_node& node) { return Is(node, "blip"); });
        if (blip) {
            const char* id = RelAttr(blip, "embed");
            if (!id || !*id)
                return nullptr;
            auto* picture = m_arena.New<DrPicture>();
            picture->referenceId = m_arena.Copy(id);
            // Only an extent whose parent is inline or anchor is taken as the drawing's size, so
            // extent-named elements elsewhere in the drawing are passed over. A missing cx or cy
            // reaches atoll as "0". Both sides must be positive or extent stays null; cx="914400"
            // cy="457200" gives an extent of 914400 by 457200 EMU.
            pugi::xml_node extent = FindOutsideBoxes(holder, [](const pugi::xml_node& node) {
                return Is(node, "extent") && (Is(node.parent(), "inline") || Is(node.parent(), "anchor"));
            });
            long long cx = extent ? std::atoll(Attr(extent, "cx") ? Attr(extent, "cx") : "0") : 0;
            long long cy = extent ? std::atoll(Attr(extent, "cy") ? Attr(extent, "cy") : "0") : 0;
            if (cx > 0 && cy > 0) {
                picture->extent = m_arena.New<DrExtent>();
                picture->extent->width = static_cast<float>(cx);
                picture->extent->height = static_cast<float>(cy);
            }
            return picture;
        }
        pugi::xml_node image =
            FindOutsideBoxes(holder, [](const pugi::xml_node& node) { return Is(node, "imagedata"); });
        const char* id = image ? RelAttr(image, "id") : nullptr;
        if (!id || !*id)
            return nullptr;
        auto* picture = m_arena.New<DrPicture>();
        picture->referenceId = m_arena.Copy(id);
        float width = 0, height = 0;
        // VML keeps the size in the CSS-like style of the element holding v:imagedata;
        // "width:72pt;height:36pt" gives 914400 by 457200 EMU. Pairs are split on ';' and then at
        // the first ':', and pairs without a colon are skipped. Spaces before the key are trimmed
        // but spaces after it are not, so "width :72pt" is ignored.
        std::string style = Attr(image.parent(), "style") ? Attr(image.parent(), "style") : "";
        size_t start = 0;
        while (start < style.size()) {
            size_t end = style.find(';', start);
            if (end == std::string::npos)
                end = style.size();
            std::string pair = style.substr(start, end - start);
            start = end + 1;
            size_t colon = pair.find(':');
            if (colon == std::string::npos)
                continue;
            std::string key = pair.substr(0, colon);
            key.erase(0, key.find_first_not_of(' '));
            if (key == "width")
                width = VmlLengthEmu(pair.substr(colon + 1));
            else if (key == "height")
                height = VmlLengthEmu(pair.substr(colon + 1));
        }
        // When either side is missing or not positive the picture is still returned, with a null
        // extent, as on the DrawingML path.
        if (width > 0 && height > 0) {
            picture->extent = m_arena.New<DrExtent>();
            picture->extent->width = width;
            picture->extent->height = height;
        }
        return picture;
    }

    DrParagraph* Paragraph(const pugi::xml_node& p)
    {
        auto* paragraph = m_arena.New<DrParagraph>();
        pugi::xml_node pPr = Child(p, "pPr");
        // Paragraphs without properties of their own share one record: the layout only reads
        // them, and a document of empty paragraphs then costs a few words each.
        if (pPr) {
            paragraph->properties = ParagraphProperties(pPr, true);
        } else {
            // The shared record is built from the null pPr, so it holds nothing but the default
            // paragraph style id, when one exists. It lives as long as this builder, so all plain
            // paragraphs of one body walk point at it.
            if (!m_plainProperties)
                m_plainProperties = ParagraphProperties(pPr, true);
            paragraph->properties = m_plainProperties;
        }
        // Items are appended through m_itemTail. Clearing m_groupTail makes a run found outside a
        // hyperlink an item of its own, whatever the previous walk left behind.
        m_itemTail = &paragraph->items;
        m_groupTail = nullptr;
        WalkInline(p, 0);
        return paragraph;
    }

    DrTable* Table(const pugi::xml_node& tbl)
    {
        auto* table = m_arena.New<DrTable>();
        // Widths come from w:w, and a missing w gives 0. Unlike rows and cells, gridCol is read
        // only as a direct child of w:tblGrid, in its order.
        DrGridColumn** columnTail = &table->columns;
        for (pugi::xml_node column : Child(tbl, "tblGrid").children()) {
            if (!Is(column, "gridCol"))
                continue;
            auto* record = m_arena.New<DrGridColumn>();
            record->width = ToInt(Attr(column, "w"));
            *columnTail = record;
            columnTail = &record->next;
        }
        DrRow** rowTail = &table->rows;
        // Rows and cells are found through ForEachIn, so one wrapped in a content control, custom
        // XML or alternate content still counts. cellCount is the number of w:tc found, not the
        // number of grid columns, so a row that spans columns has fewer cells than the grid has
        // columns.
        ForEachIn(tbl, "tr", 0, [&](const pugi::xml_node& tr) {
            auto* row = m_arena.New<DrRow>();
            DrCell** cellTail = &row->cells;
            ForEachIn(tr, "tc", 0, [&](const pugi::xml_node& tc) {
                auto* cell = m_arena.New<DrCell>();
                DrParagraph** paragraphTail = &cell->paragraphs;
                CellParagraphs(tc, paragraphTail, 0);
                *cellTail = cell;
                cellTail = &cell->next;
                ++row->cellCount;
            });
            *rowTail = row;
            rowTail = &row->next;
        });
        return table;
    }

private:
    // Calls visit for each child named local, looking through content controls and custom
    // XML and into one branch of alternate content.
    template <class Visit>
    void ForEachIn(const pugi::xml_node& parent, const char* local, int depth, Visit visit)
    {
        // The depth limit counts wrapper levels only; a visitor that recurses on its own, such as
        // CellParagraphs, keeps its own count.
        if (depth > kMaxDepth)
            return;
        for (pugi::xml_node child : parent.children()) {
            if (Is(child, local))
                visit(child);
            else if (Is(child, "sdt"))
                ForEachIn(Child(child, "sdtContent"), local, depth + 1, visit);
            else if (Is(child, "customXml"))
                ForEachIn(child, local, depth + 1, visit);
            else if (Is(child, "AlternateContent"))
                ForEachIn(Branch(child), local, depth + 1, visit);
        }
    }

    // A cell's paragraphs in reading order; a nested table gives its cells' paragraphs.
    void CellParagraphs(const pugi::xml_node& container, DrParagraph**& tail, int depth)
    {
        // tail is a reference to the append point, so every paragraph added at any depth moves the
        // same cursor. A cell holding P1, then a nested table with Q1, then P2, gives the single
        // list P1, Q1, P2. A nested table's grid and rows are dropped and only its paragraphs
        // remain.
        if (depth > kMaxDepth)
            return;
        for (pugi::xml_node child : container.children()) {
            if (Is(child, "p")) {
                DrParagraph* paragraph = Paragraph(child);
                *tail = paragraph;
                tail = &paragraph->next;
                // Box paragraphs come right after the paragraph that anchors them, before the
                // cell's next paragraph, and one depth level further in.
                for (const pugi::xml_node& box : TextBoxes(child))
                    CellParagraphs(box, tail, depth + 1);
            } else if (Is(child, "tbl")) {
                ForEachIn(child, "tr", depth + 1, [&](const pugi::xml_node& tr) {
                    ForEachIn(tr, "tc", depth + 1,
                              [&](const pugi::xml_node& tc) { CellParagraphs(tc, tail, depth + 1); });
                });
            } else if (Is(child, "sdt")) {
                CellParagraphs(Child(child, "sdtContent"), tail, depth + 1);
            } else if (Is(child, "customXml")) {
                CellParagraphs(child, tail, depth + 1);
            } else if (Is(child, "AlternateContent")) {
                CellParagraphs(Branch(child), tail, depth + 1);
            }
        }
    }

    void AddRun(DrRun* run)
    {
        // While a hyperlink is open, its runs chain through DrRun::next onto the link. Otherwise
        // each run is wrapped in its own DR_ITEM_RUN item, and that run's next stays null.
        if (m_groupTail) {
            *m_groupTail = run;
            m_groupTail = &run->next;
            return;
        }
        auto* item = m_arena.New<DrItem>();
        item->kind = DR_ITEM_RUN;
        item->data.run = run;
        *m_itemTail = item;
        m_itemTail = &item->next;
    }

    void WalkInline(const pugi::xml_node& parent, int depth)
    {
        if (depth > kMaxDepth)
            return;
        for (pugi::xml_node child : parent.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const char* name = Local(child.name());
            if (std::strcmp(name, "r") == 0) {
                WalkRun(child);
            } else if (std::strcmp(name, "hyperlink") == 0) {
                if (m_groupTail) {
                    WalkInline(child, depth + 1);  // a link inside a link: its runs join the outer one
                    continue;
                }
                // The reference comes from r:id, never w:id, and anchor names a bookmark; either,
                // both or neither may be set.
                auto* group = m_arena.New<DrHyperlink>();
                if (const char* id = RelAttr(child, "id"))
                    group->reference = m_arena.Copy(id);
                if (const char* anchor = Attr(child, "anchor"))
                    group->anchor = m_arena.Copy(anchor);
                m_groupTail = &group->runs;
                WalkInline(child, depth + 1);
                m_groupTail = nullptr;
                // A link that yields no runs adds no item, so the layout never receives a link
                // with an empty run list.
                if (group->runs) {
                    auto* item = m_arena.New<DrItem>();
                    item->kind = DR_ITEM_HYPERLINK;
                    item->data.hyperlink = group;
                    *m_itemTail = item;
                    m_itemTail = &item->next;
                }
            } else if (std::strcmp(name, "ins") == 0 || std::strcmp(name, "moveTo") == 0 ||
                       std::strcmp(name, "smartTag") == 0 || std::strcmp(name, "fldSimple") == 0 ||
                       std::strcmp(name, "customXml") == 0) {
                // Inserted and moved-to text is shown as ordinary content. Smart tags, simple
                // fields and custom XML are looked through to the runs they hold; for w:fldSimple
                // these are the field's stored result runs.
                WalkInline(child, depth + 1);
            } else if (std::strcmp(name, "sdt") == 0) {
                WalkInline(Child(child, "sdtContent"), depth + 1);
            } else if (std::strcmp(name, "AlternateContent") == 0) {
                WalkInline(Branch(child), depth + 1);
            }
            // w:del, w:moveFrom, bookmarks, proofing marks and w:pPr carry no visible text.
        }
    }

    // Collects what will become one DrRun. hasText is kept apart from text so that an empty w:t
    // still produces a run, with "" as its text rather than null. empty() is true only until
    // something has been added.
    struct PendingRun {
        std::string text;
        bool hasText = false;
        bool breakBefore = false;
        bool tabBefore = false;
        DrPicture* picture = nullptr;
        bool empty() const { return !hasText && !breakBefore && !tabBefore && !picture; }
    };

    // An empty pending run emits nothing, so a w:r with only w:rPr, or only deleted text, adds no
    // record. Every record split from one w:r shares the same properties pointer. pending is reset
    // afterwards so the next piece starts fresh.
    void Flush(PendingRun& pending, DrRunProperties* properties)
    {
        if (pending.empty())
            return;
        auto* run = m_arena.New<DrRun>();
        run->properties = properties;
        run->text = pending.hasText ? m_arena.Copy(pending.text) : nullptr;
        run->breakBefore = pending.breakBefore;
        run->tabBefore = pending.tabBefore;
        run->picture = pending.picture;
        AddRun(run);
        pending = PendingRun();
    }

    // Splits one w:r into records of the shape "break or tab, then text, then picture".
    void WalkRun(const pugi::xml_node& r)
    {
        // A run without w:rPr gets its own all-default properties record from the null node, which
        // keeps properties non-null as the header promises.
        DrRunProperties* properties = RunProperties(Child(r, "rPr"));
        PendingRun pending;
        WalkRunContent(r, properties, pending, 0);
        Flush(pending, properties);
    }

    void WalkRunContent(const pugi::xml_node& parent, DrRunProperties* properties, PendingRun& pending, int depth)
    {
        if (depth > kMaxDepth)
            return;
        // Each element either joins the pending record or flushes it first, keeping the order
        // "break or tab, then text, then picture". Trace
        // <w:t>A</w:t><w:tab/><w:t>B</w:t><w:br/><w:drawing/>: "A" is flushed when the tab comes,
        // the tab with "B" is flushed at the break, and the break with the picture is flushed at
        // the end, giving three records. A tab right after a break joins it, so one record can
        // carry both.
        for (pugi::xml_node child : parent.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const char* name = Local(child.name());
            if (std::strcmp(name, "t") == 0 || std::strcmp(name, "noBreakHyphen") == 0) {
                // Text may not follow a picture within one record, so a pending picture is emitted
                // first.
                if (pending.picture)
                    Flush(pending, properties);
                // name[0] is 't' only for w:t; a non-breaking hyphen is shown as a plain "-".
                // child_value answers the element's first text child, and consecutive w:t elements
                // are joined into one string.
                pending.text += name[0] == 't' ? child.child_value() : "-";
                pending.hasText = true;
            } else if (std::strcmp(name, "tab") == 0 || std::strcmp(name, "ptab") == 0) {
                // A tab starts a new record unless the pending one holds nothing but a break.
                if (pending.hasText || pending.picture || pending.tabBefore)
                    Flush(pending, properties);
                pending.tabBefore = true;
            } else if (std::strcmp(name, "br") == 0 || std::strcmp(name, "cr") == 0) {
                if (!pending.empty())
                    Flush(pending, properties);
                pending.breakBefore = true;
            } else if (std::strcmp(name, "drawing") == 0 || std::strcmp(name, "pict") == 0 ||
                       std::strcmp(name, "object") == 0) {
                // A drawing without a usable picture, such as a blip without r:embed, is ignored
                // and flushes nothing.
                if (DrPicture* picture = Picture(child)) {
                    if (pending.picture)
                        Flush(pending, properties);
                    pending.picture = picture;
                }
            } else if (std::strcmp(name, "AlternateContent") == 0) {
                // Only the chosen branch is read, so a picture stored both as a drawing and as a
                // VML copy is seen once.
                WalkRunContent(Branch(child), properties, pending, depth + 1);
            }
            // w:delText, w:instrText, w:fldChar and w:rPr are not shown.
        }
    }

    Arena& m_arena;
    // Refers to the owning Document's string, which is read each time ParagraphProperties runs; it
    // must outlive the builder and hold its value before paragraphs are built.
    const std::string& m_defaultParagraphStyle;
    // Append point for the current paragraph's items, set by Paragraph before any run is added.
    DrItem** m_itemTail = nullptr;
    // Non-null only while a hyperlink is walked; runs then go onto the link instead of the item
    // list.
    DrRun** m_groupTail = nullptr;
    DrParagraphProperties* m_plainProperties = nullptr;
};

}  // namespace

// Points the lookup fields at the indexes that FindStyle and FindNumbering cast back, and makes an
// empty docDefaults tree. That way defaults, its run and paragraph parts and their properties are
// all non-null even when the package has no styles part. Everything is allocated in m_arena.
Document::Document()
{
    m_record.owner = this;
    m_record.pictureFolder = "";
    m_styleIndex.arena = &m_arena;
    m_styles.lookup = &m_styleIndex;
    m_numbering.lookup = &m_numberingIndex;
    auto* defaults = m_arena.New<DrDocDefaults>();
    defaults->run = m_arena.New<DrRunDefault>();
    defaults->run->properties = m_arena.New<DrRunProperties>();
    defaults->paragraph = m_arena.New<DrParagraphDefault>();
    defaults->paragraph->properties = m_arena.New<DrParagraphProperties>();
    m_styles.defaults = defaults;
}

namespace {

// Makes a shallow copy in arena: pointer fields still point at the source, so each caller replaces
// the ones that need copies of their own. Null gives null.
template <class T>
T* CopyRecord(const T* record, Arena& arena)
{
    if (!record)
        return nullptr;
    T* copy = arena.New<T>();
    *copy = *record;
    return copy;
}

const char* CopyText(const char* text, Arena& arena)
{
    return text ? arena.Copy(text) : nullptr;
}

// Copies the style id string and the spacing, indent and numbering parts as well, so no pointer in
// the copy leads into the source arena.
DrParagraphProperties* CopyParagraphProperties(const DrParagraphProperties* properties, Arena& arena)
{
    DrParagraphProperties* copy = CopyRecord(properties, arena);
    if (copy) {
        copy->spacing = CopyRecord(properties->spacing, arena);
        copy->styleId = CopyText(properties->styleId, arena);
        copy->indent = CopyRecord(properties->indent, arena);
        copy->numbering = CopyRecord(properties->numbering, arena);
    }
    return copy;
}

// Copies a chain of runs through next, deep enough that strings, colour, picture and extent all
// live in arena. Each run gets its own properties copy, even when the source runs shared one
// record, as runs split from one w:r do.
DrRun* CopyRuns(const DrRun* run, Arena& arena)
{
    DrRun* first = nullptr;
    DrRun** tail = &first;
    for (; run; run = run->next) {
        DrRun* copy = CopyRecord(run, arena);
        if (run->properties) {
            copy->properties = CopyRecord(run->properties, arena);
            copy->properties->styleId = CopyText(run->properties->styleId, arena);
            copy->properties->color = CopyRecord(run->properties->color, arena);
            if (copy->properties->color)
                copy->properties->color->value = CopyText(run->properties->color->value, arena);
        }
        copy->text = CopyText(run->text, arena);
        copy->picture = CopyRecord(run->picture, arena);
        if (copy->picture) {
            copy->picture->referenceId = CopyText(run->picture->referenceId, arena);
            copy->picture->extent = CopyRecord(run->picture->extent, arena);
        }
        copy->next = nullptr;
        *tail = copy;
        tail = &copy->next;
    }
    return first;
}

// The paragraph and those after it through next (the paragraphs of a table cell).
DrParagraph* CopyParagraphs(const DrParagraph* paragraph, Arena& arena)
{
    // Copies the whole next chain, items included; hyperlink items get their reference, anchor and
    // run chain copied too.
    DrParagraph* first = nullptr;
    DrParagraph** tail = &first;
    for (; paragraph; paragraph = paragraph->next) {
        DrParagraph* copy = arena.New<DrParagraph>();
        copy->properties = CopyParagraphProperties(paragraph->properties, arena);
        DrItem** itemTail = &copy->items;
        for (const DrItem* item = paragraph->items; item; item = item->next) {
            DrItem* itemCopy = CopyRecord(item, arena);
            itemCopy->next = nullptr;
            if (item->kind == DR_ITEM_HYPERLINK && item->data.hyperlink) {
                DrHyperlink* link = CopyRecord(item->data.hyperlink, arena);
                link->reference = CopyText(link->reference, arena);
                link->anchor = CopyText(link->anchor, arena);
                link->runs = CopyRuns(item->data.hyperlink->runs, arena);
                itemCopy->data.hyperlink = link;
            } else if (item->kind == DR_ITEM_RUN) {
                itemCopy->data.run = CopyRuns(item->data.run, arena);
            }
            *itemTail = itemCopy;
            itemTail = &itemCopy->next;
        }
        *tail = copy;
        tail = &copy->next;
    }
    return first;
}

}  // namespace

// Deep-copies a block into arena so that nothing in it points into the source document's arena,
// which lets it outlive that document's Release. Null gives null. A block whose body pointer is
// null comes back with its kind set and a null body.
DrBlock* CopyBlock(const DrBlock* block, Arena& arena)
{
    if (!block)
        return nullptr;
    DrBlock* copy = arena.New<DrBlock>();
    copy->kind = block->kind;
    if (block->kind == DR_BLOCK_PARAGRAPH) {
        if (block->body.paragraph) {
            // A body paragraph stands alone: its next is not followed.
            DrParagraph alone = *block->body.paragraph;
            alone.next = nullptr;
            copy->body.paragraph = CopyParagraphs(&alone, arena);
        }
        return copy;
    }
    const DrTable* table = block->body.table;
    if (!table)
        return copy;
    DrTable* tableCopy = arena.New<DrTable>();
    DrGridColumn** columnTail = &tableCopy->columns;
    for (const DrGridColumn* column = table->columns; column; column = column->next) {
        DrGridColumn* columnCopy = CopyRecord(column, arena);
        columnCopy->next = nullptr;
        *columnTail = columnCopy;
        columnTail = &columnCopy->next;
    }
    DrRow** rowTail = &tableCopy->rows;
    for (const DrRow* row = table->rows; row; row = row->next) {
        // CopyRecord keeps cellCount; next and cells are cleared before the fresh copies are
        // linked in.
        DrRow* rowCopy = CopyRecord(row, arena);
        rowCopy->next = nullptr;
        rowCopy->cells = nullptr;
        DrCell** cellTail = &rowCopy->cells;
        for (const DrCell* cell = row->cells; cell; cell = cell->next) {
            DrCell* cellCopy = arena.New<DrCell>();
            cellCopy->paragraphs = CopyParagraphs(cell->paragraphs, arena);
            *cellTail = cellCopy;
            cellTail = &cellCopy->next;
        }
        *rowTail = rowCopy;
        rowTail = &rowCopy->next;
    }
    copy->body.table = tableCopy;
    return copy;
}

void Document::Release()
{
    // Swapping with empty containers frees their storage, which clear() would keep. The indexes
    // are emptied before the arena that owns their records is released, and the package is closed
    // before that. After this, m_styles.defaults is null, unlike after construction.
    std::vector<BodyBlock>().swap(m_blocks);
    std::unordered_map<std::string, DrRelationship*>().swap(m_relationships);
    std::unordered_map<std::string, DrStyle*>().swap(m_styleIndex.byId);
    std::unordered_map<std::string, DrStyle*>().swap(m_styleIndex.unknown);
    std::map<int, DrNumberingEntry*>().swap(m_numberingIndex.byId);
    m_styles.defaults = nullptr;
    m_record.pictureFolder = "";
    m_package.reset();
    m_arena.Release();
}

int Document::Load(const std::string& path, const DrLimits& limits)
{
    // The limits are kept for every later Parse of this document, and maxPartBytes also bounds
    // each part the package reads.
    m_limits = limits;
    int result = Package::Open(path, static_cast<size_t>(limits.maxPartBytes), m_package);
    if (result != 0)
        return result;

    // The main part is named by the package relationships; files that lack them still
    // usually keep it at its customary name.
    std::string mainPart;
    std::string xml;
    // Only the first relationship whose Type ends in "/officeDocument" names the main part. A
    // target that ResolvePartName rejects fails the whole load instead of falling back. Without
    // _rels/.rels, or without such a relationship, mainPart stays empty and the customary name is
    // used below.
    if (m_package->Has("_rels/.rels")) {
        if ((result = m_package->Read("_rels/.rels", xml)) != 0)
            return result;
        pugi::xml_document rels;
        if ((result = Parse(xml, m_limits.maxElements, rels)) != 0)
            return result;
        for (pugi::xml_node rel : rels.document_element().children()) {
            if (Is(rel, "Relationship") && EndsWith(Attr(rel, "Type"), "/officeDocument")) {
                const char* target = Attr(rel, "Target");
                if (!target || !Package::ResolvePartName("", target, mainPart))
                    return DR_ERROR_BAD_PART_NAME;
                break;
            }
        }
    }
    if (mainPart.empty())
        mainPart = "word/document.xml";
    // The named main part and the fallback name alike must exist in the package.
    if (!m_package->Has(mainPart))
        return DR_ERROR_NO_MAIN_PART;

    // For "word/document.xml" the folder is "word/" and the relationships part is
    // "word/_rels/document.xml.rels". For a main part at the root, "document.xml", the folder is
    // empty and the part is "_rels/document.xml.rels". A missing relationships part is not an
    // error; the document then has no styles, numbering or relationships.
    size_t slash = mainPart.rfind('/');
    m_mainFolder = slash == std::string::npos ? std::string() : mainPart.substr(0, slash + 1);
    m_record.pictureFolder = m_arena.Copy(m_mainFolder);
    std::string relsName = m_mainFolder + "_rels/" + mainPart.substr(m_mainFolder.size()) + ".rels";
    if (m_package->Has(relsName)) {
        if ((result = m_package->Read(relsName, xml)) != 0 || (result = ReadRelationships(xml)) != 0)
            return result;
    }

    // Styles before numbering: a numbering definition may point at a style.
    for (const char* kind : {"/styles", "/numbering"}) {
        std::string partName;
        // The first non-external relationship whose Type ends in kind is used. m_relationships is
        // unordered, so when several match, which one is taken is unspecified. A named part that
        // is absent is skipped, but a name ResolvePartName rejects fails the load.
        for (const auto& [id, relationship] : m_relationships) {
            if (!relationship->external && EndsWith(relationship->type, kind)) {
                if (!Package::ResolvePartName(m_mainFolder, relationship->target, partName))
                    return DR_ERROR_BAD_PART_NAME;
                break;
            }
        }
        if (partName.empty() || !m_package->Has(partName))
            continue;
        if ((result = m_package->Read(partName, xml)) != 0)
            return result;
        result = std::strcmp(kind, "/styles") == 0 ? ReadStyles(xml) : ReadNumbering(xml);
        if (result != 0)
            return result;
    }

    // The body comes last because its paragraphs take the default paragraph style found in the
    // styles part.
    if ((result = m_package->Read(mainPart, xml)) != 0)
        return result;
    return ReadBody(xml);
}

int Document::ReadRelationships(const std::string& xml)
{
    pugi::xml_document rels;
    if (int result = Parse(xml, m_limits.maxElements, rels))
        return result;
    for (pugi::xml_node rel : rels.document_element().children()) {
        if (!Is(rel, "Relationship"))
            continue;
        // A relationship without Id or Target is skipped, and a missing Type becomes "".
        const char* id = Attr(rel, "Id");
        const char* target = Attr(rel, "Target");
        if (!id || !target)
            continue;
        auto* relationship = m_arena.New<DrRelationship>();
        relationship->type = m_arena.Copy(Attr(rel, "Type") ? Attr(rel, "Type") : "");
        const char* mode = Attr(rel, "TargetMode");
        relationship->external = mode && std::strcmp(mode, "External") == 0;
        // Some writers name parts from the package root ("/word/media/image1.png"); the
        // layout joins every part name to the main part's folder, so give it that form.
        if (!relationship->external && target[0] == '/' && !EndsWith(relationship->type, "/hyperlink"))
            relationship->target = m_arena.Copy(RelativeToFolder(m_mainFolder, target));
        else
            relationship->target = m_arena.Copy(target);
        // emplace keeps the first of repeated ids.
        m_relationships.emplace(id, relationship);
    }
    return 0;
}

DrRelationship* Document::Relationship(const char* id)
{
    // A null or unknown id answers null.
    if (!id)
        return nullptr;
    auto found = m_relationships.find(id);
    return found == m_relationships.end() ? nullptr : found->second;
}

int Document::ReadStyles(const std::string& xml)
{
    pugi::xml_document styles;
    if (int result = Parse(xml, m_limits.maxElements, styles))
        return result;
    // The default paragraph style is the first paragraph-type style with w:default "1" or "true"
    // and a styleId. It is set before the builder is made, because the builder holds a reference
    // to this string.
    pugi::xml_node root = styles.document_element();
    for (pugi::xml_node style : root.children()) {
        if (Is(style, "style") && Attr(style, "type") && std::strcmp(Attr(style, "type"), "paragraph") == 0) {
            const char* isDefault = Attr(style, "default");
            if (isDefault && (std::strcmp(isDefault, "1") == 0 || std::strcmp(isDefault, "true") == 0) &&
                Attr(style, "styleId")) {
                m_defaultParagraphStyle = Attr(style, "styleId");
                break;
            }
        }
    }
    RecordBuilder builder(m_arena, m_defaultParagraphStyle);
    pugi::xml_node defaults = Child(root, "docDefaults");
    // Without docDefaults, or without its rPr or pPr, the empty records made by the constructor
    // stay in place.
    if (pugi::xml_node rPr = Child(Child(defaults, "rPrDefault"), "rPr"))
        m_styles.defaults->run->properties = builder.RunProperties(rPr);
    if (pugi::xml_node pPr = Child(Child(defaults, "pPrDefault"), "pPr"))
        m_styles.defaults->paragraph->properties = builder.ParagraphProperties(pPr, false);

    std::vector<DrStyle*> order;
    for (pugi::xml_node node : root.children()) {
        const char* id = Attr(node, "styleId");
        // A style without styleId is skipped, and a repeated id keeps its first definition.
        if (!Is(node, "style") || !id || m_styleIndex.byId.count(id))
            continue;
        auto* style = m_arena.New<DrStyle>();
        style->id = m_arena.Copy(id);
        if (const char* basedOn = Attr(Child(node, "basedOn"), "val"))
            style->basedOn = m_arena.Copy(basedOn);
        // A style without pPr or rPr still gets non-null records, built from the null node.
        style->paragraph = builder.ParagraphProperties(Child(node, "pPr"), false);
        style->run = builder.RunProperties(Child(node, "rPr"));
        m_styleIndex.byId.emplace(id, style);
        order.push_back(style);
    }
    // Cut every basedOn chain that comes back on itself where it closes, so a reader that
    // follows base styles always reaches an end.
    for (DrStyle* start : order) {
        // Follows each chain from its start and remembers the styles seen. Trace A basedOn B with
        // B basedOn A: starting at A, B is new, then A is seen again, so B's basedOn is cleared
        // and the chain becomes A to B. A style based on itself loses basedOn at once. A basedOn
        // that names an unknown id is left as it is, and FindStyle answers that id with an empty
        // style.
        std::set<DrStyle*> seen{start};
        DrStyle* current = start;
        while (current->basedOn) {
            auto base = m_styleIndex.byId.find(current->basedOn);
            if (base == m_styleIndex.byId.end())
                break;
            if (!seen.insert(base->second).second) {
                current->basedOn = nullptr;
                break;
            }
            current = base->second;
        }
    }
    return 0;
}

int Document::ReadNumbering(const std::string& xml)
{
    pugi::xml_document numbering;
    if (int result = Parse(xml, m_limits.maxElements, numbering))
        return result;
    pugi::xml_node root = numbering.document_element();
    std::map<int, pugi::xml_node> abstracts;
    std::map<int, pugi::xml_node> instances;
    for (pugi::xml_node node : root.children()) {
        // A missing or non-numeric id becomes -1. A later element with a repeated id is ignored,
        // because emplace keeps the first.
        if (Is(node, "abstractNum"))
            abstracts.emplace(ToInt(Attr(node, "abstractNumId"), -1), node);
        else if (Is(node, "num"))
            instances.emplace(ToInt(Attr(node, "numId"), -1), node);
    }

    RecordBuilder builder(m_arena, m_defaultParagraphStyle);
    // Each call makes fresh records, so every instance owns its levels and a startOverride on one
    // never changes another that shares the abstract definition. A missing w:start gives 1, and
    // level comes from the w:lvl's own ilvl, 0 when missing.
    auto makeLevel = [&](const pugi::xml_node& lvl) {
        auto* level = m_arena.New<DrNumberingLevel>();
        level->level = ToInt(Attr(lvl, "ilvl"));
        level->start = ToInt(Attr(Child(lvl, "start"), "val"), 1);
        const char* format = Attr(Child(lvl, "numFmt"), "val");
        level->format = format ? m_arena.Copy(format) : nullptr;
        const char* text = Attr(Child(lvl, "lvlText"), "val");
        level->text = text ? m_arena.Copy(text) : nullptr;
        level->paragraph = builder.ParagraphProperties(Child(lvl, "pPr"), false);
        return level;
    };

    for (const auto& [numId, num] : instances) {
        if (numId < 0)
            continue;
        // A definition may only link to a numbering style; follow such links a few steps.
        pugi::xml_node abstract;
        // The chain runs from instance to abstract; a numStyleLink there names a style, that
        // style's w:numPr numId names an instance, and that instance's abstractNumId is followed
        // next. Eight hops bound a loop of links. If the first abstractNumId is unknown, abstract
        // stays a null node and the entry gets no levels, so entry->level is null too.
        int abstractId = ToInt(Attr(Child(num, "abstractNumId"), "val"), -1);
        for (int hop = 0; hop < 8; ++hop) {
            auto found = abstracts.find(abstractId);
            if (found == abstracts.end())
                break;
            abstract = found->second;
            const char* link = Attr(Child(abstract, "numStyleLink"), "val");
            if (!link)
                break;
            auto style = m_styleIndex.byId.find(link);
            if (style == m_styleIndex.byId.end() || !style->second->paragraph->numbering)
                break;
            auto linked = instances.find(style->second->paragraph->numbering->numId);
            if (linked == instances.end())
                break;
            abstractId = ToInt(Attr(Child(linked->second, "abstractNumId"), "val"), -1);
        }
        auto* entry = m_arena.New<DrNumberingEntry>();
        entry->numId = numId;
        // Only w:lvl children with ilvl 0 to 8 are taken, and the first one for an index wins.
        for (pugi::xml_node lvl : abstract.children()) {
            int index = ToInt(Attr(lvl, "ilvl"), -1);
            if (Is(lvl, "lvl") && index >= 0 && index <= 8 && !entry->levels[index])
                entry->levels[index] = makeLevel(lvl);
        }
        // A w:lvl inside an override replaces the level outright. A w:startOverride then sets its
        // start, with a missing val giving 1; a start override for a level defined nowhere is
        // dropped.
        for (pugi::xml_node override : num.children()) {
            int index = ToInt(Attr(override, "ilvl"), -1);
            if (!Is(override, "lvlOverride") || index < 0 || index > 8)
                continue;
            if (pugi::xml_node lvl = Child(override, "lvl"))
                entry->levels[index] = makeLevel(lvl);
            if (pugi::xml_node start = Child(override, "startOverride"); start && entry->levels[index])
                entry->levels[index]->start = ToInt(Attr(start, "val"), 1);
        }
        // level is the lowest-indexed level defined, which need not be level 0: if only ilvl 2
        // exists, level equals levels[2].
        for (DrNumberingLevel* level : entry->levels) {
            if (level) {
                entry->level = level;
                break;
            }
        }
        m_numberingIndex.byId.emplace(numId, entry);
    }
    return 0;
}

int Document::ReadBody(const std::string& xml)
{
    pugi::xml_document document;
    if (int result = Parse(xml, m_limits.maxElements, document))
        return result;
    // A document element without w:body gives a null node: no blocks, and after the walk no
    // section to mark.
    pugi::xml_node body = Child(document.document_element(), "body");
    RecordBuilder builder(m_arena, m_defaultParagraphStyle);

    // Holds references to the builder, the arena and m_blocks, so blocks are appended straight
    // into the document while sections gathers each w:sectPr in body order.
    struct Walker {
        RecordBuilder& builder;
        Arena& arena;
        std::vector<BodyBlock>& blocks;
        // Each section's w:sectPr in order, with the block it ends (the body's own, which
        // ends the last section, has none).
        std::vector<std::pair<pugi::xml_node, size_t>> sections;
        // A box's paragraphs follow the paragraph that anchors the box; they end no section.
        void Walk(const pugi::xml_node& container, int depth, bool inBox)
        {
            if (depth > kMaxDepth)
                return;
            for (pugi::xml_node child : container.children()) {
                if (Is(child, "p")) {
                    auto* block = arena.New<DrBlock>();
                    block->kind = DR_BLOCK_PARAGRAPH;
                    block->body.paragraph = builder.Paragraph(child);
                    blocks.push_back({block, false});
                    // A paragraph's boxes are walked with inBox set, so a w:sectPr in a box
                    // paragraph ends no section.
                    for (const pugi::xml_node& box : TextBoxes(child))
                        Walk(box, depth + 1, true);
                    // The section ends after the paragraph's boxes, which are part of it.
                    if (pugi::xml_node sectPr = Child(Child(child, "pPr"), "sectPr"); sectPr && !inBox)
                        sections.emplace_back(sectPr, blocks.size() - 1);
                } else if (Is(child, "tbl")) {
                    // A table ends no section, since w:sectPr is looked for only in paragraph
                    // properties, and nothing inside the table becomes a block of its own.
                    auto* block = arena.New<DrBlock>();
                    block->kind = DR_BLOCK_TABLE;
                    block->body.table = builder.Table(child);
                    blocks.push_back({block, false});
                } else if (Is(child, "sdt")) {
                    Walk(Child(child, "sdtContent"), depth + 1, inBox);
                } else if (Is(child, "customXml")) {
                    Walk(child, depth + 1, inBox);
                } else if (Is(child, "AlternateContent")) {
                    Walk(Branch(child), depth + 1, inBox);
                }
            }
        }
    } walker{builder, m_arena, m_blocks, {}};
    walker.Walk(body, 0, false);
    // How a section starts is told by the w:sectPr that ends it: the page break after a
    // section's last block is the next section's to decide. A section without a w:sectPr
    // after it (the body's own is missing) starts a new page, Word's default.
    walker.sections.emplace_back(Child(body, "sectPr"), m_blocks.size());
    // Trace blocks P0, P1 holding sectPr A, P2, and a body sectPr B: sections are (A, 1) and (B,
    // 3). The loop sets m_blocks[1].newPageAfter from B, so when B is "continuous" no page break
    // follows P1. The last entry's index, m_blocks.size(), is never used as a target, so the final
    // block gets no break after it.
    for (size_t i = 0; i + 1 < walker.sections.size(); ++i) {
        const pugi::xml_node& next = walker.sections[i + 1].first;
        // A null next, meaning the body has no w:sectPr, counts as a new page.
        m_blocks[walker.sections[i].second].newPageAfter = !next || StartsOnNewPage(next);
    }
    return 0;
}

DrStyle* Document::FindStyle(DrStyles* styles, const char* id)
{
    // lookup is the StyleIndex set by the constructor, so styles must belong to a Document. A null
    // id is looked up as "". An unknown id gets one empty style, cached in unknown, so asking
    // twice for the same id returns the same pointer. That record lives in the arena and is freed
    // by Release.
    auto* index = static_cast<StyleIndex*>(styles->lookup);
    std::string key = id ? id : "";
    auto found = index->byId.find(key);
    if (found != index->byId.end())
        return found->second;
    DrStyle*& empty = index->unknown[key];
    if (!empty) {
        Arena& arena = *index->arena;
        empty = arena.New<DrStyle>();
        empty->id = arena.Copy(key);
        empty->paragraph = arena.New<DrParagraphProperties>();
        empty->run = arena.New<DrRunProperties>();
    }
    return empty;
}

DrNumberingEntry* Document::FindNumbering(DrNumbering* table, int numId)
{
    // numId is looked up exactly; instances with negative ids were never stored, so they answer
    // null.
    auto* index = static_cast<NumberingIndex*>(table->lookup);
    auto found = index->byId.find(numId);
    return found == index->byId.end() ? nullptr : found->second;
}

}  // namespace docreader

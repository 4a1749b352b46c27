// A forgiving, single-pass reader of the markup in MOBI books.
#include "MarkupReader.h"

#include "PageWriter.h"
#include "Utf8.h"

#include <algorithm>
#include <cstring>

namespace ebookrender {

namespace {

// Names are compared exactly, so case matters: "Eacute" and "eacute" are different entities.
struct NamedEntity {
    const char* name;
    char32_t value;
};

// Only these names are recognised; any other named entity stays in the text as written, because
// Entity answers 0.
const NamedEntity kEntities[] = {
    {"amp", U'&'},      {"lt", U'<'},       {"gt", U'>'},       {"quot", U'"'},     {"apos", U'\''},
    {"nbsp", 0x00A0},   {"shy", 0x00AD},    {"copy", 0x00A9},   {"reg", 0x00AE},    {"trade", 0x2122},
    {"mdash", 0x2014},  {"ndash", 0x2013},  {"hellip", 0x2026}, {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"laquo", 0x00AB},  {"raquo", 0x00BB},  {"bull", 0x2022},
    {"middot", 0x00B7}, {"deg", 0x00B0},    {"euro", 0x20AC},   {"pound", 0x00A3},  {"sect", 0x00A7},
    {"para", 0x00B6},   {"times", 0x00D7},  {"eacute", 0x00E9}, {"egrave", 0x00E8}, {"ecirc", 0x00EA},
    {"euml", 0x00EB},   {"aacute", 0x00E1}, {"agrave", 0x00E0}, {"acirc", 0x00E2},  {"auml", 0x00E4},
    {"iacute", 0x00ED}, {"iuml", 0x00EF},   {"oacute", 0x00F3}, {"ocirc", 0x00F4},  {"ouml", 0x00F6},
    {"uacute", 0x00FA}, {"ugrave", 0x00F9}, {"uuml", 0x00FC},   {"ccedil", 0x00E7}, {"ntilde", 0x00F1},
    {"szlig", 0x00DF},  {"Eacute", 0x00C9}, {"Auml", 0x00C4},   {"Ouml", 0x00D6},   {"Uuml", 0x00DC},
};

// Besides ASCII letters and digits, ':' counts as a name character, so "mbp:pagebreak" and
// "xlink:href" each read as one name.
bool IsNameChar(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U':' || c == U'-' ||
           c == U'_';
}

// Only ASCII letters are lowered; other characters pass through unchanged.
char32_t Lower(char32_t c)
{
    return (c >= U'A' && c <= U'Z') ? static_cast<char32_t>(c + 32) : c;
}

// Non-ASCII characters become '?', which no entity name contains, so such names never match.
std::string Ascii(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The entity at text[i] == '&': its character and length, or 0 when it is none.
size_t Entity(const std::u32string& text, size_t i, char32_t& value)
{
    // Only a short window is searched, so text full of "&" stays linear.
    size_t end = i + 1;
    // The name may be at most 12 characters long; for "&hellip;" the scan stops at the ';' seven
    // places on, and the answer is 8.
    while (end < text.size() && end - i <= 12 && text[end] != U';')
        ++end;
    // An unterminated entity and the empty "&;" are both rejected.
    if (end >= text.size() || text[end] != U';' || end == i + 1)
        return 0;
    const std::u32string name = text.substr(i + 1, end - i - 1);
    if (name[0] == U'#') {
        unsigned long code = 0;
        // "&#65;" and "&#x41;" both give 'A'; Lower lets hex digits and the 'x' come in either
        // case.
        const bool hex = name.size() > 1 && (name[1] == U'x' || name[1] == U'X');
        const size_t digits = hex ? 2 : 1;
        if (name.size() <= digits)
            return 0;
        for (size_t k = digits; k < name.size(); ++k) {
            const char32_t c = Lower(name[k]);
            int digit = -1;
            if (c >= U'0' && c <= U'9')
                digit = c - U'0';
            else if (hex && c >= U'a' && c <= U'f')
                digit = c - U'a' + 10;
            if (digit < 0)
                return 0;
            code = code * (hex ? 16 : 10) + digit;
            // Digits are checked as they accumulate, so a long run of digits stops before the
            // value can overflow.
            if (code > 0x10FFFF)
                return 0;
        }
        // Surrogate code points become U+FFFD; the length answered covers the '&' and the ';'.
        value = (code >= 0xD800 && code <= 0xDFFF) ? U'\uFFFD' : static_cast<char32_t>(code);
        return end - i + 1;
    }
    const std::string ascii = Ascii(name);
    for (const NamedEntity& entity : kEntities) {
        if (ascii == entity.name) {
            value = entity.value;
            return end - i + 1;
        }
    }
    return 0;
}

struct Tag {
    std::string name;  // lower case, without the "/"
    bool closing = false;
    std::u32string attributes;
};

// Every value of the attribute `wanted`, in order; one given without a value (<table border>)
// has an empty one.
std::vector<std::string> Attributes(const std::u32string& attributes, const char* wanted)
{
    // Names are lowered before comparing, so SRC matches "src"; for `src="a.jpg" recindex=00004`,
    // asking for recindex gives {"00004"}.
    std::vector<std::string> values;
    const size_t n = attributes.size();
    size_t i = 0;
    while (i < n) {
        // Non-name characters such as quotes, '/' and a stray '=' are skipped between attributes.
        while (i < n && !IsNameChar(attributes[i]))
            ++i;
        const size_t start = i;
        while (i < n && IsNameChar(attributes[i]))
            ++i;
        std::string name;
        for (size_t k = start; k < i; ++k)
            name += static_cast<char>(Lower(attributes[k]));
        // Only plain spaces are skipped around '=', not tabs or newlines.
        while (i < n && attributes[i] == U' ')
            ++i;
        if (i >= n || attributes[i] != U'=') {
            // Reaching here without having read a name only happens at the end of the text; ++i
            // just ends the loop.
            if (i == start)
                ++i;
            else if (name == wanted)
                values.emplace_back();
            continue;
        }
        ++i;
        while (i < n && attributes[i] == U' ')
            ++i;
        std::u32string value;
        // A quote that is never closed takes the rest of the attributes as the value.
        if (i < n && (attributes[i] == U'"' || attributes[i] == U'\'')) {
            const char32_t quote = attributes[i++];
            const size_t close = attributes.find(quote, i);
            const size_t stop = close == std::u32string::npos ? n : close;
            value = attributes.substr(i, stop - i);
            i = stop + 1;
        } else {
            // An unquoted value runs to the next space or '>'.
            const size_t start2 = i;
            while (i < n && attributes[i] != U' ' && attributes[i] != U'>')
                ++i;
            value = attributes.substr(start2, i - start2);
        }
        if (name == wanted)
            values.push_back(pdftext::EncodeUtf8(value));
    }
    return values;
}

bool IsBlock(const std::string& name)
{
    static const char* const kBlocks[] = {"p",       "div",     "blockquote", "li", "dt",  "dd",   "dl",
                                          "section", "article", "center",     "hr", "pre", "body", "figure"};
    // Both the opening and the closing tag of these elements start a new paragraph.
    return std::any_of(std::begin(kBlocks), std::end(kBlocks), [&](const char* block) { return name == block; });
}

int HeadingLevel(const std::string& name)
{
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
        return name[1] - '0';
    return 0;
}

// A whole number attribute such as start="3"; `fallback` when it is none.
int NumberAttribute(const std::u32string& attributes, const char* name, int fallback)
{
    // Only the first value is used; it may have leading spaces and a sign, and it is read up to
    // the first non-digit, so "3rd" gives 3 and "abc" gives the fallback.
    const std::vector<std::string> values = Attributes(attributes, name);
    if (values.empty())
        return fallback;
    const std::string& text = values.front();
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return fallback;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    long long number = 0;
    size_t digits = 0;
    // The value is clamped at 1000000000 as the digits are read, so it always fits an int.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        number = std::min<long long>(number * 10 + (text[i] - '0'), 1000000000);
    if (digits == 0)
        return fallback;
    return static_cast<int>(negative ? -number : number);
}

// The marker of an ordered list's item `number` in the style of its type attribute: "1"
// 1. 2. 3., "a" a. b. c., "A" A. B. C., "i" i. ii. iii., "I" I. II. III. Numbers a style cannot
// show (none below 1, no Roman numeral past 3999) are written in digits.
std::u32string OrderedMarker(int number, char32_t type)
{
    std::string text;
    if ((type == U'a' || type == U'A') && number >= 1) {
        // Letters count in base 26 with no zero digit: 27 gives "aa" and 28 gives "ab".
        for (long long n = number; n > 0; n = (n - 1) / 26)
            text.insert(text.begin(), static_cast<char>((type == U'a' ? 'a' : 'A') + (n - 1) % 26));
    } else if ((type == U'i' || type == U'I') && number >= 1 && number <= 3999) {
        static const std::pair<int, const char*> kNumerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        int n = number;
        // Numerals are taken greedily from the largest down, so 1994 gives "mcmxciv".
        for (const auto& [value, numeral] : kNumerals)
            for (; n >= value; n -= value)
                text += numeral;
        // The upper-case style shifts each lower-case numeral letter.
        if (type == U'I')
            for (char& c : text)
                c = static_cast<char>(c - 'a' + 'A');
    } else {
        // Any other style comes here, for example "disc" given on an ol, whose first letter 'd'
        // matches no style; so do numbers the chosen style cannot show, such as 0 or -2 for
        // letters and 4000 for Roman numerals.
        text = std::to_string(number);
    }
    text += '.';
    return std::u32string(text.begin(), text.end());
}

// Bullets by nesting, as readers show them: a disc, a circle, then squares.
std::u32string BulletMarker(size_t depth)
{
    // A depth of 0 or 1 both give the disc.
    return std::u32string(1, depth <= 1 ? U'\u2022' : depth == 2 ? U'\u25E6' : U'\u25AA');
}

// Whether a table or cell asks for rules: a border attribute other than 0 (or without a
// value), or a border in its style attribute that is not none, hidden or 0 wide.
bool HasBorder(const std::u32string& attributes)
{
    for (const std::string& value : Attributes(attributes, "border")) {
        const size_t start = value.find_first_not_of(' ');
        // Both border and border="1" count; border="0" or " 0" does not.
        if (start == std::string::npos || value[start] != '0')
            return true;
    }
    for (const std::string& value : Attributes(attributes, "style")) {
        std::string style;
        // Spaces are removed and letters lowered, so "Border: 1px solid" becomes
        // "border:1pxsolid".
        for (char c : value)
            if (c != ' ')
                style += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        // Every "border" in the style is tried in turn, and the first setting that shows a rule
        // answers true.
        for (size_t at = style.find("border"); at != std::string::npos; at = style.find("border", at + 1)) {
            const size_t colon = style.find(':', at);
            if (colon == std::string::npos)
                break;
            const std::string property = style.substr(at, colon - at);
            // border, border-width, border-style, border-top...: what they say up to the ';'.
            if (property.find("color") != std::string::npos || property.find("collapse") != std::string::npos ||
                property.find("spacing") != std::string::npos || property.find("radius") != std::string::npos)
                continue;
            const size_t end = style.find(';', colon);
            const std::string setting =
                style.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
            // "0px solid" becomes "0pxsolid", which starts with "0px", so it draws no rule.
            if (!setting.empty() && setting.find("none") == std::string::npos &&
                setting.find("hidden") == std::string::npos && setting != "0" && setting.rfind("0px", 0) != 0)
                return true;
        }
    }
    return false;
}

// Elements whose content is not part of the text.
bool IsHidden(const std::string& name)
{
    return name == "head" || name == "style" || name == "script" || name == "title";
}

// The reader holds references to the markup, the writer and the sink, so all three must outlive
// Run.
class Reader {
public:
    Reader(const std::u32string& markup, PageWriter& writer, const PictureSink& pictures)
        : m_markup(markup), m_writer(writer), m_pictures(pictures)
    {
    }

    // Characters between tags gather in text and are flushed before each tag, so every run is
    // written with the bold and italic state in force before that tag.
    void Run()
    {
        const size_t n = m_markup.size();
        size_t i = 0;
        std::u32string text;
        while (i < n) {
            const char32_t c = m_markup[i];
            if (c == U'<') {
                Flush(text);
                i = ReadTag(i);
                continue;
            }
            if (c == U'&') {
                char32_t value = 0;
                const size_t length = Entity(m_markup, i, value);
                if (length > 0) {
                    text += value;
                    i += length;
                    continue;
                }
            }
            // An '&' that starts no known entity is kept as a literal '&'.
            text += c;
            ++i;
        }
        Flush(text);
        m_writer.EndBlocks();
    }

private:
    void Flush(std::u32string& text)
    {
        // Text inside a hidden element is dropped; bold and italic are counters, and any open
        // count above zero applies.
        if (!text.empty() && m_hidden.empty())
            m_writer.AddText(text, m_bold > 0, m_italic > 0);
        text.clear();
    }

    // Reads the tag, comment or declaration starting at `i`; answers where the text goes on.
    size_t ReadTag(size_t i)
    {
        const size_t n = m_markup.size();
        if (m_markup.compare(i, 4, U"<!--") == 0) {
            const size_t end = m_markup.find(U"-->", i + 4);
            // An unterminated comment or tag consumes the rest of the markup.
            return end == std::u32string::npos ? n : end + 3;
        }
        const size_t end = m_markup.find(U'>', i + 1);
        if (end == std::u32string::npos)
            return n;
        Tag tag;
        size_t k = i + 1;
        if (k < end && m_markup[k] == U'/') {
            tag.closing = true;
            ++k;
        }
        // Declarations such as <!DOCTYPE> or <?xml?> have no name characters after '<', so they
        // get an empty name and Handle ignores them.
        while (k < end && IsNameChar(m_markup[k]))
            tag.name += static_cast<char>(Lower(m_markup[k++]));
        // The attributes are everything after the name up to '>', including a trailing '/'.
        tag.attributes = m_markup.substr(k, end - k);
        Handle(tag);
        return end + 1;
    }

    void Handle(const Tag& tag)
    {
        const std::string& name = tag.name;
        if (name.empty())
            return;
        if (IsHidden(name)) {
            // A self-closing element such as <title/> does not start skipping; only one hidden
            // element is tracked, and it ends only at a closing tag of the same name.
            const bool selfClosing = !tag.attributes.empty() && tag.attributes.back() == U'/';
            if (tag.closing) {
                if (!m_hidden.empty() && m_hidden == name)
                    m_hidden.clear();
            } else if (!selfClosing && m_hidden.empty()) {
                m_hidden = name;
            }
            return;
        }
        // While skipping, every other tag is ignored too, so lists, tables and bold or italic
        // counts stay as they were.
        if (!m_hidden.empty())
            return;
        if (const int level = HeadingLevel(name)) {
            // The opening tag starts a heading paragraph at its level, and the closing tag starts
            // a plain paragraph.
            m_writer.StartParagraph(tag.closing ? 0 : level);
        } else if (name == "ul" || name == "ol") {
            if (!tag.closing) {
                const std::vector<std::string> type = Attributes(tag.attributes, "type");
                // The style is the type attribute's first character, or '1' when none is given.
                const char32_t style = type.empty() || type.front().empty() ? U'1' : type.front()[0];
                m_lists.push_back({name == "ol", NumberAttribute(tag.attributes, "start", 1), style});
            } else if (!m_lists.empty()) {
                // A closing tag with no list open is ignored, but the depth is still reported.
                m_lists.pop_back();
            }
            m_writer.SetListDepth(static_cast<int>(m_lists.size()));
        } else if (name == "li" && !tag.closing) {
            // An item outside any list reads as one of a bulleted list.
            if (!m_lists.empty() && m_lists.back().ordered) {
                List& list = m_lists.back();
                m_writer.StartListItem(OrderedMarker(list.next, list.type));
                // Counting stops at 1000000000 so that the increment cannot overflow.
                if (list.next < 1000000000)
                    ++list.next;
            } else {
                m_writer.StartListItem(BulletMarker(std::max<size_t>(1, m_lists.size())));
            }
        } else if (name == "table") {
            if (tag.closing)
                m_writer.EndTable();
            else
                m_writer.StartTable(HasBorder(tag.attributes));
        } else if (name == "tr") {
            // A closing tr does nothing; the next StartRow or EndTable call follows.
            if (!tag.closing)
                m_writer.StartRow();
        } else if (name == "td" || name == "th") {
            if (!tag.closing)
                m_writer.StartCell(name == "th", HasBorder(tag.attributes));
        } else if (IsBlock(name)) {
            m_writer.StartParagraph(0);
        } else if (name == "b" || name == "strong") {
            // The counter never drops below 0, so a stray </b> cannot cancel a later <b>.
            m_bold = std::max(0, m_bold + (tag.closing ? -1 : 1));
        } else if (name == "i" || name == "em" || name == "cite") {
            m_italic = std::max(0, m_italic + (tag.closing ? -1 : 1));
        } else if (name == "br") {
            // A closing </br> also breaks the line.
            m_writer.LineBreak();
        } else if (name == "mbp:pagebreak") {
            if (!tag.closing)
                m_writer.PageBreak();
        } else if (name == "img" && !tag.closing && m_pictures) {
            const std::vector<std::string> recindex = Attributes(tag.attributes, "recindex");
            // Every src value is passed along, but only the first recindex.
            m_pictures(Attributes(tag.attributes, "src"), recindex.empty() ? std::string() : recindex.front());
        } else if (name == "image" && !tag.closing && m_pictures) {
            // The cover page of a KF8 book is an SVG picture element.
            m_pictures(Attributes(tag.attributes, "xlink:href"), std::string());
        }
    }

    const std::u32string& m_markup;
    PageWriter& m_writer;
    const PictureSink& m_pictures;
    struct List {
        bool ordered;
        int next;       // the number of its next item
        char32_t type;  // of an ordered list's numbers
    };
    std::vector<List> m_lists;  // the lists open, innermost last
    int m_bold = 0;
    int m_italic = 0;
    // Empty while no hidden element is open.
    std::string m_hidden;  // the hidden element being skipped
};

}  // namespace

void ReadMarkup(const std::u32string& markup, PageWriter& writer, const PictureSink& pictures)
{
    // A temporary Reader reads the whole markup in one call.
    Reader(markup, writer, pictures).Run();
}

void ReadPlainText(const std::u32string& text, PageWriter& writer)
{
    size_t start = 0;
    // Each '\n' ends a paragraph: "a\nb" gives "a" and "b", "a\n" gives "a" and an empty one, and
    // empty text gives one empty paragraph; any '\r' stays in the text.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos)
            end = text.size();
        writer.StartParagraph(0);
        writer.AddText(text.substr(start, end - start), false, false);
        start = end + 1;
    }
    writer.EndBlocks();
}

}  // namespace ebookrender

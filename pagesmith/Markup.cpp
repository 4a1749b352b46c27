// Parsing of the one line mark-up form the writing service understands.
#include "Markup.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pagesmith {

namespace {

// Any indent reads: it is cut to the width between the margins when drawn.
constexpr int kMaxIndent = std::numeric_limits<int>::max();

// Reads a run of decimal digits at text[pos]; false when there is none. A bigger number than
// limit reads as limit.
bool ReadNumber(const std::string& text, size_t& pos, int limit, int& value)
{
    const size_t start = pos;
    long long number = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        number = std::min<long long>(number * 10 + (text[pos] - '0'), limit);
        ++pos;
    }
    value = static_cast<int>(number);
    return pos > start;
}

bool Expect(const std::string& text, size_t& pos, const char* literal)
{
    const size_t length = std::strlen(literal);
    if (text.compare(pos, length, literal) != 0)
        return false;
    pos += length;
    return true;
}

}  // namespace

MarkupLine ParseMarkup(const char* markup)
{
    MarkupLine line;
    const std::string text = markup ? markup : "";
    static const char kSuffix[] = "</font></margin>";
    const size_t suffixLength = sizeof(kSuffix) - 1;

    size_t pos = 0;
    int indent = 0;
    const bool matched = Expect(text, pos, "<margin left=\"") && ReadNumber(text, pos, kMaxIndent, indent) &&
                         Expect(text, pos, "\"><font size=\"10\" type=\"Courier\">") &&
                         text.size() >= pos + suffixLength &&
                         text.compare(text.size() - suffixLength, suffixLength, kSuffix) == 0;
    if (!matched) {
        line.text = text;
        return line;
    }
    line.indent = indent;
    line.text = text.substr(pos, text.size() - suffixLength - pos);
    return line;
}

}  // namespace pagesmith

// The line mark-up builder.
#include "LineMarkup.h"

namespace textmill {

void LineMarkup::build(const std::string& line)
{
    // One pending string either way; a blank line leaves m_margin at its previous value.
    const size_t blanks = line.find_first_not_of(' ');
    m_pending = 1;
    if (blanks == std::string::npos) {  // empty, or blanks only
        m_current.clear();
        return;
    }
    // "   x" gives left="3"; the line is inserted as it is, its blanks kept.
    m_margin = static_cast<int>(blanks);
    m_current = "<margin left=\"" + std::to_string(m_margin) + "\"><font size=\"10\" type=\"Courier\">" + line +
                "</font></margin>";
}

void LineMarkup::reset()
{
    m_pending = 0;
    m_current.clear();
}

}  // namespace textmill

// Turns one cleaned text line into the mark-up string the PDF writer draws.
#pragma once

#include <string>

namespace textmill {

class LineMarkup {
public:
    // An empty or all-blank line gives one empty string; any other line gives
    // <margin left="N"><font size="10" type="Courier">LINE</font></margin>, N being its
    // leading blanks.
    void build(const std::string& line);
    int pendingCount() const { return m_pending; }
    // The pending strings from the front: 0 is the current string.
    const std::string& pending(int index) const { return index == 0 ? m_current : m_spare; }
    void reset();

private:
    std::string m_current;
    std::string m_spare;
    int m_pending = 0;
    int m_margin = 0;
};

}  // namespace textmill

// The line mark-up that textmill hands to the writing service, taken apart.
#pragma once

#include <string>

namespace pagesmith {

struct MarkupLine {
    int indent = 0;       // characters that continuation lines are indented by
    float fontSize = 10;  // points
    std::string text;     // the line itself, UTF-8, drawn literally
};

// Splits <margin left="N"><font size="10" type="Courier">TEXT</font></margin> into its parts.
// The prefix and suffix are matched exactly and TEXT is taken as it stands, so TEXT may hold
// anything, mark-up look-alikes included. Any other input becomes a line of plain text at the
// default size with no indent; "" is one empty line.
MarkupLine ParseMarkup(const char* markup);

}  // namespace pagesmith

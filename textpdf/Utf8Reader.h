// Reader for UTF-8 text with its byte-order mark (EF BB BF). Every byte of a multi-byte
// character becomes one blank; ASCII stays as it is.
#pragma once

#include "AsciiReader.h"

namespace textmill {

class Utf8Reader : public AsciiReader {
public:
    // Itself for a file that starts with EF BB BF (left after the mark); else the next
    // reader's answer from the file start, or none without a next reader.
    TxtReader* detect(TextFile* file) override;
    // As for 8-bit text, then back to the text after the mark.
    void detectLineEnds(TextFile* file) override;
};

}  // namespace textmill

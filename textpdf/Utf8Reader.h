// Reader for UTF-8 text with its byte-order mark (EF BB BF). Bytes that are no UTF-8 are read
// as Windows-1252 characters.
#pragma once

#include "AsciiReader.h"

namespace textmill {

class Utf8Reader : public AsciiReader {
public:
    // Itself for a file that starts with EF BB BF (ready after the mark); else the next
    // reader's answer from the file start, or none without a next reader.
    TxtReader* detect(TextFile* file) override;
};

}  // namespace textmill

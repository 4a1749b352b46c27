// Reader for UTF-16LE text with its byte-order mark (FF FE). Line ends are matched as whole
// 16-bit units, and every character outside ASCII becomes one blank.
#pragma once

#include "TxtReader.h"

namespace textmill {

class UnicodeReader : public TxtReader {
public:
    // Itself for a file that starts with FF FE (left after the mark); else the next reader's
    // answer from the file start, or none without a next reader.
    TxtReader* detect(TextFile* file) override;
    // The first CR or LF unit in the file decides: LF, CR LF or CR.
    void detectLineEnds(TextFile* file) override;
    // Keeps one byte a unit: ASCII as it is, U+0000 as the end of the chunk's text, every
    // other unit as a blank.
    void clean(unsigned char* buf, int count) override;
    bool findLineEnd(char* buf, int count, TextFile* file, int64_t& advance) override;
};

}  // namespace textmill

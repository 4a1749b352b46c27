// Reader for 8-bit text without a byte-order mark: bytes are the characters.
#pragma once

#include "TxtReader.h"

namespace textmill {

class AsciiReader : public TxtReader {
public:
    // Takes any file, from its start.
    TxtReader* detect(TextFile* file) override;
    // The first CR or LF in the file decides: LF, CR LF or CR.
    void detectLineEnds(TextFile* file) override;
};

}  // namespace textmill

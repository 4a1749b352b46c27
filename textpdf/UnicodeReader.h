// Reader for UTF-16 text with its byte-order mark: FF FE for little-endian, FE FF for
// big-endian. Characters beyond U+FFFF come from their surrogate pairs; a lone surrogate or
// a last odd byte reads as U+FFFD.
#pragma once

#include "TxtReader.h"

namespace textmill {

class UnicodeReader : public TxtReader {
public:
    // Itself for a file that starts with either mark (ready after it); else the next
    // reader's answer from the file start, or none without a next reader.
    TxtReader* detect(TextFile* file) override;
    bool isBigEndian() const { return m_bigEndian; }

protected:
    void decode(std::string_view bytes, bool last, std::u32string& out) override;

private:
    bool m_bigEndian = false;
};

}  // namespace textmill

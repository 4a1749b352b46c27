// Reader for 8-bit text without a byte-order mark: UTF-8 when the whole file is UTF-8,
// otherwise Windows-1252.
#pragma once

#include "TxtReader.h"

namespace textmill {

class AsciiReader : public TxtReader {
public:
    // Takes any file, from its start, after reading it through once for its encoding.
    TxtReader* detect(TextFile* file) override;
    bool isUtf8() const { return m_utf8; }

protected:
    void decode(std::string_view bytes, bool last, std::u32string& out) override;

    bool m_utf8 = false;
};

}  // namespace textmill

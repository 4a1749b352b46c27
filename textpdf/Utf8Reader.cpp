// UTF-8 text with a byte-order mark.
#include "Utf8Reader.h"

namespace textmill {

TxtReader* Utf8Reader::detect(TextFile* file) {
    m_failed = false;
    unsigned char mark[3] = {0, 0, 0};
    const size_t count = file->read(mark, 3);
    if (count > 2 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        return this;
    if (!m_next)
        return nullptr;
    if (!seekTo(file, 0))
        return nullptr;
    return m_next->detect(file);
}

void Utf8Reader::detectLineEnds(TextFile* file) {
    AsciiReader::detectLineEnds(file);
    seekTo(file, 3);
}

}  // namespace textmill

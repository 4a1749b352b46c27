// UTF-8 text with a byte-order mark.
#include "Utf8Reader.h"

namespace textmill {

TxtReader* Utf8Reader::detect(FILE* file) {
    m_failed = false;
    unsigned char mark[3] = {0, 0, 0};
    const size_t count = std::fread(mark, 1, 3, file);
    if (count > 2 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        return this;
    if (!m_next)
        return nullptr;
    if (!seekTo(file, 0))
        return nullptr;
    return m_next->detect(file);
}

void Utf8Reader::detectLineEnds(FILE* file) {
    AsciiReader::detectLineEnds(file);
    seekTo(file, 3);
}

}  // namespace textmill

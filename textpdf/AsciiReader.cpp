// 8-bit text: line ends found by the first CR or LF byte of the file.
#include "AsciiReader.h"

namespace textmill {

TxtReader* AsciiReader::detect(TextFile*) {
    m_failed = false;
    return this;
}

void AsciiReader::detectLineEnds(TextFile* file) {
    m_lineEnd = kNoLineEnd;
    while (!atEnd(file)) {
        unsigned char buf[36];
        int count = 0;
        int64_t position = 0;
        readChunk(file, buf, count, position);
        for (int i = 0; i < count; ++i) {
            if (buf[i] == '\n') {
                m_lineEnd = kByteLf;
                seekTo(file, 0);
                return;
            }
            if (buf[i] == '\r') {
                unsigned char pair[2] = {0, 0};
                const bool read = seekTo(file, position + i) && file->read(pair, 2) == 2;
                m_lineEnd = read && pair[1] == '\n' ? kByteCrLf : kByteCr;
                seekTo(file, 0);
                return;
            }
        }
    }
    seekTo(file, 0);
}

}  // namespace textmill

// UTF-8 text with a byte-order mark.
#include "Utf8Reader.h"

namespace textmill {

namespace {

constexpr int64_t kTextStart = 3;

}  // namespace

TxtReader* Utf8Reader::detect(TextFile* file)
{
    unsigned char mark[3] = {0, 0, 0};
    const size_t count = file->read(mark, 3);
    if (count == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
        // m_utf8 makes AsciiReader's decode read UTF-8 without first reading the file through, as
        // AsciiReader::detect would.
        m_utf8 = true;
        return start(file, kTextStart) ? this : nullptr;
    }
    // Back to byte 0 for the next reader.
    if (!m_next || !file->seek(0))
        return nullptr;
    return m_next->detect(file);
}

}  // namespace textmill

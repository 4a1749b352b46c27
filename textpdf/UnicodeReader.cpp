// UTF-16LE text with a byte-order mark. A byte that looks like CR or LF but is half of
// another character (U+010D, U+0D15, ...) must not end a line, so units are compared whole.
#include "UnicodeReader.h"

#include <cstring>

namespace textmill {

namespace {

constexpr int64_t kTextStart = 2;

int UnitAt(const unsigned char* buf, int index, int count) {
    const int high = index + 1 < count ? buf[index + 1] : 0;
    return buf[index] | (high << 8);
}

}  // namespace

TxtReader* UnicodeReader::detect(TextFile* file) {
    m_failed = false;
    unsigned char mark[2] = {0, 0};
    const size_t count = file->read(mark, 2);
    if (count == 2 && mark[0] == 0xFF && mark[1] == 0xFE)
        return this;
    if (!m_next)
        return nullptr;
    if (!seekTo(file, 0))
        return nullptr;
    return m_next->detect(file);
}

void UnicodeReader::detectLineEnds(TextFile* file) {
    m_lineEnd = kNoLineEnd;
    while (!atEnd(file)) {
        unsigned char buf[36];
        int count = 0;
        int64_t position = 0;
        readChunk(file, buf, count, position);
        for (int i = 0; i < count; i += 2) {
            const int unit = UnitAt(buf, i, count);
            if (unit == '\n') {
                m_lineEnd = kUnicodeLf;
                seekTo(file, kTextStart);
                return;
            }
            if (unit == '\r') {
                unsigned char next[4] = {0, 0, 0, 0};
                const bool read = seekTo(file, position + i) && file->read(next, 4) == 4;
                m_lineEnd = read && next[2] == '\n' && next[3] == 0 ? kUnicodeCrLf : kUnicodeCr;
                seekTo(file, kTextStart);
                return;
            }
        }
    }
    seekTo(file, kTextStart);
}

void UnicodeReader::clean(unsigned char* buf, int count) {
    int out = 0;
    for (int i = 0; i < count; i += 2) {
        const int unit = UnitAt(buf, i, count);
        unsigned char byte = 0;
        if (unit != 0)
            byte = unit >= 32 && unit < 128 ? static_cast<unsigned char>(unit) : ' ';
        buf[out++] = byte;
    }
    std::memset(buf + out, 0, static_cast<size_t>(count - out));
}

bool UnicodeReader::findLineEnd(char* buf, int count, TextFile*, int64_t& advance) {
    int first = 0;
    int length = 0;
    switch (m_lineEnd) {
    case kUnicodeCrLf: first = '\r'; length = 4; break;
    case kUnicodeCr: first = '\r'; length = 2; break;
    case kUnicodeLf: first = '\n'; length = 2; break;
    default: break;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(buf);
    for (int i = 0; i < count; i += 2) {
        if (length > 0 && UnitAt(bytes, i, count) == first) {
            advance += length;
            std::memset(buf + i, 0, static_cast<size_t>(count - i));
            return true;
        }
        advance += i + 1 < count ? 2 : 1;
    }
    return false;
}

}  // namespace textmill

// The reading loop shared by every text reader.
#include "TxtReader.h"

#include <cstring>

namespace textmill {

namespace {

constexpr int kBuffer = 36;

}  // namespace

bool TxtReader::stopped(TextFile* file) const {
    return m_failed || file->error();
}

bool TxtReader::atEnd(TextFile* file) {
    // A read error counts as the end: the loops that call this would otherwise read forever.
    return file->eof() || stopped(file);
}

bool TxtReader::seekTo(TextFile* file, int64_t position) {
    if (!file->seek(position)) {
        m_failed = true;
        return false;
    }
    return true;
}

void TxtReader::readChunk(TextFile* file, unsigned char* buf, int& count, int64_t& position) {
    std::memset(buf, 0, kBuffer);
    position = file->tell();
    if (position < 0) {
        m_failed = true;
        count = 0;
        return;
    }
    count = static_cast<int>(file->read(buf, kChunk));
}

void TxtReader::readLine(std::string& line, TextFile* file) {
    while (!atEnd(file)) {
        unsigned char buf[kBuffer];
        int count = 0;
        int64_t position = 0;
        readChunk(file, buf, count, position);
        if (count == 0)
            continue;  // the end-of-file or error indicator is set now
        if (!seekTo(file, position))
            return;
        int64_t advance = 0;
        const bool found = findLineEnd(reinterpret_cast<char*>(buf), count, file, advance);
        if (!seekTo(file, position + advance))
            return;
        clean(buf, count);
        line.append(reinterpret_cast<const char*>(buf), strnlen(reinterpret_cast<const char*>(buf), kBuffer));
        if (found)
            return;
    }
}

TxtReader* TxtReader::detect(TextFile*) {
    return nullptr;
}

void TxtReader::detectLineEnds(TextFile*) {}

void TxtReader::clean(unsigned char* buf, int count) {
    for (int i = 0; i < count; ++i)
        if (buf[i] != 0 && (buf[i] < 32 || buf[i] >= 128))
            buf[i] = ' ';
}

bool TxtReader::findLineEnd(char* buf, int count, TextFile*, int64_t& advance) {
    int first = 0;
    int length = 0;
    switch (m_lineEnd) {
    case kUnicodeCrLf: first = '\r'; length = 4; break;
    case kUnicodeCr: first = '\r'; length = 2; break;
    case kUnicodeLf: first = '\n'; length = 2; break;
    case kByteCr: first = '\r'; length = 1; break;
    case kByteLf: first = '\n'; length = 1; break;
    case kByteCrLf: first = '\r'; length = 2; break;
    default: break;
    }
    for (int i = 0; i < count; ++i) {
        if (length > 0 && buf[i] == first) {
            advance += length;
            std::memset(buf + i, 0, static_cast<size_t>(count - i));
            return true;
        }
        advance += 1;
    }
    return false;
}

}  // namespace textmill

// Base of the text readers: reads a text file line by line in 32-byte chunks and reduces
// every character to a printable byte. Subclasses know one encoding each.
#pragma once

#include "TextFile.h"

#include <cstdint>
#include <string>

namespace textmill {

// How the lines of a file end; see findLineEnd for the bytes passed over.
enum LineEndKind {
    kNoLineEnd = 0,       // the whole file is one line
    kUnicodeCrLf = 1,     // UTF-16LE CR LF, 4 bytes
    kUnicodeCr = 2,       // UTF-16LE CR, 2 bytes
    kUnicodeLf = 3,       // UTF-16LE LF, 2 bytes
    kByteCr = 4,          // 8-bit CR, 1 byte
    kByteLf = 5,          // 8-bit LF, 1 byte
    kByteCrLf = 6,        // 8-bit CR LF, 2 bytes
};

class TxtReader {
public:
    static constexpr int kChunk = 32;

    virtual ~TxtReader() = default;

    // True once a read has hit the end of the file, or the file could not be read further.
    virtual bool atEnd(TextFile* file);
    // Appends one line to line, without its line end.
    virtual void readLine(std::string& line, TextFile* file);
    // Answers the reader for the file's byte-order mark, positioned after the mark.
    virtual TxtReader* detect(TextFile* file);
    // Finds the kind of line end the file uses, and leaves the file at its text start.
    virtual void detectLineEnds(TextFile* file);
    // Turns every byte of the first count that is not zero and not printable ASCII into a blank.
    virtual void clean(unsigned char* buf, int count);
    // Looks for the line end in the count bytes read; advance grows by the bytes up to and
    // including it (or by all of them). The buffer is zeroed from the line end on.
    virtual bool findLineEnd(char* buf, int count, TextFile* file, int64_t& advance);

    void setNext(TxtReader* next) { m_next = next; }
    TxtReader* next() const { return m_next; }
    int lineEndKind() const { return m_lineEnd; }

protected:
    // A seek that remembers a failure, so a file that cannot be positioned ends reading
    // instead of being read again and again.
    bool seekTo(TextFile* file, int64_t position);
    // The next chunk: clears buf (36 bytes), remembers the position and reads up to 32 bytes.
    // count is 0 when nothing could be read.
    void readChunk(TextFile* file, unsigned char* buf, int& count, int64_t& position);
    bool stopped(TextFile* file) const;

    TxtReader* m_next = nullptr;
    int m_lineEnd = kNoLineEnd;
    bool m_failed = false;
};

}  // namespace textmill

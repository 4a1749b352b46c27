// Base of the text readers: reads a text file line by line, each line as UTF-8 with every
// character of the file kept. Subclasses know one encoding each; the base reads bytes as
// Windows-1252 characters.
#pragma once

#include "TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace textmill {

class TxtReader {
public:
    // Bytes read from the file at a time.
    static constexpr size_t kChunk = 4096;
    // Tabs stop at every multiple of this many columns.
    static constexpr size_t kTabWidth = 8;

    virtual ~TxtReader() = default;

    // True once the file's last line has been read, or the file could not be read further.
    bool atEnd(TextFile* file) const;
    // Appends the next line to line as UTF-8, without its line end. CR LF, LF and CR each
    // end a line, also a CR LF that falls between two reads. A tab becomes blanks up to the
    // next tab stop, any other control character one blank. A file that ends with a line end
    // (or holds nothing) has an empty last line.
    void readLine(std::string& line, TextFile* file);
    // Answers the reader for the file's byte-order mark, ready to read the text after it.
    virtual TxtReader* detect(TextFile* file);

    void setNext(TxtReader* next) { m_next = next; }
    TxtReader* next() const { return m_next; }

protected:
    // Starts reading the file's text at position (after its mark); false when the file
    // cannot be positioned there.
    bool start(TextFile* file, int64_t position);
    // Appends the characters of the next bytes of the text to out. The bytes of a character
    // that later bytes may complete are kept for the next call; last says no bytes follow.
    virtual void decode(std::string_view bytes, bool last, std::u32string& out);

    TxtReader* m_next = nullptr;
    // Bytes that decode kept for its next call; emptied by start.
    std::string m_unfinished;

private:
    // Decodes the next bytes of the file; false at the end of the text.
    bool fill(TextFile* file);

    std::u32string m_characters;  // decoded, not yet read
    size_t m_read = 0;            // how many of m_characters are read
    bool m_afterCr = false;       // the last line ended with a CR: an LF next belongs to it
    bool m_ended = false;         // the file's bytes are all decoded
    bool m_done = false;          // the last line is read
    bool m_failed = false;        // the file could not be positioned
};

}  // namespace textmill

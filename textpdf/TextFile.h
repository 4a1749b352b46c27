// A text file read through a buffer of our own. The readers read it in small pieces and seek
// back to its start after looking at its mark or its encoding; this answers most of that
// inside the buffer. Reads, the end-of-file and error indicators and positions behave as
// stdio's do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace textmill {

class TextFile {
public:
    static constexpr size_t kDefaultBuffer = 256 * 1024;

    // Takes over fd, which is closed with the object.
    explicit TextFile(int fd, size_t bufferSize = kDefaultBuffer);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens a regular file for reading; folders, devices and pipes are refused, since reading
    // them would fail or never end. Opened without blocking, so a named pipe with no writer
    // is refused instead of holding the caller at the open.
    static std::unique_ptr<TextFile> OpenRegular(const std::string& path);

    // Up to count bytes; fewer at the end of the file (which sets eof) or on an error.
    size_t read(void* out, size_t count);
    int64_t tell() const { return m_start + static_cast<int64_t>(m_offset); }
    // Clears eof; false (and nothing moved) for a negative position.
    bool seek(int64_t position);
    bool eof() const { return m_eof; }
    bool error() const { return m_error; }

private:
    bool fill();

    int m_fd;
    std::vector<unsigned char> m_buffer;
    int64_t m_start = 0;  // file position of m_buffer[0]
    size_t m_length = 0;  // bytes of the file in the buffer
    size_t m_offset = 0;  // read position in the buffer
    bool m_eof = false;
    bool m_error = false;
};

}  // namespace textmill

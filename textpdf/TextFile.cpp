// A text file read through a buffer of our own, with stdio's indicators.
#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace textmill {

// A requested size of 0 becomes 1, so fill never asks pread for zero bytes, which would read as
// the end of the file.
TextFile::TextFile(int fd, size_t bufferSize) : m_fd(fd), m_buffer(std::max<size_t>(bufferSize, 1)) {}

TextFile::~TextFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<TextFile> TextFile::OpenRegular(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TextFile>(fd);
}

bool TextFile::fill()
{
    // Moves the window to where reading stopped, so bytes already taken are not read again; pread
    // never uses the descriptor's own offset.
    m_start += static_cast<int64_t>(m_offset);
    m_offset = 0;
    m_length = 0;
    ssize_t got;
    do
        got = ::pread(m_fd, m_buffer.data(), m_buffer.size(), static_cast<off_t>(m_start));
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        m_error = true;
        return false;
    }
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_length = static_cast<size_t>(got);
    return true;
}

size_t TextFile::read(void* out, size_t count)
{
    auto* bytes = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < count) {
        // Refills only when the buffer is used up; a failed fill ends the loop short, with eof or
        // error already set.
        if (m_offset == m_length && !fill())
            break;
        const size_t take = std::min(count - done, m_length - m_offset);
        std::memcpy(bytes + done, m_buffer.data() + m_offset, take);
        m_offset += take;
        done += take;
    }
    return done;
}

bool TextFile::seek(int64_t position)
{
    if (position < 0)
        return false;
    m_eof = false;
    // A position inside the buffer, its end included, only moves m_offset: e.g. m_start 0,
    // m_length 4096, seek(3) reads on from m_buffer[3] with no new pread.
    if (position >= m_start && position <= m_start + static_cast<int64_t>(m_length)) {
        m_offset = static_cast<size_t>(position - m_start);
    } else {
        // Elsewhere the buffer empties, so the next read fills from the new position.
        m_start = position;
        m_offset = 0;
        m_length = 0;
    }
    return true;
}

}  // namespace textmill

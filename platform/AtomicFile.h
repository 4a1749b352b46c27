// Files that appear whole or not at all: written beside their target under a temporary
// name, every byte checked, synced, and renamed over the target only once all of it is on
// the disk. Plain POSIX without wx, so the converter libraries and programs use it too.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Writes all `size` bytes to `fd`, going on after short writes and interrupted calls. False
// with errno set on the first error.
bool WriteAll(int fd, const void* data, size_t size);

class AtomicFile {
public:
    // Creates the temporary file "." + 12 hex digits + ".part" in the target's folder, so the
    // rename stays on one file system; `mode` is narrowed by the umask as for any new file.
    // The file is locked (flock) while this object holds it, so RemoveAbandonedTemporaries
    // can tell it from one a killed program left. IsOpen() is false when it could not be made.
    explicit AtomicFile(const std::string& target, mode_t mode = 0666);
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return !m_temp.empty(); }
    const std::string& TempPath() const { return m_temp; }
    // The errno of the first failure, 0 while there was none.
    int Error() const { return m_error; }

    // Appends bytes through a buffer of its own; after the first failure every call answers
    // false and Commit does too.
    bool Write(const void* data, size_t size);
    // Writes out the buffer, syncs the file, closes it (checked), renames it over the target
    // and syncs the folder. On failure before the rename the target is untouched.
    bool Commit();

private:
    // False, with EBADF as the error, once the file is closed; false after any failure.
    bool Usable();
    bool Fail();
    bool Flush();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    // A second descriptor of the same open file: it keeps the lock from the checked close
    // until the rename has taken the temporary name away.
    int m_lock = -1;
    int m_error = 0;
    bool m_committed = false;
    std::vector<char> m_buffer;
};

// Replaces `path` with `size` bytes through an AtomicFile.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode);

// Removes the temporary files of AtomicFile in `folder` that no living writer holds.
void RemoveAbandonedTemporaries(const std::string& folder);

}  // namespace platform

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
    // The folder is held open from here on and every later step goes through it, so a folder
    // moved meanwhile gets the whole file or keeps nothing of it. The file is locked (flock)
    // while this object holds it, so RemoveAbandonedTemporaries can tell it from one a killed
    // program left. IsOpen() is false when it could not be made.
    explicit AtomicFile(const std::string& target, mode_t mode = 0666);
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return !m_tempName.empty(); }
    // Where the temporary file was made; its folder may have moved since.
    const std::string& TempPath() const { return m_temp; }
    // The temporary file's name in the folder held open as FolderFd(), for a signal handler
    // that must remove it with unlinkat alone.
    const std::string& TempName() const { return m_tempName; }
    int FolderFd() const { return m_folder; }
    // The errno of the first failure, 0 while there was none.
    int Error() const { return m_error; }

    // Appends bytes through a buffer of its own; after the first failure every call answers
    // false and Commit does too.
    bool Write(const void* data, size_t size);
    // Writes out the buffer, syncs the file (its one sync), closes it (checked) and renames
    // it over the target. True once the file stands whole under the target's name; the
    // folder is not synced (SyncFolder), so after a crash the target may still be the file
    // that was there before, whole. On failure the target is untouched.
    bool Commit();
    // After Commit: syncs the folder, so that the rename outlives a crash too.
    bool SyncFolder();

private:
    // False, with EBADF as the error, once the file is closed; false after any failure.
    bool Usable();
    bool Fail();
    bool Flush();

    std::string m_name;  // the target's name in its folder
    std::string m_temp;
    std::string m_tempName;
    int m_folder = -1;  // the target's folder, held as it was when the file was made
    int m_fd = -1;
    // A second descriptor of the same open file: it keeps the lock from the checked close
    // until the rename has taken the temporary name away.
    int m_lock = -1;
    int m_error = 0;
    bool m_committed = false;
    std::vector<char> m_buffer;
};

// Replaces `path` with `size` bytes through an AtomicFile and syncs its folder: for the
// program's own settings, which must be there after a crash as they were last saved. False
// when the file was not replaced, or when the folder refused its sync.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode);

// Makes the renames made in `folder` outlive a crash: one sync of the folder. False with
// errno set when the folder cannot be opened (one its user may not list) or refuses the
// sync; a file system that cannot sync a folder at all counts as done.
bool SyncFolder(const std::string& folder);

// Removes the temporary files of AtomicFile in `folder` that no living writer holds. Only
// names of AtomicFile's own form are looked at.
void RemoveAbandonedTemporaries(const std::string& folder);

}  // namespace platform

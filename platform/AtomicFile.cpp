// Files that appear whole or not at all, and the removal of abandoned temporary files.
#include "AtomicFile.h"

#include "RandomHex.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kRandomDigits = 12;
const char kSuffix[] = ".part";

// Whether `fd` is the file `name` in `folder` names now.
bool SameFile(int fd, int folder, const char* name)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// "." + kRandomDigits lower-case hex digits + kSuffix, as RandomHex writes them.
bool IsTemporaryName(const char* name)
{
    const size_t length = std::strlen(name);
    if (length != 1 + kRandomDigits + sizeof kSuffix - 1 || name[0] != '.' ||
        std::strcmp(name + 1 + kRandomDigits, kSuffix) != 0)
        return false;
    for (size_t i = 1; i <= kRandomDigits; ++i) {
        const char c = name[i];
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'f'))
            return false;
    }
    return true;
}

// Syncs the open folder `fd`; a file system that cannot sync a folder says EINVAL.
bool SyncOpenFolder(int fd)
{
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    const int reason = errno;
    close(fd);
    errno = reason;
    return synced;
}

}  // namespace

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

AtomicFile::AtomicFile(const std::string& target, mode_t mode)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    m_name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (m_name.empty()) {
        m_error = target.empty() ? ENOENT : EISDIR;
        return;
    }
    // O_PATH asks for no right on the folder itself: a folder its user may write to but not
    // list takes the file like any other.
    m_folder = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        m_error = errno;
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string random = RandomHex(kRandomDigits);
        if (random.empty())
            break;
        const std::string name = "." + random + kSuffix;
        const int fd = openat(m_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // A clean-up that took the lock first has removed the name; take another one.
        if (flock(fd, LOCK_EX) == 0 && SameFile(fd, m_folder, name.c_str())) {
            m_fd = fd;
            m_lock = dup(fd);
            m_tempName = name;
            m_temp = folder + "/" + name;
            m_buffer.reserve(kBufferSize);
            return;
        }
        close(fd);
    }
    m_error = errno ? errno : EIO;
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0)
        close(m_fd);
    if (!m_committed && !m_tempName.empty())
        unlinkat(m_folder, m_tempName.c_str(), 0);
    if (m_lock >= 0)
        close(m_lock);
    if (m_folder >= 0)
        close(m_folder);
}

bool AtomicFile::Fail()
{
    if (m_error == 0)
        m_error = errno ? errno : EIO;
    return false;
}

bool AtomicFile::Usable()
{
    if (m_fd < 0 && m_error == 0)
        m_error = EBADF;
    return m_error == 0;
}

bool AtomicFile::Flush()
{
    if (!m_buffer.empty() && !WriteAll(m_fd, m_buffer.data(), m_buffer.size()))
        return Fail();
    m_buffer.clear();
    return true;
}

bool AtomicFile::Write(const void* data, size_t size)
{
    if (!Usable())
        return false;
    if (m_buffer.size() + size > kBufferSize) {
        if (!Flush())
            return false;
        // A piece larger than the buffer goes straight to the file.
        if (size >= kBufferSize)
            return WriteAll(m_fd, data, size) || Fail();
    }
    const char* bytes = static_cast<const char*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return true;
}

bool AtomicFile::Commit()
{
    if (!Usable())
        return false;
    // The data is on the disk before the name can lead to it: whatever happens after, the
    // target is the whole new file or the whole old one.
    if (!Flush() || fsync(m_fd) != 0)
        return Fail();
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0)
        return Fail();
    if (renameat(m_folder, m_tempName.c_str(), m_folder, m_name.c_str()) != 0)
        return Fail();
    m_committed = true;
    if (m_lock >= 0) {
        close(m_lock);
        m_lock = -1;
    }
    return true;
}

bool AtomicFile::SyncFolder()
{
    if (!m_committed) {
        errno = EBADF;
        return false;
    }
    return SyncOpenFolder(openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode)
{
    AtomicFile file(path, mode);
    return file.Write(data, size) && file.Commit() && file.SyncFolder();
}

bool SyncFolder(const std::string& folder)
{
    return SyncOpenFolder(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void RemoveAbandonedTemporaries(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    // Every step through the folder as it was listed, so a folder moved meanwhile loses
    // nothing of its own.
    const int at = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        const int fd = openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        // A writer that is alive holds the lock, and its flock makes ours fail at once.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            SameFile(fd, at, entry->d_name))
            unlinkat(at, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

}  // namespace platform

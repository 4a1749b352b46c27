// Files that appear whole or not at all, and the removal of abandoned temporary files.
#include "AtomicFile.h"

#include "RandomHex.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kRandomDigits = 12;
const char kSuffix[] = ".part";

bool SameFile(int fd, const std::string& path)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// "." + kRandomDigits lower-case hex digits + kSuffix.
bool IsTemporaryName(const char* name)
{
    const size_t length = std::strlen(name);
    if (length != 1 + kRandomDigits + sizeof kSuffix - 1 || name[0] != '.' ||
        std::strcmp(name + 1 + kRandomDigits, kSuffix) != 0)
        return false;
    for (size_t i = 1; i <= kRandomDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. A file system that cannot sync a folder says EINVAL.
bool SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

AtomicFile::AtomicFile(const std::string& target, mode_t mode) : m_target(target)
{
    if (target.empty()) {
        m_error = ENOENT;
        return;
    }
    const std::string folder = FolderOf(target) + "/";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string random = RandomHex(kRandomDigits);
        if (random.empty())
            break;
        const std::string candidate = folder + "." + random + kSuffix;
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // A clean-up that took the lock first has removed the name; take another one.
        if (flock(fd, LOCK_EX) == 0 && SameFile(fd, candidate)) {
            m_fd = fd;
            m_lock = dup(fd);
            m_temp = candidate;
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
    if (!m_committed && !m_temp.empty())
        unlink(m_temp.c_str());
    if (m_lock >= 0)
        close(m_lock);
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
    if (!Flush() || fsync(m_fd) != 0)
        return Fail();
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0)
        return Fail();
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return Fail();
    m_committed = true;
    if (m_lock >= 0) {
        close(m_lock);
        m_lock = -1;
    }
    // The file stands whole under its name; a folder that cannot be synced is still told.
    return SyncFolder(FolderOf(m_target)) || Fail();
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, mode_t mode)
{
    AtomicFile file(path, mode);
    return file.Write(data, size) && file.Commit();
}

void RemoveAbandonedTemporaries(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        // A writer that is alive holds the lock, and its flock makes ours fail at once.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path))
            unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
}

}  // namespace platform

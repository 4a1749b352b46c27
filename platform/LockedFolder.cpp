// Locked work folders and the removal of abandoned ones.
#include "LockedFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform {

namespace {

bool SameFile(int fd, const std::string& path)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

int OpenFolder(const std::string& path)
{
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void RemoveTree(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace

void LockedFolder::Remove()
{
    if (!m_path.empty())
        RemoveTree(m_path);
    m_path.clear();
    if (m_lock >= 0)
        close(m_lock);
    m_lock = -1;
}

bool LockedFolder::Create(const std::string& parent, const std::string& prefix)
{
    std::string base = parent;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // A clean-up that takes the lock between mkdtemp and flock removes the folder; the owner
    // sees the name no longer leads to its folder and makes another.
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string pattern = base + "/" + prefix + "XXXXXX";
        if (!mkdtemp(pattern.data()))
            return false;
        const int fd = OpenFolder(pattern);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX) == 0 && SameFile(fd, pattern)) {
            m_path = pattern;
            m_lock = fd;
            return true;
        }
        close(fd);
    }
    errno = EAGAIN;
    return false;
}

void RemoveAbandonedFolders(const std::string& parent, const std::vector<std::string>& prefixes)
{
    DIR* dir = opendir(parent.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        bool ours = false;
        for (const std::string& prefix : prefixes)
            ours = ours || (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0);
        if (!ours)
            continue;
        const std::string path = parent + "/" + name;
        const int fd = OpenFolder(path);
        if (fd < 0)
            continue;
        // Held by a living owner: its flock makes ours fail at once.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path))
            RemoveTree(path);
        close(fd);
    }
    closedir(dir);
}

}  // namespace platform

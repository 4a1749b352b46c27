// Work folders of a running conversion that a later start-up can tell from those a killed
// run left behind: each is locked (flock on the folder itself) for as long as its owner
// lives, and the kernel lets the lock go when the owner dies, however it dies.
#pragma once

#include <string>
#include <vector>

namespace platform {

class LockedFolder {
public:
    LockedFolder() = default;
    // Removes the folder with everything in it, then lets the lock go.
    ~LockedFolder() { Remove(); }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Makes and locks a fresh folder `parent`/`prefix`XXXXXX; false with errno set.
    bool Create(const std::string& parent, const std::string& prefix);
    // Empty until Create succeeded.
    const std::string& Path() const { return m_path; }
    // What the destructor does, at once.
    void Remove();

private:
    std::string m_path;
    int m_lock = -1;
};

// Removes every folder of `parent` whose name starts with one of `prefixes` and that no
// living LockedFolder holds.
void RemoveAbandonedFolders(const std::string& parent, const std::vector<std::string>& prefixes);

}  // namespace platform

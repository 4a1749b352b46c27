// The output folders of a run: cleared of abandoned temporary files on first use, synced at
// the end.
#include "RunOutputFolders.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "AtomicFile.h"
#include "NarrowText.h"

// The per-run set of folders: m_seen tells whether a folder is new, and m_order keeps the folders
// in first-use order for the final sync.
class RunOutputFolders::Folders {
public:
    void Use(const wxString& folder)
    {
        std::string narrow;
        // A path that cannot be narrowed, an empty one or one already seen returns before any
        // cleanup, so each folder is cleared at most once per run.
        if (!ToNarrowPath(folder, narrow) || narrow.empty() || !m_seen.insert(narrow).second)
            return;
        m_order.push_back(narrow);
        platform::RemoveAbandonedTemporaries(narrow);
    }

    void SyncAll() const
    {
        for (const std::string& folder : m_order)
            platform::SyncFolder(folder);
    }

private:
    std::unordered_set<std::string> m_seen;
    std::vector<std::string> m_order;
};

RunOutputFolders::Folders*& RunOutputFolders::Current()
{
    // Each thread has its own slot, so runs on different threads keep separate sets.
    thread_local Folders* current = nullptr;
    return current;
}

RunOutputFolders::RunOutputFolders()
{
    // An outer set already lives on this thread, so this one stays empty and its destructor does
    // nothing; its folders go to the outer set.
    if (Current())
        return;
    m_folders = std::make_unique<Folders>();
    Current() = m_folders.get();
}

RunOutputFolders::~RunOutputFolders()
{
    if (!m_folders)
        return;
    // The slot is cleared before the sync, so the thread has no set once this one ends.
    Current() = nullptr;
    m_folders->SyncAll();
}

void RunOutputFolders::Use(const wxString& folder)
{
    if (Folders* folders = Current())
        folders->Use(folder);
}

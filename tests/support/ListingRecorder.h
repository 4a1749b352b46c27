// What a test steers and sees of the folder listings of its own process and of the programs
// it starts, through the listing shim (ListingShim.cpp), which a test program that uses this
// is linked with.
#pragma once

#include <string>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

// While it lives, the shim records into a file of its own, and the programs the test starts
// get the shim through LD_PRELOAD.
class ListingRecorder {
public:
    ListingRecorder();
    ~ListingRecorder();
    ListingRecorder(const ListingRecorder&) = delete;
    ListingRecorder& operator=(const ListingRecorder&) = delete;

    // From now on every entry read from `folder` takes `msPerEntry` first.
    void Slow(const std::string& folder, int msPerEntry);
    // From now on opening `folder` for reading never comes back.
    void Hang(const std::string& folder);
    // From now on (or no longer) the look-ups of files are recorded too; every program
    // looks up many files of its own, so only while a test wants to see them.
    void RecordLookUps(bool on);
    // Forgets the calls recorded so far.
    void Clear();
    // The file the calls are recorded in, for a program the test starts to look at.
    const std::string& RecordFile() const { return m_record; }

    // The calls recorded so far, "<call> <path>" each, in order: reads of the slow folder
    // (readdir), the opening that hangs (opendir) and, while recorded, look-ups (stat,
    // lstat, fstatat, statx, with the path as given).
    std::vector<std::string> Calls() const;
    // The paths of the look-ups among them.
    std::vector<std::string> LookedUp() const;

private:
    TempDir m_dir;
    std::string m_record;
    ScopedEnvironment m_environment;
};

}  // namespace testsupport

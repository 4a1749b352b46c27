// What a test sees of the sync calls of its own process and of the programs it starts,
// through the sync shim (SyncShim.cpp), which a test program that uses this is linked with.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

struct SyncCall {
    std::string call;  // fsync, fdatasync, syncfs or sync
    std::string kind;  // file, folder or other
    std::string path;  // what the descriptor named at the call

    bool operator==(const SyncCall& other) const
    {
        return call == other.call && kind == other.kind && path == other.path;
    }
};

// For test failures: the call as the shim recorded it.
inline void PrintTo(const SyncCall& call, std::ostream* out)
{
    *out << call.call << " " << call.kind << " " << call.path;
}

// While it lives, every sync call of this process and of the programs it starts (they get
// the shim through LD_PRELOAD) is recorded, and steered as asked. Programs started through
// a shell (pdftotext, qpdf) are recorded too: look at the calls before checking outputs.
class SyncRecorder {
public:
    SyncRecorder();
    ~SyncRecorder();
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;

    // The calls so far, in order.
    std::vector<SyncCall> Calls() const;

    // From now on the syncs of files (kind "file") or of folders ("folder") fail with EIO;
    // an empty kind lets every sync through again.
    void Refuse(const std::string& kind);
    // From now on, before a file is synced, its folder is renamed to `to` (if it can still
    // be); empty: no more.
    void MoveFolderBeforeFileSync(const std::string& to);

private:
    TempDir m_dir;
    std::string m_record;
    ScopedEnvironment m_environment;
};

}  // namespace testsupport

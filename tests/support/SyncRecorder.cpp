// The sync calls of a test, recorded and steered by the sync shim through the environment.
#include "SyncRecorder.h"

#include <fstream>

extern "C" const char* cd_sync_shim_path();

namespace testsupport {

// m_record lives inside this object's own TempDir. m_dir is declared before m_record, so it exists
// when m_record is built. Both steering variables start unset, so values left in the environment
// do not steer this recorder.
SyncRecorder::SyncRecorder() : m_record(m_dir / "syncs")
{
    m_environment.Set("CD_SYNC_RECORD", m_record);
    m_environment.Set("CD_SYNC_MOVE_TO", "");
    m_environment.Set("CD_SYNC_REFUSE", "");
    m_environment.Preload(cd_sync_shim_path());
}

SyncRecorder::~SyncRecorder() = default;

// Each line holds a call, a kind and a path read to the end of the line, so a path with spaces
// survives. A record file that does not exist yet gives an empty list.
std::vector<SyncCall> SyncRecorder::Calls() const
{
    std::vector<SyncCall> calls;
    std::ifstream in(m_record);
    std::string call, kind, path;
    while (in >> call >> kind && std::getline(in >> std::ws, path))
        calls.push_back({call, kind, path});
    return calls;
}

// Takes effect at the shim's next call, because the shim reads the environment at each call. An
// empty kind unsets the variable.
void SyncRecorder::Refuse(const std::string& kind)
{
    m_environment.Set("CD_SYNC_REFUSE", kind);
}

void SyncRecorder::MoveFolderBeforeFileSync(const std::string& to)
{
    m_environment.Set("CD_SYNC_MOVE_TO", to);
}

}  // namespace testsupport

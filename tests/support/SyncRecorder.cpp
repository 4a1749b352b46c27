// The sync calls of a test, recorded and steered by the sync shim through the environment.
#include "SyncRecorder.h"

#include <cstdlib>
#include <fstream>

extern "C" const char* cd_sync_shim_path();

namespace testsupport {

namespace {

const char* const kVariables[] = {"CD_SYNC_RECORD", "CD_SYNC_MOVE_TO", "CD_SYNC_REFUSE", "LD_PRELOAD", "ASAN_OPTIONS"};

void Set(const char* name, const std::string& value)
{
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

std::string Get(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

SyncRecorder::SyncRecorder() : m_record(m_dir / "syncs")
{
    for (const char* name : kVariables)
        m_saved.emplace_back(name, Get(name));
    Set("CD_SYNC_RECORD", m_record);
    Set("CD_SYNC_MOVE_TO", "");
    Set("CD_SYNC_REFUSE", "");
    const std::string preload = Get("LD_PRELOAD");
    Set("LD_PRELOAD", std::string(cd_sync_shim_path()) + (preload.empty() ? "" : ":" + preload));
    // A sanitizer build wants its own runtime first; the shim before it does no harm.
    const std::string asan = Get("ASAN_OPTIONS");
    Set("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":") + "verify_asan_link_order=0");
}

SyncRecorder::~SyncRecorder()
{
    for (const auto& [name, value] : m_saved)
        Set(name.c_str(), value);
}

std::vector<SyncCall> SyncRecorder::Calls() const
{
    std::vector<SyncCall> calls;
    std::ifstream in(m_record);
    std::string call, kind, path;
    while (in >> call >> kind && std::getline(in >> std::ws, path))
        calls.push_back({call, kind, path});
    return calls;
}

void SyncRecorder::Refuse(const std::string& kind)
{
    Set("CD_SYNC_REFUSE", kind);
}

void SyncRecorder::MoveFolderBeforeFileSync(const std::string& to)
{
    Set("CD_SYNC_MOVE_TO", to);
}

}  // namespace testsupport

// Folder listings of a test, steered and recorded by the listing shim through the
// environment.
#include "ListingRecorder.h"

#include <fstream>

extern "C" const char* cd_listing_shim_path();

namespace testsupport {

// m_dir is declared before m_record, so the temporary folder exists before the record path inside
// it is built.
ListingRecorder::ListingRecorder() : m_record(m_dir / "calls")
{
    // Every setting is given a value, the unused ones empty, which the shim reads as unset; values
    // left in the environment from earlier code therefore steer nothing.
    m_environment.Set("CD_LISTING_RECORD", m_record);
    m_environment.Set("CD_LISTING_SLOW", "");
    m_environment.Set("CD_LISTING_DELAY_MS", "");
    m_environment.Set("CD_LISTING_HANG", "");
    m_environment.Set("CD_LISTING_LOOKUPS", "");
    m_environment.Preload(cd_listing_shim_path());
}

ListingRecorder::~ListingRecorder() = default;

void ListingRecorder::Slow(const std::string& folder, int msPerEntry)
{
    m_environment.Set("CD_LISTING_SLOW", folder);
    m_environment.Set("CD_LISTING_DELAY_MS", std::to_string(msPerEntry));
}

void ListingRecorder::Hang(const std::string& folder)
{
    m_environment.Set("CD_LISTING_HANG", folder);
}

void ListingRecorder::RecordLookUps(bool on)
{
    m_environment.Set("CD_LISTING_LOOKUPS", on ? "1" : "");
}

void ListingRecorder::Clear()
{
    // Opening with trunc empties the file, or creates it, and the stream closes again at the end
    // of this scope.
    std::ofstream truncate(m_record, std::ios::trunc);
}

std::vector<std::string> ListingRecorder::Calls() const
{
    return Lines(ReadFile(m_record));
}

std::vector<std::string> ListingRecorder::LookedUp() const
{
    std::vector<std::string> paths;
    for (const std::string& call : Calls()) {
        // The shim records stat64, lstat64 and fstatat64 under the names stat, lstat and fstatat,
        // so these four names cover every look-up; a line without a space is skipped.
        const size_t blank = call.find(' ');
        const std::string name = call.substr(0, blank);
        if (blank != std::string::npos && (name == "stat" || name == "lstat" || name == "fstatat" || name == "statx"))
            paths.push_back(call.substr(blank + 1));
    }
    return paths;
}

}  // namespace testsupport

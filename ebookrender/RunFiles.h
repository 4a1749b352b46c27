// The files one conversion makes besides its output: its own sub-folder of the work folder
// and the temporary PDF beside the output. Both go away on every way out, also when the
// program is ended by a signal, so an interrupted run leaves neither behind.
#pragma once

#include "AtomicFile.h"
#include "LockedFolder.h"

#include <memory>
#include <string>

namespace ebookrender {

class RunFiles {
public:
    RunFiles() = default;
    ~RunFiles();
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;

    // Ends the program through the clean-up on SIGTERM, SIGINT and SIGHUP; a write past a
    // file-size limit fails instead of ending it (SIGXFSZ ignored).
    static void CatchSignals();

    // Makes a fresh sub-folder of `workFolder`, locked while this program lives; false with
    // a reason.
    bool MakeWorkFolder(const std::string& workFolder, std::string& error);
    // Creates the temporary file beside `output`; false with a reason.
    bool MakeTemporaryOutput(const std::string& output, std::string& error);

    // The temporary file beside the output, once MakeTemporaryOutput succeeded.
    platform::AtomicFile& TemporaryOutput() { return *m_output; }

    // Syncs the temporary file and renames it over the output; false with a reason.
    bool Commit(const std::string& output, std::string& error);

private:
    platform::LockedFolder m_work;
    std::unique_ptr<platform::AtomicFile> m_output;
};

}  // namespace ebookrender

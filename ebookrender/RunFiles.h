// The files one conversion makes besides its output: its own sub-folder of the work folder
// and the temporary PDF beside the output. Both go away on every way out, also when the
// program is ended by a signal, so an interrupted run leaves neither behind.
#pragma once

#include "AtomicOutput.h"

#include <memory>
#include <string>

namespace ebookrender {

class RunFiles {
public:
    RunFiles() = default;
    ~RunFiles();
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;

    // Ends the program through the clean-up on SIGTERM, SIGINT and SIGHUP.
    static void CatchSignals();

    // Makes a fresh sub-folder of `workFolder`; false with a reason.
    bool MakeWorkFolder(const std::string& workFolder, std::string& error);
    // Creates the temporary file beside `output`; false with a reason.
    bool MakeTemporaryOutput(const std::string& output, std::string& error);

    // A scratch file name inside the work sub-folder.
    std::string ScratchFile() const { return m_work + "/picture"; }
    std::string TemporaryOutput() const { return m_output ? m_output->TempPath() : std::string(); }

    // Renames the temporary file over the output; false with a reason.
    bool Commit(const std::string& output, std::string& error);

private:
    std::string m_work;
    std::unique_ptr<pdfsafe::AtomicOutput> m_output;
};

}  // namespace ebookrender

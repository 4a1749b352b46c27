// Output that appears whole or not at all: a temporary file beside the target, renamed over
// it only once everything was written.
#pragma once

#include <hpdf.h>

#include <string>

namespace pdfsafe {

class AtomicOutput {
public:
    // Creates the temporary file in the target's folder, so the rename stays on one file
    // system. TempPath() is empty when that was not possible.
    explicit AtomicOutput(const std::string& target);
    // Removes the temporary file unless Commit succeeded.
    ~AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    const std::string& TempPath() const { return m_temp; }
    // Moves the temporary file over the target.
    bool Commit();

private:
    std::string m_target;
    std::string m_temp;
};

// Saves doc to path through an AtomicOutput: on failure the target is untouched and no
// temporary file is left; the document's error state is reset.
bool SaveAtomically(HPDF_Doc doc, const std::string& path);

}  // namespace pdfsafe

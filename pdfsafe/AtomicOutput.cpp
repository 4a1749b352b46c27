// Output that appears whole or not at all.
#include "AtomicOutput.h"

#include "PdfSecurity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pdfsafe {

AtomicOutput::AtomicOutput(const std::string& target) : m_target(target) {
    if (target.empty())
        return;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // A short name, so an output name near the file-name limit still works; mode 0666 so the
    // umask gives the finished file the rights any new file gets.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string random = RandomHex(12);
        if (random.empty())
            return;
        const std::string candidate = folder + "." + random + ".part";
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_temp = candidate;
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

AtomicOutput::~AtomicOutput() {
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
}

bool AtomicOutput::Commit() {
    if (m_temp.empty() || std::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return false;
    m_temp.clear();
    return true;
}

bool SaveAtomically(HPDF_Doc doc, const std::string& path) {
    AtomicOutput output(path);
    if (output.TempPath().empty())
        return false;
    if (HPDF_SaveToFile(doc, output.TempPath().c_str()) != HPDF_OK) {
        HPDF_ResetError(doc);
        return false;
    }
    return output.Commit();
}

}  // namespace pdfsafe

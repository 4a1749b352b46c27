// Work sub-folder, temporary output and their removal, also from a signal handler.
#include "RunFiles.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace ebookrender {

namespace {

// What the signal handler removes; written before the file exists, cleared once it is
// gone, so the handler only ever calls unlink and rmdir on fixed buffers.
char g_tempPath[4096];
char g_scratchPath[4096];
char g_workPath[4096];

bool Remember(char (&slot)[4096], const std::string& path) {
    if (path.size() >= sizeof slot)
        return false;
    std::memcpy(slot, path.c_str(), path.size() + 1);
    return true;
}

// Holds back the ending signals while a file or folder comes into being and the handler's
// slot is filled: a signal in between would find a half-written slot or the mkdtemp pattern
// instead of the real name, and leave the new file or folder behind.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&ending, signal);
        sigprocmask(SIG_BLOCK, &ending, &m_previous);
    }
    ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

extern "C" void OnSignal(int signal) {
    if (g_tempPath[0])
        unlink(g_tempPath);
    if (g_scratchPath[0])
        unlink(g_scratchPath);
    if (g_workPath[0])
        rmdir(g_workPath);
    _exit(128 + signal);
}

}  // namespace

void RunFiles::CatchSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

RunFiles::~RunFiles() {
    m_output.reset();
    g_tempPath[0] = '\0';
    if (!m_work.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_work, ec);
    }
    g_scratchPath[0] = '\0';
    g_workPath[0] = '\0';
}

bool RunFiles::MakeWorkFolder(const std::string& workFolder, std::string& error) {
    std::string base = workFolder;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string pattern = base + "/ebookrender-XXXXXX";
    const EndingSignalsHeld held;
    if (!Remember(g_workPath, pattern) || !Remember(g_scratchPath, pattern + "/picture")) {
        error = "the work folder path is too long";
        return false;
    }
    if (!mkdtemp(pattern.data())) {
        error = "cannot use the work folder " + workFolder + ": " + std::strerror(errno);
        g_workPath[0] = '\0';
        g_scratchPath[0] = '\0';
        return false;
    }
    m_work = pattern;
    Remember(g_workPath, m_work);
    Remember(g_scratchPath, ScratchFile());
    return true;
}

bool RunFiles::MakeTemporaryOutput(const std::string& output, std::string& error) {
    bool made = false;
    {
        const EndingSignalsHeld held;
        m_output = std::make_unique<pdfsafe::AtomicOutput>(output);
        made = !m_output->TempPath().empty() && Remember(g_tempPath, m_output->TempPath());
    }
    if (!made) {
        const int reason = errno;
        m_output.reset();
        const size_t slash = output.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : output.substr(0, slash);
        error = "cannot write in " + folder + ": " + std::strerror(reason);
        return false;
    }
    return true;
}

bool RunFiles::Commit(const std::string& output, std::string& error) {
    if (!m_output || !m_output->Commit()) {
        error = "cannot write " + output + ": " + std::strerror(errno);
        return false;
    }
    g_tempPath[0] = '\0';
    return true;
}

}  // namespace ebookrender

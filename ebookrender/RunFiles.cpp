// Work sub-folder, temporary output and their removal, also from a signal handler.
#include "RunFiles.h"

#include "ExitCodes.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace ebookrender {

namespace {

// What the signal handler removes; written before the file exists, cleared once it is
// gone, so the handler only ever calls unlinkat and rmdir on fixed buffers. The temporary
// file goes through the output folder as the writer holds it open: a folder moved during
// the run keeps nothing of it.
char g_tempName[256];
int g_tempFolder = -1;
char g_workPath[4096];

template <size_t Size>
bool Remember(char (&slot)[Size], const std::string& path)
{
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
    EndingSignalsHeld()
    {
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

extern "C" void OnSignal(int signal)
{
    if (g_tempName[0])
        unlinkat(g_tempFolder, g_tempName, 0);
    if (g_workPath[0])
        rmdir(g_workPath);
    _exit(kExitSignalBase + signal);
}

}  // namespace

void RunFiles::CatchSignals()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A file-size limit is a full disk like any other: the write that passes it fails and
    // is answered, instead of the signal ending the program with its files left behind.
    std::signal(SIGXFSZ, SIG_IGN);
}

RunFiles::~RunFiles()
{
    {
        // The file and its folder's descriptor go together: the handler never sees one
        // without the other.
        const EndingSignalsHeld held;
        m_output.reset();
        g_tempName[0] = '\0';
    }
    m_work.Remove();
    g_workPath[0] = '\0';
}

bool RunFiles::MakeWorkFolder(const std::string& workFolder, std::string& error)
{
    const EndingSignalsHeld held;
    if (!m_work.Create(workFolder, "ebookrender-")) {
        error = "cannot use the work folder " + workFolder + ": " + std::strerror(errno);
        return false;
    }
    if (!Remember(g_workPath, m_work.Path())) {
        error = "the work folder path is too long";
        g_workPath[0] = '\0';
        return false;
    }
    return true;
}

bool RunFiles::MakeTemporaryOutput(const std::string& output, std::string& error)
{
    bool made = false;
    {
        const EndingSignalsHeld held;
        m_output = std::make_unique<platform::AtomicFile>(output);
        g_tempFolder = m_output->FolderFd();
        made = m_output->IsOpen() && Remember(g_tempName, m_output->TempName());
    }
    if (!made) {
        const int reason = m_output->Error() ? m_output->Error() : ENAMETOOLONG;
        m_output.reset();
        const size_t slash = output.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : output.substr(0, slash);
        error = "cannot write in " + folder + ": " + std::strerror(reason);
        return false;
    }
    return true;
}

bool RunFiles::Commit(const std::string& output, std::string& error)
{
    if (!m_output || !m_output->Commit()) {
        error = "cannot write " + output + ": " + std::strerror(m_output ? m_output->Error() : EBADF);
        return false;
    }
    g_tempName[0] = '\0';
    return true;
}

}  // namespace ebookrender

// Linux implementation of the platform interface.
#include "Platform.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "FileNames.h"

extern char** environ;

namespace platform {

namespace {

bool IsFolder(const wxString& path)
{
    struct stat st;
    const std::string bytes = PathBytes(path);
    return !bytes.empty() && stat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The ending signals a child gets back at their default action, and an empty signal mask:
// a child inherits the calling thread's blocked signals and must be able to be ended.
const int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

std::vector<char*> ArgumentArray(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    return args;
}

// Starts argv[0] (searched in PATH when it holds no "/") with standard input from /dev/null.
pid_t Spawn(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args = ArgumentArray(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, ending;
    sigemptyset(&none);
    sigemptyset(&ending);
    for (int signal : kEndingSignals)
        sigaddset(&ending, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &ending);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// As Spawn, for a child that must not outlive the caller: it gets SIGTERM when the calling
// thread ends, also when the program is killed, so no converter writes on for nobody. A
// caller that is already gone when the child asks for that (the race between fork and
// prctl) ends the child at once. A program that cannot be started answers -1 as with Spawn:
// the child reports its exec error through a pipe that the exec itself closes.
pid_t SpawnBound(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args = ArgumentArray(argv);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        close(report[0]);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        for (int signal : kEndingSignals)
            sigaction(signal, &fallback, nullptr);
        const int input = open("/dev/null", O_RDONLY);
        if (input >= 0 && input != STDIN_FILENO) {
            dup2(input, STDIN_FILENO);
            close(input);
        }
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(128 + SIGTERM);
        execvp(args[0], args.data());
        const int reason = errno;
        ssize_t ignored = write(report[1], &reason, sizeof reason);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return -1;
    }
    int reason = 0;
    ssize_t got;
    do
        got = read(report[0], &reason, sizeof reason);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return pid;
}

int ExitStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return ExitStatus(status);
}

// Waits up to `limit` for the child; true when it has ended (and is reaped).
bool WaitAtMost(pid_t pid, std::chrono::milliseconds limit, int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

wxString GetDocumentsFolder()
{
    wxString docs;
    {
        wxLogNull quiet;
        docs = wxStandardPaths::Get().GetDocumentsDir();
    }
    if (IsFolder(docs))
        return docs;
    const char* home = getenv("HOME");
    if (home && *home)
        return PathFromBytes(home);
    return wxFileName::GetHomeDir();
}

bool OpenInShell(const wxString& target)
{
    // A folder goes by its bytes; an address is plain text, the same either way.
    pid_t pid = Spawn({"xdg-open", PathBytes(target)});
    if (pid < 0)
        return false;
    // Reap the opener in the background so it leaves no zombie behind.
    std::thread([pid] { WaitFor(pid); }).detach();
    return true;
}

std::string GetExecutablePath()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

bool MakeFolder(const std::string& path)
{
    return !path.empty() && mkdir(path.c_str(), 0777) == 0;
}

int RunHiddenAndWait(const std::vector<std::string>& argv)
{
    pid_t pid = SpawnBound(argv);
    if (pid < 0)
        return -1;
    return WaitFor(pid);
}

int RunHiddenAndWait(const std::vector<std::string>& argv, const std::function<bool()>& cancel)
{
    pid_t pid = SpawnBound(argv);
    if (pid < 0)
        return -1;
    int status = 0;
    while (!WaitAtMost(pid, std::chrono::milliseconds(20), status)) {
        if (cancel && cancel()) {
            kill(pid, SIGTERM);
            if (!WaitAtMost(pid, std::chrono::seconds(1), status)) {
                kill(pid, SIGKILL);
                WaitFor(pid);
            }
            return kRunCancelled;
        }
    }
    return ExitStatus(status);
}

}  // namespace platform

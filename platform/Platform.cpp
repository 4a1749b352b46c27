// Linux implementation of the platform interface.
#include "Platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

extern char** environ;

namespace platform {

namespace {

bool IsFolder(const wxString& path)
{
    struct stat st;
    return !path.empty() && stat(path.utf8_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Starts argv[0] (searched in PATH when it holds no "/") with standard input from /dev/null.
pid_t Spawn(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        return wxString::FromUTF8(home);
    return wxFileName::GetHomeDir();
}

bool OpenInShell(const wxString& target)
{
    pid_t pid = Spawn({"xdg-open", std::string(target.utf8_str())});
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
    pid_t pid = Spawn(argv);
    if (pid < 0)
        return -1;
    return WaitFor(pid);
}

}  // namespace platform

// Helpers for tests: a temporary folder removed at the end, a temporary HOME so nothing
// touches the real user's files, small file helpers and running a command for its output.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Points HOME and the XDG folders at a temporary folder for the object's life.
class TempHome {
public:
    TempHome();
    ~TempHome();

    const std::string& path() const { return m_dir.path(); }
    // The documents folder the program sees under this home (no XDG user-dirs file: the
    // home folder itself).
    std::string documents() const { return m_dir.path(); }

private:
    TempDir m_dir;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// Environment variables changed for the object's life: each goes back to what it was, set
// or not, when the object ends.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Sets `name` to `value`; an empty value unsets it.
    void Set(const std::string& name, const std::string& value);
    // Puts the shared library `library` before all others in the programs the test starts
    // (LD_PRELOAD), sanitizer builds included.
    void Preload(const std::string& library);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Makes `folder` the process's working folder for the object's life.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::string m_saved;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// The lines of a text, without their line ends; a last line without its end counts too.
std::vector<std::string> Lines(const std::string& text);
bool Exists(const std::string& path);
// The names in a folder, sorted, without "." and ".."; empty when it cannot be read.
std::vector<std::string> ListFolder(const std::string& folder);
void MakeDirs(const std::string& path);

// Polls `done` until it answers true or `timeoutMs` has passed; answers its last value.
// For other threads and processes; a test with windows runs the event loop (PumpUntil).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// The threads of this process (/proc/self/task).
size_t ThreadCount();
// Gives the calling thread a clean-up at its exit as a library's per-thread clean-up is
// (the destructor of a thread-specific value): it takes `ms`, then sets *done. A test that
// must see the whole end of a thread, not just its last callback, looks at *done.
void SlowThreadExit(std::atomic<bool>* done, int ms);

// Runs `body` in a forked child whose files may grow to `limit` bytes at most (RLIMIT_FSIZE
// with SIGXFSZ ignored, so a write past it fails as on a full disk). Answers the child's
// exit status: body's answer, with answers outside 1 to 255 other than 0 as 255; -1 when
// the child did not exit normally.
int RunWithFileSizeLimit(size_t limit, const std::function<int()>& body);
// Runs `body` in a forked child held to the modes of files and folders as any user is: when
// the tests run as root (CI), the child and the programs it starts lose the rights that let
// root read, write and list whatever it likes. Answers as RunWithFileSizeLimit.
int RunHeldToModes(const std::function<int()>& body);

// A forked child that runs `start`, hands its answer to the parent (Report()), and then
// waits, holding whatever it opened or made, until it is ended as a crash ends a program:
// by Kill() or when the object goes. What `start` makes must outlive it (static locals,
// descriptors left open): the child ends without running any destructor.
class WaitingChild {
public:
    explicit WaitingChild(const std::function<std::string()>& start);
    ~WaitingChild();
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;

    const std::string& Report() const { return m_report; }
    // SIGKILL, and waits until the child is gone.
    void Kill();

private:
    int m_pid = -1;
    int m_hold = -1;
    std::string m_report;
};

// Runs a shell command, answers its standard output; *status gets the exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);
// Quotes a text for the shell.
std::string ShellQuote(const std::string& text);
// A Word document at `docx` made by pandoc from Markdown text; false (with pandoc's
// messages in *log) when pandoc failed.
bool MakeDocx(const std::string& docx, const std::string& markdown, std::string* log = nullptr);

// Points the update address of an option file (`install`/option.cfg) at `base` (the
// program asks `base` + "-update.xml"), so a test's program asks a loopback server, never
// the internet.
void PointUpdateAt(const std::string& install, const std::string& base);

// Sets a library's process-wide limits for the object's life, then puts back the ones it
// found: tests reach a limit with a small fixture instead of a huge one.
template <typename Limits, Limits (*Get)(), void (*Set)(const Limits*)>
class ScopedLimits {
public:
    explicit ScopedLimits(const Limits& limits) : m_saved(Get()) { Set(&limits); }
    ~ScopedLimits() { Set(&m_saved); }
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;

private:
    Limits m_saved;
};

// Versions beside a program's `version` of dot-separated numbers ("3.4.12"), so the tests of
// the update offer follow the project version: a newer one that sorts before it as text
// ("3.4.013"), which only an ordering by number finds newer, and an older one ("3.4.11",
// the last part that is not 0 made one smaller).
std::string NewerVersion(const std::string& version);
std::string OlderVersion(const std::string& version);

// The folder of the running test program (where the staged build put it).
std::string SelfDir();
// The staged install folder of the build (holds bin/, option.cfg, page.xml, Themes/, font/).
std::string StageDir();

}  // namespace testsupport

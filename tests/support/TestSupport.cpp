// Test helpers shared by all test programs.
#include "TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pthread.h>
#include <sstream>
#include <stdexcept>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

// mkdtemp rewrites the XXXXXX in the writable buffer and creates the folder, so the final name is
// only known after the call.
TempDir::TempDir()
{
    std::string tmpl = (fs::temp_directory_path() / "cdtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

// Errors go to ec and are never thrown, since a destructor may run during unwinding. The
// permission pass stops at its first error.
TempDir::~TempDir()
{
    std::error_code ec;
    // Tests may take write permission away from a folder; give it back before removing.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::end(it); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

// The old folder is saved before the change. If `folder` does not exist, fs::current_path throws
// and no destructor runs.
WorkingFolder::WorkingFolder(const std::string& folder) : m_saved(fs::current_path().string())
{
    fs::current_path(folder);
}

WorkingFolder::~WorkingFolder()
{
    std::error_code ec;
    fs::current_path(m_saved, ec);
}

// Lists every variable TempHome touches, so the destructor can put each one back.
static const char* const kHomeVars[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                        "XDG_DOCUMENTS_DIR"};

TempHome::TempHome()
{
    for (const char* name : kHomeVars) {
        const char* value = getenv(name);
        // The string "\x01" marks a variable that was unset, which keeps it apart from one set to
        // the empty string.
        m_saved.emplace_back(name, value ? std::string(value) : std::string("\x01"));
    }
    setenv("HOME", m_dir.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_dir.path() + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_dir.path() + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_dir.path() + "/.cache").c_str(), 1);
    // With XDG_DOCUMENTS_DIR unset, the documents folder is the home itself, as documents()
    // answers.
    unsetenv("XDG_DOCUMENTS_DIR");
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value == "\x01")
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    // Each name appears once in m_saved, holding its value from before its first Set, or nothing
    // when it was unset.
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
        if (saved->second)
            setenv(saved->first.c_str(), saved->second->c_str(), 1);
        else
            unsetenv(saved->first.c_str());
    }
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value)
{
    // Only the first Set of a name saves the old value. After Set("A","1") and then Set("A","2"),
    // the destructor restores what A held before both.
    const bool saved =
        std::any_of(m_saved.begin(), m_saved.end(), [&name](const auto& each) { return each.first == name; });
    if (!saved) {
        const char* before = getenv(name.c_str());
        m_saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    }
    if (value.empty())
        unsetenv(name.c_str());
    else
        setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::Preload(const std::string& library)
{
    const char* preload = getenv("LD_PRELOAD");
    // The library goes first in LD_PRELOAD. With LD_PRELOAD "x.so" and library "s.so", the result
    // is "s.so:x.so".
    Set("LD_PRELOAD", library + (preload && *preload ? ":" + std::string(preload) : ""));
    // A sanitizer build wants its own runtime first; a library before it does no harm.
    const char* asan = getenv("ASAN_OPTIONS");
    Set("ASAN_OPTIONS", (asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // trunc drops any earlier content. A failed open or write leaves `out` failed, and the
    // function throws.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n', so "a\nb\n" and "a\nb" both give {"a","b"}, and an empty text gives
    // no lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a folder that cannot be read gives the end iterator, so the list is
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

void MakeDirs(const std::string& path)
{
    // Throws on failure. A path that already exists is not an error.
    fs::create_directories(path);
}

namespace {

// Runs `body` in a forked child once `prepare` has set it up (254 when it could not);
// answers the child's exit status as RunWithFileSizeLimit says.
int RunInChild(const std::function<bool()>& prepare, const std::function<int()>& body)
{
    // Flushes stdio buffers so the parent's pending output is not copied into the child and
    // written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Exit status 254 marks a failed `prepare`. _exit skips destructors and atexit handlers,
        // so objects inherited from the parent are not cleaned up a second time.
        if (!prepare())
            _exit(254);
        const int answer = body();
        // Examples: 0 stays 0, 7 stays 7, and 300 or -1 become 255.
        _exit(answer == 0 ? 0 : answer > 0 && answer < 256 ? answer : 255);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    // The wait is retried after a signal interrupts it. The result is -1 when fork or waitpid
    // failed, or when the child ended by a signal.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes away what lets root past the modes of files and folders, from this process and
// from every program it starts: the capabilities leave the bounding set, which is all a
// program started by root gets, and the effective and permitted sets.
bool DropModeOverrides()
{
    // A process that is not root has no override rights to drop.
    if (geteuid() != 0)
        return true;
    const int overrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    // Dropping the rights from the bounding set keeps programs started later from getting them
    // back. The capset below removes them from this process.
    for (int capability : overrides)
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, sets) != 0)
        return false;
    for (int capability : overrides) {
        // Capabilities are spread over 32-bit words. CAP_DAC_OVERRIDE (1) is bit 1 of word 0, and
        // CAP_DAC_READ_SEARCH (2) is bit 2 of word 0.
        const unsigned bit = 1u << (capability % 32);
        sets[capability / 32].effective &= ~bit;
        sets[capability / 32].permitted &= ~bit;
        sets[capability / 32].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, sets) == 0;
}

}  // namespace

int RunWithFileSizeLimit(size_t limit, const std::function<int()>& body)
{
    return RunInChild(
        [limit] {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing
            // the child. The soft and hard limits are both set to `limit`.
            signal(SIGXFSZ, SIG_IGN);
            const struct rlimit bound = {limit, limit};
            return setrlimit(RLIMIT_FSIZE, &bound) == 0;
        },
        body);
}

int RunHeldToModes(const std::function<int()>& body)
{
    return RunInChild(&DropModeOverrides, body);
}

WaitingChild::WaitingChild(const std::function<std::string()>& start)
{
    // `report` carries start's answer to the parent. `hold` is never written, and the child blocks
    // reading it.
    int report[2], hold[2];
    if (pipe(report) != 0 || pipe(hold) != 0)
        throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        close(report[0]);
        close(hold[1]);
        const std::string text = start();
        if (!text.empty() && write(report[1], text.data(), text.size()) < 0)
            _exit(1);
        close(report[1]);
        // Until the parent lets go of its end, which it does only as it ends the child.
        char byte;
        // read returns 0 at end of file, once the parent's end is closed, and the loop ends. A -1,
        // such as an interrupted read, reads again.
        while (read(hold[0], &byte, 1) < 0) {
        }
        _exit(0);
    }
    // The parent closes its own copy of the write end. Otherwise the read loop below would never
    // see end of file.
    close(report[1]);
    close(hold[0]);
    m_hold = hold[1];
    char buffer[4096];
    ssize_t got;
    // Reading to end of file means the constructor returns only after `start` has finished in the
    // child and closed report[1].
    while ((got = read(report[0], buffer, sizeof buffer)) > 0)
        m_report.append(buffer, static_cast<size_t>(got));
    close(report[0]);
}

WaitingChild::~WaitingChild()
{
    if (m_pid > 0)
        Kill();
}

void WaitingChild::Kill()
{
    // SIGKILL ends the child as a crash would, and waitpid reaps it. m_pid = -1 keeps the
    // destructor from killing it again.
    close(m_hold);
    kill(m_pid, SIGKILL);
    int status;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls every millisecond. At the deadline, `done` is asked once more, so a condition that
    // came true during the last sleep still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

size_t ThreadCount()
{
    std::error_code ec;
    // Each entry of /proc/self/task is one thread. If the folder cannot be read, the error
    // iterator equals end and the count is 0.
    return std::distance(fs::directory_iterator("/proc/self/task", ec), fs::directory_iterator());
}

namespace {

struct SlowExit {
    std::atomic<bool>* done;
    int ms;
};

// Runs as the key's destructor when a thread ends with a non-null value. It takes ownership of the
// SlowExit and deletes it.
void EndSlowly(void* value)
{
    std::unique_ptr<SlowExit> exit(static_cast<SlowExit*>(value));
    std::this_thread::sleep_for(std::chrono::milliseconds(exit->ms));
    *exit->done = true;
}

}  // namespace

void SlowThreadExit(std::atomic<bool>* done, int ms)
{
    static pthread_key_t key;
    // The key is created once per process, through static initialization. Threads share the key
    // but each thread has its own value.
    static const bool ready = pthread_key_create(&key, &EndSlowly) == 0;
    auto exit = std::make_unique<SlowExit>(SlowExit{done, ms});
    if (!ready || pthread_setspecific(key, exit.get()) != 0)
        throw std::runtime_error("no thread-specific value");
    // Ownership passes to the thread's slot only once pthread_setspecific has succeeded. On a
    // throw, the unique_ptr still frees the SlowExit.
    exit.release();
}

std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    // popen runs the command through the shell and captures standard output only. *status is -1
    // when popen fails or the command ends by a signal.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int rc = pclose(pipe);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return output;
}

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    // Each ' becomes '\'', so it's becomes 'it'\''s'.
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool MakeDocx(const std::string& docx, const std::string& markdown, std::string* log)
{
    // The Markdown is written beside the document as docx + ".md" and removed whatever pandoc
    // answers. Adding 2>&1 puts pandoc's messages in the output.
    const std::string source = docx + ".md";
    WriteFile(source, markdown);
    int status = -1;
    const std::string output =
        RunCommand("pandoc -f markdown " + ShellQuote(source) + " -o " + ShellQuote(docx) + " 2>&1", &status);
    std::remove(source.c_str());
    if (log)
        *log = output;
    return status == 0;
}

std::string SelfDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

std::string StageDir()
{
    // CD_STAGE_DIR is a macro given when this file is compiled.
    return CD_STAGE_DIR;
}

void PointUpdateAt(const std::string& install, const std::string& base)
{
    const std::string path = install + "/option.cfg";
    std::string option = ReadFile(path);
    const size_t open = option.find("<update>");
    const size_t close = option.find("</update>");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return;
    // 8 is the length of "<update>". Only the text between the first <update> and the first
    // </update> is replaced, so "<update>old</update>" with base B becomes "<update>B</update>".
    option.replace(open + 8, close - open - 8, base);
    WriteFile(path, option);
}

std::string NewerVersion(const std::string& version)
{
    const size_t dot = version.rfind('.');
    const size_t last = dot == std::string::npos ? 0 : dot + 1;
    // A "0" goes before the raised last part: "3.4.12" becomes "3.4." + "0" + "13" = "3.4.013",
    // and "7" becomes "08". std::stoul throws if the last part is not a number.
    return version.substr(0, last) + "0" + std::to_string(std::stoul(version.substr(last)) + 1);
}

std::string OlderVersion(const std::string& version)
{
    std::vector<unsigned long> parts;
    for (size_t at = 0; at <= version.size();) {
        const size_t dot = std::min(version.find('.', at), version.size());
        parts.push_back(std::stoul(version.substr(at, dot - at)));
        at = dot + 1;
    }
    // Lowers the last nonzero part, counting from the right. "3.4.12" becomes "3.4.11", "3.4.0"
    // becomes "3.3.0", and all zeros stay unchanged. Leading zeros of parts are dropped.
    for (size_t i = parts.size(); i-- > 0;)
        if (parts[i] > 0) {
            --parts[i];
            break;
        }
    std::string older;
    for (unsigned long part : parts)
        older += (older.empty() ? "" : ".") + std::to_string(part);
    return older;
}

}  // namespace testsupport

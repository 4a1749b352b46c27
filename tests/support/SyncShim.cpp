// A stand-in for the C library's sync calls (fsync, fdatasync, syncfs, sync), for tests
// that count and steer what a writer syncs. Linked into a test program it stands before the
// C library for the program and every library it loads; a program the test starts takes
// it through LD_PRELOAD. Each call is recorded and steered as the environment says, read at
// every call, then handed to the C library:
//   CD_SYNC_RECORD=FILE   appends "<call> file|folder|other <path>\n" to FILE per call
//   CD_SYNC_MOVE_TO=PATH  before a file's sync, renames the file's folder to PATH, as a
//                         user who moves the folder while the file is being written
//   CD_SYNC_REFUSE=file|folder  the sync of a file (or of a folder) fails with EIO
// Only the C library is used: the shim goes into programs of every kind.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using SyncFn = int (*)(int);

SyncFn Next(const char* name)
{
    return reinterpret_cast<SyncFn>(dlsym(RTLD_NEXT, name));
}

const char* Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// "file", "folder" or "other", and the path `fd` names now.
const char* Describe(int fd, char (&path)[PATH_MAX])
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    path[length > 0 ? length : 0] = '\0';
    struct stat info;
    if (fstat(fd, &info) != 0)
        return "other";
    return S_ISREG(info.st_mode) ? "file" : S_ISDIR(info.st_mode) ? "folder" : "other";
}

void Record(const char* call, const char* kind, const char* path)
{
    const char* record = Setting("CD_SYNC_RECORD");
    if (!record)
        return;
    char line[PATH_MAX + 64];
    const int length = std::snprintf(line, sizeof line, "%s %s %s\n", call, kind, path);
    const int out = open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (out < 0)
        return;
    // One write of a short line: lines of several processes do not mix.
    if (length > 0 && write(out, line, static_cast<size_t>(length)) < 0)
        std::perror("sync shim");
    close(out);
}

void MoveFolderOf(const char* path)
{
    const char* to = Setting("CD_SYNC_MOVE_TO");
    const char* slash = std::strrchr(path, '/');
    if (!to || !slash || slash == path)
        return;
    char folder[PATH_MAX];
    std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - path), path);
    rename(folder, to);
}

int Steer(const char* call, int fd, SyncFn next)
{
    const int before = errno;
    char path[PATH_MAX];
    const char* kind = Describe(fd, path);
    Record(call, kind, path);
    if (std::strcmp(kind, "file") == 0)
        MoveFolderOf(path);
    const char* refuse = Setting("CD_SYNC_REFUSE");
    if (refuse && std::strcmp(refuse, kind) == 0) {
        errno = EIO;
        return -1;
    }
    errno = before;
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd);
}

}  // namespace

extern "C" {

int fsync(int fd)
{
    static const SyncFn next = Next("fsync");
    return Steer("fsync", fd, next);
}

int fdatasync(int fd)
{
    static const SyncFn next = Next("fdatasync");
    return Steer("fdatasync", fd, next);
}

int syncfs(int fd)
{
    static const SyncFn next = Next("syncfs");
    return Steer("syncfs", fd, next);
}

void sync()
{
    Record("sync", "other", "-");
    using Whole = void (*)();
    static const Whole next = reinterpret_cast<Whole>(dlsym(RTLD_NEXT, "sync"));
    if (next)
        next();
}

// The shim's own file, for LD_PRELOAD.
const char* cd_sync_shim_path()
{
    Dl_info info;
    return dladdr(reinterpret_cast<void*>(&cd_sync_shim_path), &info) && info.dli_fname ? info.dli_fname : "";
}
}

// A stand-in for the C library's folder reading and file look-up calls, for tests that
// make a folder slow or stuck, as on a network mount, and count the look-ups of a listing.
// Linked into a test program it stands before the C library for the program and every
// library it loads; a program the test starts takes it through LD_PRELOAD. The environment
// steers it, read at every call:
//   CD_LISTING_SLOW=FOLDER     every readdir of FOLDER first waits CD_LISTING_DELAY_MS
//                              milliseconds (20 unless given)
//   CD_LISTING_HANG=FOLDER     opendir of FOLDER never comes back, as on a mount that
//                              stopped answering
//   CD_LISTING_RECORD=FILE     appends "<call> <path>\n" to FILE for every readdir of the
//                              slow folder and the opendir that hangs, and, while
//                              CD_LISTING_LOOKUPS is 1, for every stat, lstat, fstatat and
//                              statx (the path as given)
// Only the C library is used: the shim goes into programs of every kind.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

template <typename Fn>
Fn Next(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

void Record(const char* call, const char* path)
{
    const char* record = Setting("CD_LISTING_RECORD");
    if (!record)
        return;
    const int before = errno;
    char line[PATH_MAX + 64];
    const int length = std::snprintf(line, sizeof line, "%s %s\n", call, path ? path : "");
    const int out = open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (out >= 0) {
        // One write of a short line: lines of several threads do not mix.
        if (length > 0 && write(out, line, static_cast<size_t>(length)) < 0)
            std::perror("listing shim");
        close(out);
    }
    errno = before;
}

void RecordLookUp(const char* call, const char* path)
{
    const char* lookUps = Setting("CD_LISTING_LOOKUPS");
    if (lookUps && std::strcmp(lookUps, "1") == 0)
        Record(call, path);
}

// Whether `dir` reads the folder named by the setting.
bool Reads(DIR* dir, const char* setting, char (&path)[PATH_MAX])
{
    const char* folder = Setting(setting);
    if (!folder || !dir)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd(dir));
    const ssize_t length = readlink(link, path, sizeof path - 1);
    path[length > 0 ? length : 0] = '\0';
    return length > 0 && std::strcmp(path, folder) == 0;
}

void WaitMs(long ms)
{
    timespec wait{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void SlowDown(DIR* dir)
{
    char path[PATH_MAX];
    if (!Reads(dir, "CD_LISTING_SLOW", path))
        return;
    const int before = errno;
    Record("readdir", path);
    const char* delay = Setting("CD_LISTING_DELAY_MS");
    WaitMs(delay ? std::atol(delay) : 20);
    errno = before;
}

}  // namespace

extern "C" {

DIR* opendir(const char* name)
{
    using Fn = DIR* (*)(const char*);
    static const Fn next = Next<Fn>("opendir");
    const char* hang = Setting("CD_LISTING_HANG");
    if (hang && std::strcmp(name, hang) == 0) {
        Record("opendir", name);
        for (;;)
            WaitMs(1000);
    }
    return next ? next(name) : nullptr;
}

dirent* readdir(DIR* dir)
{
    using Fn = dirent* (*)(DIR*);
    static const Fn next = Next<Fn>("readdir");
    SlowDown(dir);
    return next ? next(dir) : nullptr;
}

dirent64* readdir64(DIR* dir)
{
    using Fn = dirent64* (*)(DIR*);
    static const Fn next = Next<Fn>("readdir64");
    SlowDown(dir);
    return next ? next(dir) : nullptr;
}

int stat(const char* path, struct stat* info)
{
    using Fn = int (*)(const char*, struct stat*);
    static const Fn next = Next<Fn>("stat");
    RecordLookUp("stat", path);
    return next ? next(path, info) : (errno = ENOSYS, -1);
}

int stat64(const char* path, struct stat64* info)
{
    using Fn = int (*)(const char*, struct stat64*);
    static const Fn next = Next<Fn>("stat64");
    RecordLookUp("stat", path);
    return next ? next(path, info) : (errno = ENOSYS, -1);
}

int lstat(const char* path, struct stat* info)
{
    using Fn = int (*)(const char*, struct stat*);
    static const Fn next = Next<Fn>("lstat");
    RecordLookUp("lstat", path);
    return next ? next(path, info) : (errno = ENOSYS, -1);
}

int lstat64(const char* path, struct stat64* info)
{
    using Fn = int (*)(const char*, struct stat64*);
    static const Fn next = Next<Fn>("lstat64");
    RecordLookUp("lstat", path);
    return next ? next(path, info) : (errno = ENOSYS, -1);
}

int fstatat(int dir, const char* path, struct stat* info, int flags)
{
    using Fn = int (*)(int, const char*, struct stat*, int);
    static const Fn next = Next<Fn>("fstatat");
    RecordLookUp("fstatat", path);
    return next ? next(dir, path, info, flags) : (errno = ENOSYS, -1);
}

int fstatat64(int dir, const char* path, struct stat64* info, int flags)
{
    using Fn = int (*)(int, const char*, struct stat64*, int);
    static const Fn next = Next<Fn>("fstatat64");
    RecordLookUp("fstatat", path);
    return next ? next(dir, path, info, flags) : (errno = ENOSYS, -1);
}

int statx(int dir, const char* path, int flags, unsigned int mask, struct statx* info)
{
    using Fn = int (*)(int, const char*, int, unsigned int, struct statx*);
    static const Fn next = Next<Fn>("statx");
    RecordLookUp("statx", path);
    return next ? next(dir, path, flags, mask, info) : (errno = ENOSYS, -1);
}

// The shim's own file, for LD_PRELOAD.
const char* cd_listing_shim_path()
{
    Dl_info info;
    return dladdr(reinterpret_cast<void*>(&cd_listing_shim_path), &info) && info.dli_fname ? info.dli_fname : "";
}
}

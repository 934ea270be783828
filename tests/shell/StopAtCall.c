// Loaded into a client by the tests (LD_PRELOAD): stops the process with SIGSTOP at the first
// call that opens or renames a path the environment names, before the call is made, so that a
// test can run another program while the client stands there, then continue it (SIGCONT).
//   MEMBER_CLIENT_STOP_AT_OPEN    the path of an open (open, open64, openat) to stop at, exactly
//   MEMBER_CLIENT_STOP_AT_RENAME  text that the new name of a rename (rename, renameat,
//                                 renameat2) holds
// Each stops once. It also tells in what order files of a folder are opened and closed:
//   MEMBER_CLIENT_LOG_OPENS_UNDER a folder: each open of a path in it, and the close of each
//                                 descriptor such an open gave, is a line ("<pid> open <fd>
//                                 <path>", "<pid> close <fd>") of the file
//   MEMBER_CLIENT_LOG_OPENS_TO    that file, appended to
// Built without sanitizers, so it loads into a sanitized client as well.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int g_stoppedAtOpen;
static int g_stoppedAtRename;

static void stopIfNamed(const char *variable, int *stopped, const char *path, int whole)
{
    if (!path || __atomic_load_n(stopped, __ATOMIC_SEQ_CST))
        return;
    const char *named = getenv(variable);
    if (!named || !*named)
        return;
    if (whole ? strcmp(path, named) != 0 : strstr(path, named) == NULL)
        return;
    if (__atomic_exchange_n(stopped, 1, __ATOMIC_SEQ_CST) == 0)
        raise(SIGSTOP);
}

static mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, int) : 0;
}

typedef int (*OpenCall)(const char *, int, ...);
typedef int (*CloseCall)(int);
typedef int (*OpenAtCall)(int, const char *, int, ...);
typedef int (*RenameCall)(const char *, const char *);
typedef int (*RenameAtCall)(int, const char *, int, const char *);
typedef int (*RenameAt2Call)(int, const char *, int, const char *, unsigned int);

// The call this one stands in front of, looked up once.
static void *next(void **found, const char *name)
{
    void *call = __atomic_load_n(found, __ATOMIC_ACQUIRE);
    if (!call) {
        call = dlsym(RTLD_NEXT, name);
        __atomic_store_n(found, call, __ATOMIC_RELEASE);
    }
    return call;
}
static void *g_open;
static void *g_open64;
static void *g_openat;
static void *g_rename;
static void *g_renameat;
static void *g_renameat2;
static void *g_close;

// The descriptors an open in the logged folder gave, still open.
enum { kLoggedDescriptors = 4096 };
static char g_logged[kLoggedDescriptors];
static int g_log = -1;

// A line of the log, cut to the buffer it was written into (snprintf's count may be more).
static void logLine(const char *line, int length, size_t size)
{
    if (length >= 0 && (size_t)length >= size)
        length = (int)size - 1;
    int log = __atomic_load_n(&g_log, __ATOMIC_ACQUIRE);
    if (log < 0) {
        const char *to = getenv("MEMBER_CLIENT_LOG_OPENS_TO");
        if (!to || !*to)
            return;
        const int opened =
            ((OpenCall)next(&g_open, "open"))(to, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        int none = -1;
        if (opened >= 0 &&
            !__atomic_compare_exchange_n(&g_log, &none, opened, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            ((CloseCall)next(&g_close, "close"))(opened);
        log = __atomic_load_n(&g_log, __ATOMIC_ACQUIRE);
    }
    if (log >= 0 && length > 0)
        (void)!write(log, line, (size_t)length);
}

static int logOpen(const char *path, int fd)
{
    const char *folder = getenv("MEMBER_CLIENT_LOG_OPENS_UNDER");
    const size_t size = folder ? strlen(folder) : 0;
    if (fd < 0 || !path || !size || strncmp(path, folder, size) != 0 ||
        (path[size] != '/' && path[size] != 0))
        return fd;
    char line[4200];
    logLine(line, snprintf(line, sizeof(line), "%d open %d %s\n", (int)getpid(), fd, path), sizeof(line));
    if (fd < kLoggedDescriptors)
        __atomic_store_n(&g_logged[fd], 1, __ATOMIC_RELEASE);
    return fd;
}

int close(int fd)
{
    if (fd >= 0 && fd < kLoggedDescriptors && __atomic_exchange_n(&g_logged[fd], 0, __ATOMIC_ACQ_REL)) {
        char line[64];
        logLine(line, snprintf(line, sizeof(line), "%d close %d\n", (int)getpid(), fd), sizeof(line));
    }
    return ((CloseCall)next(&g_close, "close"))(fd);
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    stopIfNamed("MEMBER_CLIENT_STOP_AT_OPEN", &g_stoppedAtOpen, path, 1);
    return logOpen(path, ((OpenCall)next(&g_open, "open"))(path, flags, mode));
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    stopIfNamed("MEMBER_CLIENT_STOP_AT_OPEN", &g_stoppedAtOpen, path, 1);
    return logOpen(path, ((OpenCall)next(&g_open64, "open64"))(path, flags, mode));
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    stopIfNamed("MEMBER_CLIENT_STOP_AT_OPEN", &g_stoppedAtOpen, path, 1);
    return logOpen(path, ((OpenAtCall)next(&g_openat, "openat"))(folder, path, flags, mode));
}

int rename(const char *from, const char *to)
{
    stopIfNamed("MEMBER_CLIENT_STOP_AT_RENAME", &g_stoppedAtRename, to, 0);
    return ((RenameCall)next(&g_rename, "rename"))(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    stopIfNamed("MEMBER_CLIENT_STOP_AT_RENAME", &g_stoppedAtRename, to, 0);
    return ((RenameAtCall)next(&g_renameat, "renameat"))(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    stopIfNamed("MEMBER_CLIENT_STOP_AT_RENAME", &g_stoppedAtRename, to, 0);
    return ((RenameAt2Call)next(&g_renameat2, "renameat2"))(fromFolder, from, toFolder, to, flags);
}

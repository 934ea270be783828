/*
 * Installs one handler for five fatal signals that writes a plain report into a file chosen in
 * advance. startWithDirectory does everything that could allocate or load code (the path, the
 * header text, the backtrace warm-up, the alternate stack) and keeps the results in file-scope
 * buffers. handleFatalSignal then only reads those buffers and calls open, write, backtrace and
 * raise. While started, a later start rewrites the path and header the handler reads without
 * installing it again. stop puts back the actions saved at install.
 */
#include "CrashReporter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCrash, "client.platform.crash")

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Everything the handler needs is prepared here, before any crash.
char g_path[4096];
char g_header[512];
size_t g_headerLength = 0;
bool g_started = false;
QString g_directory;
QString g_filePath;
// Same index as kSignals: g_previous[i] keeps the action replaced for kSignals[i], which stop
// restores.
struct sigaction g_previous[std::size(kSignals)];
char *g_altStack = nullptr;

// Loops over partial writes and returns at the first write that gives zero or an error, dropping
// the rest of the text.
void writeAll(int fd, const char *text, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= size_t(n);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, std::strlen(text));
}

// Builds the digits from the end of the buffer without allocating. For -42, v becomes 42, the loop
// puts '2' then '4', and the sign goes before them, so "-42" (3 bytes) is written. The most
// negative value is negated in unsigned arithmetic, which gives 19 digits plus the sign and fits
// the 24 bytes.
void writeNumber(int fd, long long value)
{
    char digits[24];
    int i = sizeof(digits);
    const bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        digits[--i] = char('0' + v % 10);
        v /= 10;
    } while (v > 0 && i > 1);
    if (negative)
        digits[--i] = '-';
    writeAll(fd, digits + i, sizeof(digits) - size_t(i));
}

void handleFatalSignal(int signal)
{
    // O_TRUNC leaves only this report in the file, whichever signal wrote it.
    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeAll(fd, g_header, g_headerLength);
        writeText(fd, "signal: ");
        writeNumber(fd, signal);
        writeText(fd, "\ntime: ");
        writeNumber(fd, static_cast<long long>(::time(nullptr)));
        writeText(fd, "\nbacktrace:\n");
        void *frames[64];
        const int count = ::backtrace(frames, int(std::size(frames)));
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The handler was reset on entry: the signal now takes its default course.
    ::raise(signal);
}
} // namespace

bool CrashReporter::startWithDirectory(const QString &directory)
{
    if (!QDir().mkpath(directory)) {
        qCWarning(lcCrash) << "cannot make the crash report folder" << directory;
        return false;
    }
    g_directory = QDir(directory).absolutePath();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    static int starts = 0;
    // The per-process counter keeps the names apart when the reporter is started twice in the same
    // second with the same directory.
    g_filePath = QStringLiteral("%1/crash-%2-%3-%4.log").arg(g_directory, stamp).arg(::getpid()).arg(++starts);
    const QByteArray path = QFile::encodeName(g_filePath);
    // The path and its terminating zero must both fit in g_path, hence the >= test.
    if (size_t(path.size()) >= sizeof(g_path)) {
        qCWarning(lcCrash) << "crash report path too long";
        return false;
    }
    std::memcpy(g_path, path.constData(), size_t(path.size()) + 1);
    const QByteArray header = QStringLiteral("crash report\nprocess: %1\npid: %2\nstarted: %3\n")
                                  .arg(QCoreApplication::applicationName())
                                  .arg(::getpid())
                                  .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
                                  .toUtf8()
                                  .left(sizeof(g_header) - 1);
    std::memcpy(g_header, header.constData(), size_t(header.size()));
    g_headerLength = size_t(header.size());

    // backtrace() loads its unwinder on first use, which must not happen inside the handler.
    void *warmUp[1];
    ::backtrace(warmUp, 1);

    // Made only once, so a later start keeps the same alternate stack.
    if (!g_altStack) {
        // A stack overflow leaves no stack for the handler: give it one of its own.
        const size_t size = std::max<size_t>(SIGSTKSZ, 64 * 1024);
        g_altStack = new char[size];
        stack_t stack{};
        stack.ss_sp = g_altStack;
        stack.ss_size = size;
        ::sigaltstack(&stack, nullptr);
    }
    if (!g_started) {
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction action{};
            action.sa_handler = handleFatalSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND | SA_ONSTACK;
            ::sigaction(kSignals[i], &action, &g_previous[i]);
        }
    }
    g_started = true;
    return true;
}

void CrashReporter::stop()
{
    if (!g_started)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_started = false;
}

bool CrashReporter::isStarted()
{
    return g_started;
}

QString CrashReporter::reportsDirectory()
{
    return g_directory;
}

QString CrashReporter::reportFilePath()
{
    return g_filePath;
}

QStringList CrashReporter::pendingReports()
{
    // Empty before the first successful start. Names begin with a UTC stamp, so name order is
    // oldest first. This run's own file is left out.
    if (g_directory.isEmpty())
        return {};
    QStringList reports;
    const QFileInfoList files = QDir(g_directory).entryInfoList({QStringLiteral("crash-*.log")}, QDir::Files,
                                                               QDir::Name);
    for (const QFileInfo &file : files) {
        if (file.absoluteFilePath() != g_filePath)
            reports.append(file.absoluteFilePath());
    }
    return reports;
}

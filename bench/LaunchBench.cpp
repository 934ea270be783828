// Launch: time from starting the process to the login screen's first paint, the time until
// the process has ended, and the process's peak resident memory, against a bare Qt program of
// the same window size that shows one Chinese label and one line edit (bench_LaunchBareWindow:
// the CJK font loaded and shaped, the floor a member could not get below). The same program
// with an empty window is shown beside.
// Each program says "first-paint" on stdout as that paint begins, with its processor time so far,
// then quits; the first paint is taken from the spawn to that line, the whole process from the
// spawn to its end, the peak from the ended process's resource usage. The processor time is
// shown beside the wall time: other work on the machine stretches the wall time a great deal
// and the processor time little.
// Every program runs with a cache folder of the benchmark's own (XDG_CACHE_HOME), so the
// client's phone font cache is the one its warm-up runs made, whatever the user's holds. The
// client is measured twice: with its cache as the last launch left it, and on the launch right
// after one that found a face damaged and wrote it again (each such run is preceded by one that
// finds bytes of a face changed in place and remakes it; that launch is shown too, untimed by
// the goals).
// Runs alternate between the programs; goals: medians within 1.1 times (first paint, both
// client series), 1.3 times (the whole process) and 1.25 times (peak memory) the CJK floor. A
// second round lets each program run on after its first paint and reads its peak three idle
// seconds later (/proc VmHWM, then the program is ended), against the same floor and goal:
// work deferred past the first paint shows there.
//
//     bench_LaunchBench [runs] [member-client path] [bare program path]
#include "BenchGoal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
constexpr double kTimeGoal = 1.1;
constexpr double kProcessGoal = 1.3;
constexpr double kMemoryGoal = 1.25;
constexpr int kWarmUpRuns = 2;
constexpr int kTimeoutMs = 30000;
constexpr int kSettleMs = 3000;

struct Launch
{
    double firstPaintMs = 0;
    double cpuMs = 0; // the program's processor time at its first paint, by its own account
    double processMs = 0; // from the spawn to the program's end
    double peakMiB = 0;
};

// Starts the program with its stderr discarded and its stdout into out[1] (closing out[0] in
// the child), or discarded when out is null.
bool start(const QString &program, const QStringList &arguments, const int *out, pid_t *pid)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> storage{path};
    for (const QString &a : arguments)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(pid, path.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
}

// One run of the program: time to "first-paint" and the peak resident memory of the whole
// process, or nothing when it did not get there.
std::optional<Launch> launch(const QString &program, const QStringList &arguments)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const bool spawned = start(program, arguments, out, &pid);
    close(out[1]);
    if (!spawned) {
        close(out[0]);
        return std::nullopt;
    }

    QByteArray text;
    std::optional<double> elapsed;
    while (!elapsed && timer.elapsed() < kTimeoutMs) {
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, int(kTimeoutMs - timer.elapsed())) <= 0)
            break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, n);
        const qsizetype line = text.indexOf("first-paint");
        if (line >= 0 && text.indexOf('\n', line) >= 0)
            elapsed = double(timer.nsecsElapsed()) / 1e6;
    }
    if (!elapsed)
        kill(pid, SIGKILL);
    // Drain what is left so the program never blocks on a full pipe while it exits.
    char buffer[256];
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double processMs = double(timer.nsecsElapsed()) / 1e6;
    if (!elapsed)
        return std::nullopt;
    double cpuMs = 0;
    const qsizetype at = text.indexOf("cpu-ms=");
    if (at >= 0)
        cpuMs = text.mid(at + 7, text.indexOf('\n', at) - at - 7).toDouble();
    return Launch{*elapsed, cpuMs, processMs, double(usage.ru_maxrss) / 1024.0};
}

// One run left going after its first paint: the peak resident memory kSettleMs after the
// program's first paint (its median time from the first round), or nothing on failure.
std::optional<double> settledPeak(const QString &program, const QStringList &arguments, double firstPaintMs)
{
    pid_t pid = 0;
    if (!start(program, arguments, nullptr, &pid))
        return std::nullopt;
    usleep(useconds_t((firstPaintMs + kSettleMs) * 1000));
    std::optional<double> peak;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    kill(pid, SIGTERM);
    int exitStatus = 0;
    while (waitpid(pid, &exitStatus, 0) < 0 && errno == EINTR) {
    }
    return peak;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Changes bytes in the middle of a cached face in place, as a damaged disk or a stray write
// would: the next launch finds the face damaged and writes it again.
bool damageFace(const QString &cacheDir, const QString &style)
{
    const QDir dir(cacheDir);
    const QStringList faces = dir.entryList({QStringLiteral("*-%1-*.otf").arg(style)}, QDir::Files);
    QFile face(faces.isEmpty() ? QString() : dir.filePath(faces.constFirst()));
    if (!face.open(QIODevice::ReadWrite) || !face.seek(face.size() / 2))
        return false;
    QByteArray bytes = face.read(4);
    for (char &b : bytes)
        b = char(~b);
    return bytes.size() == 4 && face.seek(face.size() / 2) && face.write(bytes) == 4;
}

struct Series
{
    const char *name;
    QString program;
    QStringList arguments;
    bool afterRewrite = false; // each run follows a launch that remade a damaged face
    std::vector<double> times;
    std::vector<double> cpu;
    std::vector<double> process;
    std::vector<double> peaks;

    void add(const Launch &l)
    {
        times.push_back(l.firstPaintMs);
        cpu.push_back(l.cpuMs);
        process.push_back(l.processMs);
        peaks.push_back(l.peakMiB);
    }
};

void print(const Series &s)
{
    std::printf("%-22s first paint median %7.1f ms (min %7.1f, max %7.1f), processor %6.1f ms, whole process "
                "%7.1f ms   peak memory median %6.1f MiB\n",
                s.name, median(s.times), *std::min_element(s.times.begin(), s.times.end()),
                *std::max_element(s.times.begin(), s.times.end()), median(s.cpu), median(s.process), median(s.peaks));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 15;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString client = args.size() > 2 ? args.at(2) : here.absoluteFilePath(QStringLiteral("../src/member-client"));
    const QString bare = args.size() > 3 ? args.at(3) : here.absoluteFilePath(QStringLiteral("bench_LaunchBareWindow"));
    for (const QString &program : {client, bare}) {
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "not found: %s (build member-client and bench_LaunchBareWindow)\n", qPrintable(program));
            return 1;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The client launches as on a phone that has run it before: its own folders, kept across
    // runs, and a service address where nothing answers (the launch does not wait for it).
    QTemporaryDir home;
    const QString cacheHome = QDir(home.path()).filePath(QStringLiteral("cache"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    const QString fontCache = QDir(cacheHome).filePath(QStringLiteral("phone-font"));
    const QString data = QDir(home.path()).filePath(QStringLiteral("data"));
    const QString keychain = QDir(home.path()).filePath(QStringLiteral("keychain"));
    const QStringList clientArgs{QStringLiteral("--quit-after-first-paint"),
                                 QStringLiteral("--data-dir"), data,
                                 QStringLiteral("--keychain-dir"), keychain,
                                 QStringLiteral("--base-url"), QStringLiteral("http://127.0.0.1:9/"),
                                 QStringLiteral("--push-socket"),
                                 QStringLiteral("launch-bench-") + QUuid::createUuid().toString(QUuid::Id128).left(8)};

    std::vector<Series> series{{"member-client", client, clientArgs, false, {}, {}, {}, {}},
                               {"member-client, rewrite", client, clientArgs, true, {}, {}, {}, {}},
                               {"CJK floor", bare, {}, false, {}, {}, {}, {}},
                               {"empty window", bare, {QStringLiteral("--empty")}, false, {}, {}, {}, {}}};
    Series rewriting{"  the rewriting launch", client, clientArgs, false, {}, {}, {}, {}};
    for (int i = 0; i < kWarmUpRuns + runs; ++i) {
        // Alternate the order too, so neither program always runs right after the other.
        for (size_t k = 0; k < series.size(); ++k) {
            Series &s = series[i % 2 ? series.size() - 1 - k : k];
            if (s.afterRewrite) {
                // The face damaged alternates, so that both faces' rewrites are measured.
                if (!damageFace(fontCache, i % 2 ? QStringLiteral("Bold") : QStringLiteral("Regular"))) {
                    std::fprintf(stderr, "no cached face to damage in %s\n", qPrintable(fontCache));
                    return 1;
                }
                const std::optional<Launch> remade = launch(client, clientArgs);
                if (!remade) {
                    std::fprintf(stderr, "the rewriting launch did not report its first paint\n");
                    return 1;
                }
                if (i >= kWarmUpRuns)
                    rewriting.add(*remade);
            }
            const std::optional<Launch> run = launch(s.program, s.arguments);
            if (!run) {
                std::fprintf(stderr, "%s did not report its first paint\n", s.name);
                return 1;
            }
            if (i >= kWarmUpRuns)
                s.add(*run);
        }
    }

    std::printf("launch to first paint, to the process's end, and peak resident memory, %d runs each (platform %s)\n",
                runs, qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    for (const Series &s : series) {
        print(s);
        if (s.afterRewrite)
            print(rewriting);
    }
    const Series &c = series[0];
    const Series &floor = series[2];
    for (const Series *measured : {&series[0], &series[1]}) {
        const double timeRatio = median(measured->times) / median(floor.times);
        const double processRatio = median(measured->process) / median(floor.process);
        std::printf("%s: first paint: ratio of medians to the CJK floor %.2f (goal within %.2f): %s\n",
                    measured->name, timeRatio, kTimeGoal, BenchGoal::verdict(timeRatio <= kTimeGoal));
        std::printf("%s: whole process: ratio of medians to the CJK floor %.2f (goal within %.2f): %s\n",
                    measured->name, processRatio, kProcessGoal,
                    BenchGoal::verdict(processRatio <= kProcessGoal));
        std::printf("%s: processor time to first paint: ratio of medians to the CJK floor %.2f\n", measured->name,
                    median(measured->cpu) / median(floor.cpu));
    }
    const double memoryRatio = median(c.peaks) / median(floor.peaks);
    std::printf("peak memory: ratio of medians to the CJK floor %.2f (goal within %.2f): %s\n", memoryRatio,
                kMemoryGoal, BenchGoal::verdict(memoryRatio <= kMemoryGoal));
    std::printf("beside the empty window: first paint %.2f, peak memory %.2f\n",
                median(c.times) / median(series[3].times), median(c.peaks) / median(series[3].peaks));

    // The same two programs left on the screen for three seconds after their first paint.
    const int settledRuns = std::max(3, runs / 3);
    std::vector<double> clientSettled;
    std::vector<double> floorSettled;
    QStringList stayingClientArgs = clientArgs;
    stayingClientArgs.removeOne(QStringLiteral("--quit-after-first-paint"));
    for (int i = 0; i < settledRuns; ++i) {
        const std::optional<double> a = settledPeak(client, stayingClientArgs, median(c.times));
        const std::optional<double> b = settledPeak(bare, {QStringLiteral("--stay")}, median(floor.times));
        if (!a || !b) {
            std::fprintf(stderr, "no peak memory read after the launch settled\n");
            return 1;
        }
        clientSettled.push_back(*a);
        floorSettled.push_back(*b);
    }
    const double settledRatio = median(clientSettled) / median(floorSettled);
    std::printf("peak memory %d s after first paint, %d runs each: member-client %.1f MiB, CJK floor %.1f MiB\n",
                kSettleMs / 1000, settledRuns, median(clientSettled), median(floorSettled));
    std::printf("peak memory after the launch settled: ratio of medians to the CJK floor %.2f (goal within %.2f): %s\n",
                settledRatio, kMemoryGoal, BenchGoal::verdict(settledRatio <= kMemoryGoal));
    return 0;
}

// Launch time: from starting the process to the login screen's first paint, against a bare
// Qt program that shows one empty window of the same size (bench_LaunchBareWindow). Both
// say "first-paint" on stdout as that paint begins, then quit; the time is taken from
// QProcess::start to that line.
// Runs alternate between the two programs; the goal is a median within 1.5 times the bare one.
//
//     bench_LaunchBench [runs] [member-client path] [bare program path]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

namespace {
constexpr double kGoal = 1.5;
constexpr int kWarmUpRuns = 2;
constexpr int kTimeoutMs = 30000;

// Milliseconds from start to "first-paint", or nothing when the program did not get there.
std::optional<double> timeToFirstPaint(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(kTimeoutMs))
        return std::nullopt;
    QByteArray out;
    std::optional<double> elapsed;
    while (timer.elapsed() < kTimeoutMs) {
        if (!process.waitForReadyRead(kTimeoutMs - int(timer.elapsed())))
            break;
        out += process.readAllStandardOutput();
        if (out.contains("first-paint\n")) {
            elapsed = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
    }
    return elapsed;
}

struct Stats
{
    double median = 0;
    double mean = 0;
    double min = 0;
    double max = 0;
};

Stats stats(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    Stats s;
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / double(n);
    s.min = values.front();
    s.max = values.back();
    return s;
}

void print(const char *name, const Stats &s)
{
    std::printf("%-14s median %7.1f ms   mean %7.1f ms   min %7.1f ms   max %7.1f ms\n", name, s.median, s.mean,
                s.min, s.max);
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
    const QString data = QDir(home.path()).filePath(QStringLiteral("data"));
    const QString keychain = QDir(home.path()).filePath(QStringLiteral("keychain"));
    const QStringList clientArgs{QStringLiteral("--quit-after-first-paint"),
                                 QStringLiteral("--data-dir"), data,
                                 QStringLiteral("--keychain-dir"), keychain,
                                 QStringLiteral("--base-url"), QStringLiteral("http://127.0.0.1:9/"),
                                 QStringLiteral("--push-socket"),
                                 QStringLiteral("launch-bench-") + QUuid::createUuid().toString(QUuid::Id128).left(8)};

    std::vector<double> clientTimes;
    std::vector<double> bareTimes;
    for (int i = 0; i < kWarmUpRuns + runs; ++i) {
        const std::optional<double> c = timeToFirstPaint(client, clientArgs);
        const std::optional<double> b = timeToFirstPaint(bare, {});
        if (!c || !b) {
            std::fprintf(stderr, "%s did not report its first paint\n", !c ? "member-client" : "the bare program");
            return 1;
        }
        if (i >= kWarmUpRuns) {
            clientTimes.push_back(*c);
            bareTimes.push_back(*b);
        }
    }

    const Stats c = stats(clientTimes);
    const Stats b = stats(bareTimes);
    std::printf("launch to first paint, %d runs each (platform %s)\n", runs,
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    print("member-client", c);
    print("bare window", b);
    const double ratio = c.median / b.median;
    std::printf("ratio of medians %.2f (goal within %.1f): %s\n", ratio, kGoal, ratio <= kGoal ? "met" : "missed");
    return 0;
}

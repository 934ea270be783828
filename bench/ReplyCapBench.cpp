// Reply cap: the process's peak resident memory (/proc VmHWM) around one request whose reply
// is a 50 MB chunked body that never announces its length, served by a child process on
// 127.0.0.1 as fast as the client takes it. The request layer must refuse it ("网络错误")
// once its bytes pass the cap. The peak is read after a small request has warmed the network
// stack up, and again after the large one has failed; goal: within 10 MB of each other.
//
//     bench_ReplyCapBench [megabytes, default 50]
#include "BenchGoal.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "network/KXParameters.h"
#include "network/KXRequest.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr double kGoalMb = 10.0;

class BenchAPI final : public KXRequest
{
public:
    explicit BenchAPI(const QString &path)
        : m_path(path)
    {
    }
    QString requestUrl() const override { return m_path; }
    KXParameters requestParameters() const override
    {
        KXParameters params;
        params.setObjectOrNull(QStringLiteral("20160304"), QStringLiteral("interfaceVersion"));
        return params;
    }

private:
    QString m_path;
};

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool writeChunk(int fd, const std::string &bytes)
{
    char head[32];
    const int length = std::snprintf(head, sizeof head, "%zx\r\n", bytes.size());
    return writeAll(fd, head, size_t(length)) && writeAll(fd, bytes.data(), bytes.size())
        && writeAll(fd, "\r\n", 2);
}

// The child: answers every request on the listening socket; a path containing "Huge" gets
// the chunked body of the given size, any other a small success reply.
[[noreturn]] void serve(int listener, long long hugeBytes)
{
    const std::string opening = "{\"result\":\"success\",\"info\":\"";
    const std::string filler(64 * 1024, 'x');
    for (;;) {
        const int fd = accept(listener, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            _exit(1);
        }
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
        }
        const bool huge = request.find("Huge") != std::string::npos;
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                 "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        bool ok = writeAll(fd, head.data(), head.size()) && writeChunk(fd, opening);
        for (long long sent = 0; ok && huge && sent < hugeBytes; sent += static_cast<long long>(filler.size()))
            ok = writeChunk(fd, filler);
        if (ok)
            ok = writeChunk(fd, "\"}") && writeAll(fd, "0\r\n\r\n", 5);
        close(fd);
    }
}

std::optional<double> peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return std::nullopt;
}

// Sends one request and spins until it has ended; the failure message, or "" on success.
std::optional<QString> run(const QString &path)
{
    std::optional<QString> outcome;
    auto *api = new BenchAPI(path);
    api->startRequestWithCompletionBlockWithSuccess([&](KXBaseRequest *, const QJsonObject &) { outcome = QString(); },
                                                    [&](KXBaseRequest *, const QString &m) { outcome = m; });
    QElapsedTimer timer;
    timer.start();
    while (!outcome && timer.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return outcome;
}
} // namespace

int main(int argc, char **argv)
{
    const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 50;

    // The service is a child made before any thread exists; it keeps nothing of ours.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        std::perror("ReplyCapBench: listen");
        return 1;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("ReplyCapBench: fork");
        return 1;
    }
    if (child == 0)
        serve(listener, megabytes * 1024 * 1024);
    close(listener);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 1;
    {
        QApplication app(argc, argv);
        TestEnvironment env;
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl),
                              QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port)));

        const std::optional<QString> warm = run(QStringLiteral("tSmall.thtml"));
        const std::optional<double> before = peakMb();
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> huge = run(QStringLiteral("tHuge.thtml"));
        const qint64 elapsedMs = timer.elapsed();
        const std::optional<double> after = peakMb();

        if (!warm || !warm->isEmpty() || !huge || !before || !after) {
            std::printf("ReplyCapBench: a request did not end as expected (warm-up %s, large %s)\n",
                        warm ? qPrintable(warm->isEmpty() ? QStringLiteral("success") : *warm) : "no outcome",
                        huge ? qPrintable(huge->isEmpty() ? QStringLiteral("success") : *huge) : "no outcome");
        } else {
            const double rise = *after - *before;
            std::printf(
                "%lld MB chunked reply: %s after %lld ms; peak memory %.1f MiB before, %.1f MiB after "
                "(+%.1f MiB, goal within %.0f)  %s\n",
                megabytes, huge->isEmpty() ? "accepted" : qPrintable(*huge), (long long)elapsedMs, *before,
                *after, rise, kGoalMb, BenchGoal::verdict(rise <= kGoalMb && !huge->isEmpty()));
            status = 0;
        }
    }
    kill(child, SIGTERM);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return status;
}

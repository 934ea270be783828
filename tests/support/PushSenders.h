#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Senders to the push socket on threads of their own, as other processes are: plain Unix
// sockets, so the client's thread being busy never holds them up.
namespace PushSenders {

inline int connectTo(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min(size_t(path.size()), sizeof address.sun_path - 1));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += sent;
    }
    return true;
}

// Waits for a condition while the event loop does not run, as a busy client's thread does
// (the senders go on, on their own threads); false when it has not come within the time.
inline bool waitOutsideTheEventLoop(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace PushSenders

// Each sender connects, waits until writing is allowed, writes one line (by default
// {"sender":N}) and stays connected until released. A first write, if set, goes out as
// soon as it has connected; a last write, if set, when it is released, before it closes;
// the line's end ("\n" by default) can be left off.
class HeldPushSenders final
{
public:
    using Clock = std::chrono::steady_clock;

    explicit HeldPushSenders(const QByteArray &path, std::function<QByteArray(int)> lineOf = line)
        : m_path(path)
        , m_lineOf(std::move(lineOf))
    {
    }
    ~HeldPushSenders()
    {
        allowWrites();
        release();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    HeldPushSenders(const HeldPushSenders &) = delete;
    HeldPushSenders &operator=(const HeldPushSenders &) = delete;

    static QByteArray line(int i) { return "{\"sender\":" + QByteArray::number(i) + "}"; }
    // Sender i writes this many milliseconds after writing is allowed and it has connected
    // (none by default); set before adding senders.
    void setWriteDelay(std::function<int(int)> delayMs) { m_delayMs = std::move(delayMs); }
    // Set before adding senders.
    void setFirstWrite(std::function<QByteArray(int)> bytesOf) { m_firstOf = std::move(bytesOf); }
    // Set before adding senders.
    void setLastWrite(std::function<QByteArray(int)> bytesOf) { m_lastOf = std::move(bytesOf); }
    void setLineEnd(const QByteArray &end) { m_lineEnd = end; }
    void add(int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, n = int(m_threads.size())] { run(n); });
    }
    // When sender i's line had been handed to the socket (the epoch when it has not).
    Clock::time_point writtenAt(int i)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return i >= 0 && size_t(i) < m_writtenAt.size() ? m_writtenAt[size_t(i)] : Clock::time_point();
    }
    int connected() const { return m_connected; }
    int written() const { return m_written; }
    int failed() const { return m_failed; }
    int closed() const { return m_closed; }
    // Last writes that succeeded, and that failed (the client had closed the connection).
    int lastWritten() const { return m_lastWritten; }
    int lastFailed() const { return m_lastFailed; }
    void allowWrites() { open(m_writing); }
    void release() { open(m_released); }

private:
    void open(bool &gate)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            gate = true;
        }
        m_wake.notify_all();
    }
    void waitFor(const bool &gate)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [&gate] { return gate; });
    }
    void run(int i)
    {
        const int fd = PushSenders::connectTo(m_path);
        bool ok = fd >= 0;
        if (ok && m_firstOf)
            ok = PushSenders::sendAll(fd, m_firstOf(i));
        if (ok)
            ++m_connected;
        waitFor(m_writing);
        if (ok && m_delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs(i)));
        if (ok)
            ok = PushSenders::sendAll(fd, m_lineOf(i) + m_lineEnd);
        if (ok) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_writtenAt.size() <= size_t(i))
                m_writtenAt.resize(size_t(i) + 1);
            m_writtenAt[size_t(i)] = Clock::now();
        }
        ++(ok ? m_written : m_failed);
        waitFor(m_released);
        if (ok && m_lastOf)
            ++(PushSenders::sendAll(fd, m_lastOf(i)) ? m_lastWritten : m_lastFailed);
        if (fd >= 0)
            ::close(fd);
        ++m_closed;
    }

    const QByteArray m_path;
    const std::function<QByteArray(int)> m_lineOf;
    std::function<int(int)> m_delayMs;
    std::function<QByteArray(int)> m_firstOf;
    std::function<QByteArray(int)> m_lastOf;
    QByteArray m_lineEnd = "\n";
    std::vector<std::thread> m_threads;
    std::atomic<int> m_connected{0};
    std::atomic<int> m_written{0};
    std::atomic<int> m_failed{0};
    std::atomic<int> m_closed{0};
    std::atomic<int> m_lastWritten{0};
    std::atomic<int> m_lastFailed{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Clock::time_point> m_writtenAt;
    bool m_writing = false;
    bool m_released = false;
};

// One sender writing the same valid line as fast as the socket takes it, until stopped or
// until a write fails (the client stopped taking its bytes). Each write hands the socket
// bytesPerWrite bytes of the stream of lines, wherever they end (by default 16 whole lines).
class PushFlooder final
{
public:
    PushFlooder(const QByteArray &path, const QByteArray &line, qsizetype bytesPerWrite = 0)
        : m_lineBytes(line.size() + 1)
    {
        QByteArray block;
        for (int i = 0; i < kLinesPerWrite; ++i)
            block += line + '\n';
        const qsizetype writeBytes = bytesPerWrite > 0 ? bytesPerWrite : block.size();
        QByteArray ring = block;
        while (ring.size() < writeBytes)
            ring += block;
        m_fd = PushSenders::connectTo(path);
        if (m_fd >= 0)
            m_thread = std::thread([this, ring, writeBytes] {
                const QByteArray twice = ring + ring; // a write from anywhere in the ring is one piece
                qsizetype at = 0;
                while (!m_stopping) {
                    for (qsizetype left = writeBytes; left > 0 && !m_stopping;) {
                        const ssize_t sent = ::send(m_fd, twice.constData() + at, size_t(left), MSG_NOSIGNAL);
                        if (sent <= 0) {
                            m_failed = !m_stopping;
                            return;
                        }
                        m_bytesTaken += sent;
                        at = (at + sent) % ring.size();
                        left -= sent;
                    }
                }
            });
    }
    ~PushFlooder() { stop(); }
    PushFlooder(const PushFlooder &) = delete;
    PushFlooder &operator=(const PushFlooder &) = delete;

    bool isConnected() const { return m_fd >= 0; }
    qint64 bytesTaken() const { return m_bytesTaken; }
    qint64 lineBytes() const { return m_lineBytes; }
    // The lines whose writes succeeded. A line short of its newline alone counts once the
    // flooder has closed (its last line is a whole one to the client), not when the client
    // stopped taking bytes while it was still writing: the rest of that write failed.
    qint64 linesTaken() const { return (m_bytesTaken + (m_failed ? 0 : 1)) / m_lineBytes; }
    // A write failed before the flooder was stopped.
    bool failed() const { return m_failed; }
    void stop()
    {
        if (m_fd < 0)
            return;
        m_stopping = true;
        ::shutdown(m_fd, SHUT_RDWR); // wakes a send waiting for room
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
        m_fd = -1;
    }

private:
    static constexpr int kLinesPerWrite = 16;
    const qint64 m_lineBytes;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_failed{false};
    std::atomic<qint64> m_bytesTaken{0};
};

// The longest gap between two ticks of a precise main-thread timer while it runs: how late
// the event loop answers anything (a tab click) while payloads come in.
class TickGaps final
{
public:
    explicit TickGaps(int tickMs = 20)
        : m_tickMs(tickMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start(m_tickMs);
    }
    // A pause made on purpose (the senders writing) is not counted.
    void skipPause() { m_last = m_clock.nsecsElapsed(); }
    // The longest gap, in milliseconds.
    double stop()
    {
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    int m_tickMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

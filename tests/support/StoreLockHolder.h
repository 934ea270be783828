#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

// Another program holding a SQLite store's lock: a fork()ed child that runs SQL through the
// SQLite C API on a connection of its own and leaves the transaction open until it is told to
// end it (or until this process goes). Make it before this process opens any SQLite file
// (before main, or first thing in it): a child forked later would inherit SQLite's record of
// the locks this process holds and take none of its own.
class StoreLockHolder final
{
public:
    StoreLockHolder()
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0)
            return;
        if (::pipe(fromChild) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            // Nothing of this process's is kept open (a pipe that another waits to see closed).
            closeAllBut(toChild[0], fromChild[1]);
            serve(toChild[0], fromChild[1]);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_to = toChild[1];
        m_from = fromChild[0];
        if (m_child < 0) {
            ::close(m_to);
            ::close(m_from);
            m_to = m_from = -1;
        }
    }
    ~StoreLockHolder()
    {
        if (m_child <= 0)
            return;
        ::close(m_to); // the child ends its transaction and goes
        ::close(m_from);
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }
    StoreLockHolder(const StoreLockHolder &) = delete;
    StoreLockHolder &operator=(const StoreLockHolder &) = delete;

    // Opens `path` (made if missing) and runs `sql` there, a transaction left open by it
    // holding its lock; true once that is done.
    bool hold(const QString &path, const QByteArray &sql)
    {
        return ask("hold " + QFile::encodeName(path) + '\n' + sql + '\n');
    }
    // Commits and closes; true once the lock is gone.
    bool release() { return ask("release\n"); }
    // Ends the child at once, as a crash would: its transaction stays as it was on disk.
    void kill()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        ::close(m_to);
        ::close(m_from);
        m_child = -1;
    }

private:
    bool ask(const QByteArray &command)
    {
        if (m_child <= 0 || ::write(m_to, command.constData(), size_t(command.size())) != command.size())
            return false;
        pollfd ready{m_from, POLLIN, 0};
        char answer = 0;
        return ::poll(&ready, 1, 30000) == 1 && ::read(m_from, &answer, 1) == 1 && answer == '+';
    }

    // Closes every descriptor but two, a range at a time (a descriptor limit may be large).
    static void closeAllBut(int one, int other)
    {
        const unsigned low = unsigned(std::min(one, other));
        const unsigned high = unsigned(std::max(one, other));
        const auto closeRange = [](unsigned first, unsigned last) {
            if (first > last || ::close_range(first, last, 0) == 0)
                return;
            for (unsigned fd = first, end = std::min(last, unsigned(::sysconf(_SC_OPEN_MAX))); fd <= end; ++fd)
                ::close(int(fd));
        };
        if (low > 0)
            closeRange(0, low - 1);
        if (high > low + 1)
            closeRange(low + 1, high - 1);
        closeRange(high + 1, ~0U);
    }

    static QByteArray readLine(int fd)
    {
        QByteArray line;
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        return c == '\n' ? line : QByteArray();
    }

    // Answers '+' or '-' to each command; ends when its input does.
    [[noreturn]] static void serve(int in, int out)
    {
        sqlite3 *db = nullptr;
        for (QByteArray line = readLine(in); !line.isEmpty(); line = readLine(in)) {
            bool done = false;
            if (line.startsWith("hold ")) {
                const QByteArray sql = readLine(in);
                done = sqlite3_open_v2(line.mid(5).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       nullptr) == SQLITE_OK &&
                       sqlite3_busy_timeout(db, 10000) == SQLITE_OK &&
                       sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
            } else if (line == "release") {
                done = db && (sqlite3_get_autocommit(db) ||
                              sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK);
                done = sqlite3_close(db) == SQLITE_OK && done;
                db = nullptr;
            }
            const char answer = done ? '+' : '-';
            if (::write(out, &answer, 1) != 1)
                break;
        }
        ::_exit(0);
    }

    pid_t m_child = -1;
    int m_to = -1;
    int m_from = -1;
};

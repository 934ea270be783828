#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef MEMBER_CLIENT_BINARY
#error "MEMBER_CLIENT_BINARY names the client program these tests start"
#endif

// The client program itself, started as a member starts it: its own data and keychain folders
// (given on the command line), a push socket of its own, a service address where nothing
// answers, and optionally a file-size limit, another cache folder and more of the environment.
// Its log is read as it comes.
class ClientRun final
{
public:
    struct Options
    {
        QString dataDir;
        QString keychainDir;
        QString cacheHome;                       // empty: the suite's own
        rlim_t fileSizeLimit = RLIM_INFINITY;   // ulimit -f, in bytes
        QStringList arguments;
        QHash<QString, QString> environment;    // set beside the suite's own
    };

    // dataDirName: the data folder by its bytes, in place of options.dataDir: QProcess passes its
    // arguments as text, which a name that is not UTF-8 would reach the client as U+FFFD.
    explicit ClientRun(const Options &options, const QByteArray &dataDirName = QByteArray())
        : m_socketName(QStringLiteral("member-client-run-") + QUuid::createUuid().toString(QUuid::Id128).left(12))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!options.cacheHome.isEmpty())
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), options.cacheHome);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.*=false"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
        for (auto variable = options.environment.cbegin(); variable != options.environment.cend(); ++variable)
            environment.insert(variable.key(), variable.value());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Where the client's push socket goes: its temporary folder, as QDir::tempPath() names it.
        QString temporary = environment.value(QStringLiteral("TMPDIR"));
        if (temporary.isEmpty())
            temporary = QStringLiteral("/tmp");
        m_socketPath = QFile::encodeName(QDir(QDir::cleanPath(temporary)).canonicalPath() + QLatin1Char('/') + m_socketName);
        const QStringList arguments = QStringList{QStringLiteral("--data-dir"), options.dataDir,
                                                  QStringLiteral("--keychain-dir"), options.keychainDir,
                                                  QStringLiteral("--push-socket"), m_socketName,
                                                  QStringLiteral("--base-url"), QStringLiteral("http://127.0.0.1:1/")}
                                      + options.arguments;
        // Given by bytes, the data folder is passed by the child itself: it starts the client.
        auto byBytes = std::make_shared<ExecByBytes>();
        if (!dataDirName.isEmpty()) {
            byBytes->arguments.push_back(QByteArrayLiteral(MEMBER_CLIENT_BINARY));
            for (const QString &argument : arguments)
                byBytes->arguments.push_back(QFile::encodeName(argument));
            byBytes->arguments[2] = dataDirName;
            for (const QString &variable : environment.toStringList())
                byBytes->environment.push_back(QFile::encodeName(variable));
            for (QByteArray &argument : byBytes->arguments)
                byBytes->argv.push_back(argument.data());
            for (QByteArray &variable : byBytes->environment)
                byBytes->envp.push_back(variable.data());
            byBytes->argv.push_back(nullptr);
            byBytes->envp.push_back(nullptr);
        }
        const rlim_t limit = options.fileSizeLimit;
        m_process.setChildProcessModifier([limit, byBytes] {
            // A user's usual mask, and the limit, as a shell's ulimit -f sets it.
            ::umask(022);
            const struct rlimit fileSize = {limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
            if (!byBytes->argv.empty())
                ::execve(byBytes->argv.front(), byBytes->argv.data(), byBytes->envp.data());
        });
        m_process.start(QStringLiteral(MEMBER_CLIENT_BINARY), arguments);
        m_pid = m_process.processId();
    }
    ~ClientRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill(); // SIGKILL ends a stopped process too
            static_cast<void>(m_process.waitForFinished(10000));
        }
        // A client that did not quit (killed, crashed) leaves its push socket behind.
        struct stat status;
        if (m_process.state() == QProcess::NotRunning && ::lstat(m_socketPath.constData(), &status) == 0
            && S_ISSOCK(status.st_mode))
            ::unlink(m_socketPath.constData());
    }
    ClientRun(const ClientRun &) = delete;
    ClientRun &operator=(const ClientRun &) = delete;

    // Its process id, also once it has ended.
    qint64 pid() const { return m_pid; }

    // Waits until a log line matches, or the program has ended.
    bool waitForLine(const QRegularExpression &line, int timeoutMs = 120000)
    {
        return waitForLines(line, 1, timeoutMs);
    }
    // Waits until so many log lines match, or the program has ended.
    bool waitForLines(const QRegularExpression &line, qsizetype count, int timeoutMs = 120000)
    {
        const bool ended = QTest::qWaitFor(
            [&] { return linesMatching(line).size() >= count || m_process.state() == QProcess::NotRunning; },
            timeoutMs);
        return ended && linesMatching(line).size() >= count;
    }

    // Waits until the program stands stopped (by a signal), or has ended.
    bool waitForStop(int timeoutMs = 120000)
    {
        static_cast<void>(
            QTest::qWaitFor([&] { return isStopped() || m_process.state() == QProcess::NotRunning; }, timeoutMs));
        return isStopped();
    }
    bool isStopped() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (m_process.state() != QProcess::Running || !stat.open(QIODevice::ReadOnly))
            return false;
        // "pid (name) state ...": the name may hold blanks and brackets, the state follows the last ')'.
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        return end >= 0 && line.mid(end + 2, 1) == "T";
    }
    bool resume() { return m_process.state() == QProcess::Running && ::kill(pid_t(pid()), SIGCONT) == 0; }

    bool sendPushLines(const QByteArray &lines)
    {
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        if (!socket.waitForConnected(10000) || socket.write(lines) != lines.size())
            return false;
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(10000))
                return false;
        }
        socket.disconnectFromServer();
        return true;
    }

    // SIGTERM, as a member's `kill` sends it; true once the program has quit with status 0.
    bool quit()
    {
        if (m_process.state() != QProcess::Running || ::kill(pid_t(m_process.processId()), SIGTERM) != 0)
            return false;
        return waitForEnd();
    }
    // True once the program has ended by itself with status 0 (or the one given).
    bool waitForEnd(int status = 0)
    {
        static_cast<void>(m_process.waitForFinished(120000));
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == status;
    }

    QStringList lines()
    {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList linesMatching(const QRegularExpression &line) { return lines().filter(line); }
    // How it ended, for a failure's message.
    QByteArray report()
    {
        // After a crash the exit code is the signal's number.
        const QString end = m_process.state() != QProcess::NotRunning ? QStringLiteral("still running")
                            : m_process.exitStatus() == QProcess::CrashExit
                                ? QStringLiteral("killed by signal %1").arg(m_process.exitCode())
                                : QStringLiteral("exited with %1").arg(m_process.exitCode());
        return (end + QStringLiteral("; its log:\n") + lines().join(QLatin1Char('\n'))).toUtf8();
    }

private:
    struct ExecByBytes
    {
        std::vector<QByteArray> arguments;
        std::vector<QByteArray> environment;
        std::vector<char *> argv;
        std::vector<char *> envp;
    };

    QProcess m_process;
    qint64 m_pid = 0;
    QString m_socketName;
    QByteArray m_socketPath;
    QByteArray m_output;
};

#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/PhoneFont.h"
#include "platform/Screen.h"
#include "store/MessageModel.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#ifndef MEMBER_CLIENT_BINARY
#error "MEMBER_CLIENT_BINARY names the client program these tests start"
#endif

namespace {

// The client program itself, started as a member starts it: its own data and keychain folders
// (given on the command line), a push socket of its own, a service address where nothing
// answers, and optionally a file-size limit and another cache folder. Its log is read as it comes.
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
    };

    explicit ClientRun(const Options &options)
        : m_socketName(QStringLiteral("member-client-run-") + QUuid::createUuid().toString(QUuid::Id128).left(12))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!options.cacheHome.isEmpty())
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), options.cacheHome);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.*=false"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        const rlim_t limit = options.fileSizeLimit;
        m_process.setChildProcessModifier([limit] {
            // A user's usual mask, and the limit, as a shell's ulimit -f sets it.
            ::umask(022);
            const struct rlimit fileSize = {limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        });
        m_process.start(QStringLiteral(MEMBER_CLIENT_BINARY),
                        QStringList{QStringLiteral("--data-dir"), options.dataDir, QStringLiteral("--keychain-dir"),
                                    options.keychainDir, QStringLiteral("--push-socket"), m_socketName,
                                    QStringLiteral("--base-url"), QStringLiteral("http://127.0.0.1:1/")}
                            + options.arguments);
    }
    ~ClientRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            static_cast<void>(m_process.waitForFinished(10000));
        }
    }
    ClientRun(const ClientRun &) = delete;
    ClientRun &operator=(const ClientRun &) = delete;

    // Waits until a log line matches, or the program has ended.
    bool waitForLine(const QRegularExpression &line, int timeoutMs = 120000)
    {
        const bool ended = QTest::qWaitFor(
            [&] { return !linesMatching(line).isEmpty() || m_process.state() == QProcess::NotRunning; }, timeoutMs);
        return ended && !linesMatching(line).isEmpty();
    }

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
    // True once the program has ended by itself with status 0.
    bool waitForEnd()
    {
        static_cast<void>(m_process.waitForFinished(120000));
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == 0;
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
    QProcess m_process;
    QString m_socketName;
    QByteArray m_output;
};

// The client started where no display can be had: none named, and the X11 platform asked for,
// which then cannot start (the platform plugin aborts the program). It is given 2 minutes to end.
struct EndedRun
{
    bool ended = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    QByteArray report() const
    {
        const QString end = !ended ? QStringLiteral("still running")
                            : exitStatus == QProcess::CrashExit ? QStringLiteral("killed by signal %1").arg(exitCode)
                                                                : QStringLiteral("exited with %1").arg(exitCode);
        return (end + QStringLiteral("; stdout:\n") + QString::fromUtf8(output) + QStringLiteral("stderr:\n")
                + QString::fromUtf8(errors))
            .toUtf8();
    }
};

EndedRun runWithoutDisplay(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MEMBER_CLIENT_BINARY), arguments);
    EndedRun run;
    run.ended = process.waitForFinished(120000);
    if (!run.ended)
        process.kill();
    run.exitStatus = process.exitStatus();
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

int folderModeOf(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

class ClientProcessTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aFileSizeLimitFailsWritesNotTheClient_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("1 MiB: the phone font's faces do not fit, the store does") << qint64(1024 * 1024);
        QTest::newRow("nothing fits") << qint64(0);
    }
    // Under a file-size limit (ulimit -f) a write past it fails as one on a full disk does,
    // and each store goes on as it does there: the client listens, takes a push, stores it
    // where the store fits, quits when asked, and says in one line per face that the phone
    // font's cache (some 16 MB a face, made anew in an empty cache folder) cannot be written.
    void aFileSizeLimitFailsWritesNotTheClient()
    {
        QFETCH(qint64, limit);
        TestEnvironment env;
        const QString cacheHome = env.root() + QStringLiteral("/cache");
        QVERIFY(QDir().mkpath(cacheHome));
        ClientRun client({env.dataDir(), env.keychainDir(), cacheHome, rlim_t(limit), {}});
        QVERIFY2(client.waitForLine(QRegularExpression(QStringLiteral("^client\\.platform\\.push: push payloads on "))),
                 client.report().constData());

        QVERIFY(client.sendPushLines(R"({"theAssociatedType":8,"theAssociatedId":"5","body":{"sourceMemberId":"M1"}})"
                                     "\nnot json\n"));
        QVERIFY2(client.waitForLine(QRegularExpression(QStringLiteral("^client\\.shell: push payload dropped: not JSON$"))),
                 client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());

        const QRegularExpression face(QStringLiteral(
            "^client\\.platform\\.font: the face .+ cannot be written \\((.+)\\); this launch draws it from memory$"));
        const QStringList faceLines = client.linesMatching(face);
        // Faces are made only from the installed CJK family, as this program's own screen shows.
        Screen::mainScreen();
        const bool facesMade = PhoneFont::family() == QLatin1String(PhoneFont::kFamily);
        QVERIFY2(!facesMade || !faceLines.isEmpty(), client.report().constData());
        for (const QString &line : faceLines)
            QCOMPARE(face.match(line).captured(1), QStringLiteral("File too large"));
        if (limit > 0) {
            const QList<MessageModel> rows = TakeOverOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(
                QStringLiteral("M1"));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().theChildOrderId(), QStringLiteral("5"));
        }
    }

    void foldersGivenToTheClientKeepTheirModes_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("given folders of 0775 and 1777") << true;
        QTest::newRow("missing, below a missing folder") << false;
    }
    // The folders named by --data-dir and --keychain-dir keep the mode they had (one may be
    // shared: a group's folder, or /tmp); those the client makes, with any missing folder above
    // them, are 0700, and its files 0600, whatever the mask the client was started with.
    void foldersGivenToTheClientKeepTheirModes()
    {
        QFETCH(bool, given);
        TestEnvironment env;
        const QString above = env.root() + QStringLiteral("/run");
        const QString data = above + QStringLiteral("/data");
        const QString keychain = above + QStringLiteral("/keychain");
        if (given) {
            QVERIFY(QDir().mkpath(data) && QDir().mkpath(keychain));
            QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0775), 0);
            QCOMPARE(::chmod(QFile::encodeName(keychain).constData(), 01777), 0);
        }
        ClientRun client({data, keychain, QString(), RLIM_INFINITY, {QStringLiteral("--quit-after-first-paint")}});
        QVERIFY2(client.waitForEnd(), client.report().constData());

        QCOMPARE(folderModeOf(data), given ? 0775 : 0700);
        QCOMPARE(folderModeOf(keychain), given ? 01777 : 0700);
        if (!given)
            QCOMPARE(folderModeOf(above), 0700);
        QCOMPARE(folderModeOf(data + QStringLiteral("/Caches")), 0700);
        QCOMPARE(folderModeOf(data + QStringLiteral("/UserDefaults.ini")), 0600);
    }

    void helpNeedsNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("qtOptionsListed");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << false;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << false;
        QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << true;
        QTest::newRow("after Qt's own options and a folder")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--reverse"),
                           QStringLiteral("-qwindowgeometry"), QStringLiteral("100x100"),
                           QStringLiteral("--data-dir"), QStringLiteral("/nonexistent"), QStringLiteral("--help")}
            << false;
    }
    // Without any display the usage is printed and the program ends with 0: the command line
    // is read before anything needs one. --help-all lists Qt's options after the program's own.
    void helpNeedsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, qtOptionsListed);
        const EndedRun run = runWithoutDisplay(arguments);
        QVERIFY2(run.ended && run.exitStatus == QProcess::NormalExit && run.exitCode == 0, run.report().constData());
        QVERIFY2(run.errors.isEmpty(), run.report().constData());

        const QStringList lines = QString::fromLocal8Bit(run.output).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("Usage: " MEMBER_CLIENT_BINARY " [options]"));
        const auto listed = [&lines](const QString &option) {
            return !lines.filter(QRegularExpression(QStringLiteral("^  ") + QRegularExpression::escape(option)
                                                    + QStringLiteral("  ")))
                        .isEmpty();
        };
        for (const char *option : {"-h, --help", "--help-all", "--base-url <url>", "--data-dir <dir>",
                                   "--keychain-dir <dir>", "--push-socket <name>", "--quit-after-first-paint"})
            QVERIFY2(listed(QLatin1String(option)), run.report().constData());
        QCOMPARE(listed(QStringLiteral("--platform <platformName[:options]>")), qtOptionsListed);
        QCOMPARE(listed(QStringLiteral("--reverse")), qtOptionsListed);
    }

    void aWrongOptionNeedsNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown") << QStringList{QStringLiteral("--bogus")} << QStringLiteral("Unknown option 'bogus'.");
        QTest::newRow("no --version") << QStringList{QStringLiteral("--version")}
                                      << QStringLiteral("Unknown option 'version'.");
        QTest::newRow("a folder missing") << QStringList{QStringLiteral("--data-dir")}
                                          << QStringLiteral("Missing value after '--data-dir'.");
        QTest::newRow("beside --help") << QStringList{QStringLiteral("--help"), QStringLiteral("-x")}
                                       << QStringLiteral("Unknown option 'x'.");
    }
    // Without any display a wrong command line is named on stderr and the program ends with 1.
    void aWrongOptionNeedsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const EndedRun run = runWithoutDisplay(arguments);
        QVERIFY2(run.ended && run.exitStatus == QProcess::NormalExit && run.exitCode == 1, run.report().constData());
        QVERIFY2(run.output.isEmpty(), run.report().constData());
        QCOMPARE(QString::fromLocal8Bit(run.errors), QStringLiteral("member-client: ") + error + QLatin1Char('\n'));
    }
};

REGISTER_TEST(ClientProcessTest);
#include "ClientProcessTest.moc"

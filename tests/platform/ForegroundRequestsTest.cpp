#include "LogLines.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/DataFolderLock.h"
#include "platform/ForegroundRequests.h"
#include "platform/Screen.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

#include <grp.h>
#include <linux/securebits.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr char kLaunchCategory[] = "client.platform.launch";
constexpr uid_t kOtherUser = 65534; // nobody

// The holder's lines that say it came (or tried to come) to the front for a second launch.
QStringList cameForward(const LogLines &log)
{
    return log.linesOf(kLaunchCategory)
        .filter(QRegularExpression(QStringLiteral("^(brought to the front|a second launch asked for the front:)")));
}

// The holder has taken every connection it was sent and is done with each.
bool holderIsDone(const QLocalServer &server, const QSignalSpy &connections, int sent)
{
    return connections.size() >= sent && server.findChildren<QLocalSocket *>().isEmpty();
}

enum class RuntimeFolder {
    Unset,
    Relative,         // names this user's folder of mode 0700, relative to the working folder
    AnotherUsers,     // mode 0700
    Mode0755,
    Mode0701,
    AFile,            // this user's, mode 0700
    TooDeep,          // this user's, mode 0700, with no room below it for the socket's name
    ThisUsersPrivate, // mode 0700
};

enum OtherUserOutcome : int {
    Unanswered = 10, // the holder closed the connection without a byte
    Answered,
    CannotSwitch,
    CannotConnect,
    Stalled,
};
} // namespace

Q_DECLARE_METATYPE(RuntimeFolder)

// A holder of a data folder comes to the front for a second launch of this user's that still
// waits for its answer, and for nothing else.
class ForegroundRequestsTest final : public QObject
{
    Q_OBJECT

    // The holders' sockets go into a runtime folder of the test's own.
    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
    bool m_hadRuntime = false;

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void cleanupTestCase()
    {
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // Second launches ask while the holder's event loop does not run (as when it is stopped) and
    // give up; when it runs again their requests are there to read, from askers that have gone.
    // The holder stays where it is: its window not shown, no line that it came.
    void aHolderStoppedWhileASecondLaunchGivesUpDoesNotComeForward()
    {
        TestEnvironment env;
        Screen *screen = Screen::mainScreen();
        screen->hide();
        const DataFolderLock held(env.dataDir());
        QCOMPARE(held.state(), DataFolderLock::State::Held);
        const ForegroundRequests holder(held);
        QVERIFY(holder.isListening());
        const auto *server = holder.findChild<QLocalServer *>();
        QVERIFY(server);
        QSignalSpy connections(server, &QLocalServer::newConnection);
        const LogLines log;

        const DataFolderLock second(env.dataDir());
        QCOMPARE(second.state(), DataFolderLock::State::InUse);
        constexpr int kLaunches = 3;
        for (int i = 0; i < kLaunches; ++i) {
            const ForegroundRequests::Answer answer = ForegroundRequests::askHolder(second, 50);
            QVERIFY(!answer.front);
            QVERIFY2(answer.said.contains(QLatin1String("no answer within 50 ms")), qPrintable(answer.said));
        }

        QVERIFY(QTest::qWaitFor([&] { return holderIsDone(*server, connections, kLaunches); }, 20000));
        QCOMPARE(cameForward(log), QStringList());
        QVERIFY(!screen->isVisible());
    }

    // A process of another user that reaches the holder's socket (its file's mode, this user's
    // alone, is passed here by capabilities kept through the change of user) and asks for the
    // front is closed on without an answer, and the holder stays where it is.
    void anotherUsersRequestIsNotAnswered()
    {
        if (::geteuid() != 0)
            QSKIP("only root can connect as another user");
        TestEnvironment env;
        Screen *screen = Screen::mainScreen();
        screen->hide();
        const DataFolderLock held(env.dataDir());
        QCOMPARE(held.state(), DataFolderLock::State::Held);
        const ForegroundRequests holder(held);
        QVERIFY(holder.isListening());
        const QByteArray path =
            QFile::encodeName(ForegroundRequests::socketPath(held.fileDevice(), held.fileInode()));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const LogLines log;

        const pid_t child = ::fork();
        if (child == 0) {
            // Only async-signal-safe calls from here: the parent has threads.
            if (::prctl(PR_SET_SECUREBITS, SECBIT_NO_SETUID_FIXUP) != 0 || ::setgroups(0, nullptr) != 0
                || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0
                || ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
                ::_exit(CannotSwitch);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
                ::_exit(CannotConnect);
            static_cast<void>(::write(fd, "front\n", 6));
            pollfd answer{fd, POLLIN, 0};
            if (::poll(&answer, 1, 20000) <= 0)
                ::_exit(Stalled);
            char byte;
            ::_exit(::read(fd, &byte, 1) > 0 ? Answered : Unanswered);
        }
        QVERIFY(child > 0);
        int status = 0;
        const auto reap = qScopeGuard([&] {
            if (::waitpid(child, &status, WNOHANG) == 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
            }
        });
        // The holder's event loop runs while the other user waits for its answer.
        QVERIFY(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 30000));
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == CannotSwitch)
            QSKIP("this process cannot become another user and keep its capabilities (no CAP_SETPCAP)");
        QCOMPARE(WEXITSTATUS(status), int(Unanswered));
        QCOMPARE(cameForward(log), QStringList());
        QVERIFY(!screen->isVisible());
    }

    void theRuntimeFolderIsUsedOnlyWhereItIsThisUsersAlone_data()
    {
        QTest::addColumn<RuntimeFolder>("runtime");
        QTest::addColumn<bool>("used");
        QTest::newRow("unset") << RuntimeFolder::Unset << false;
        QTest::newRow("a relative path") << RuntimeFolder::Relative << false;
        QTest::newRow("another user's folder") << RuntimeFolder::AnotherUsers << false;
        QTest::newRow("mode 0755") << RuntimeFolder::Mode0755 << false;
        QTest::newRow("mode 0701") << RuntimeFolder::Mode0701 << false;
        QTest::newRow("a file") << RuntimeFolder::AFile << false;
        QTest::newRow("too deep for the socket's name") << RuntimeFolder::TooDeep << false;
        QTest::newRow("this user's folder of mode 0700") << RuntimeFolder::ThisUsersPrivate << true;
    }
    // The socket for a second launch lies in $XDG_RUNTIME_DIR only where that names this user's
    // own folder of mode 0700 with room for the name; else in the temporary folder.
    void theRuntimeFolderIsUsedOnlyWhereItIsThisUsersAlone()
    {
        QFETCH(RuntimeFolder, runtime);
        QFETCH(bool, used);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        QString folder = base.path() + QStringLiteral("/run");
        if (runtime == RuntimeFolder::TooDeep)
            folder += QLatin1Char('/') + QString(110, QLatin1Char('d'));
        const QByteArray bytes = QFile::encodeName(folder);
        if (runtime == RuntimeFolder::AFile) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(folder));
        }
        const mode_t mode = runtime == RuntimeFolder::Mode0755   ? 0755
                            : runtime == RuntimeFolder::Mode0701 ? 0701
                                                                 : 0700;
        QCOMPARE(::chmod(bytes.constData(), mode), 0);
        if (runtime == RuntimeFolder::AnotherUsers) {
            if (::geteuid() != 0)
                QSKIP("only root can make a folder of another user's");
            QCOMPARE(::chown(bytes.constData(), kOtherUser, kOtherUser), 0);
        }

        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&old] { qputenv("XDG_RUNTIME_DIR", old); });
        if (runtime == RuntimeFolder::Unset)
            qunsetenv("XDG_RUNTIME_DIR");
        else if (runtime == RuntimeFolder::Relative)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::current().relativeFilePath(folder)));
        else
            qputenv("XDG_RUNTIME_DIR", bytes);

        const QString name = QStringLiteral("client-front-%1-12-34").arg(::geteuid());
        const QString expected = (used ? folder : QDir::cleanPath(QDir::tempPath())) + QLatin1Char('/') + name;
        QCOMPARE(ForegroundRequests::socketPath(0x12, 0x34), expected);
    }
};

REGISTER_TEST(ForegroundRequestsTest);
#include "ForegroundRequestsTest.moc"

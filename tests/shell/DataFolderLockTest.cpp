#include "ClientRun.h"
#include "ScreenTestHelpers.h"
#include "ShellFixture.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "home/HomeController.h"
#include "login/LoginController.h"
#include "login/LoginInputView.h"
#include "login/LoginView.h"
#include "login/PillButton.h"
#include "platform/AlreadyRunningNotice.h"
#include "platform/Application.h"
#include "platform/CrashReporter.h"
#include "platform/DataFolderLock.h"
#include "platform/ForegroundRequests.h"
#include "platform/NavigationController.h"
#include "platform/Paths.h"
#include "platform/SoundPlayer.h"
#include "platform/UserDefaults.h"
#include "shell/BaseTabBarController.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <utility>

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef STOP_AT_CALL_LIBRARY
#error "STOP_AT_CALL_LIBRARY names the library that stops the client at a chosen call"
#endif

namespace {
const QString kStoreFileName = QStringLiteral("RemotePushMessageV13.db");
const QRegularExpression kPushListening(QStringLiteral("^client\\.platform\\.push: push payloads on "));
const QRegularExpression kNotJsonDropped(QStringLiteral("^client\\.shell: push payload dropped: not JSON$"));
const QRegularExpression kDataFolderLine(QStringLiteral("^client\\.platform\\.datafolder: "));
const QRegularExpression kBroughtForward(
    QStringLiteral("^client\\.platform\\.launch: brought to the front for a second launch$"));
const QRegularExpression kFirstPaint(QStringLiteral("^first-paint "));
// A second launch that shows its notice ends as the notice first paints, not after its time.
const QHash<QString, QString> kEndAtNotice{{QStringLiteral("MEMBER_CLIENT_QUIT_AFTER_FIRST_PAINT"), QStringLiteral("1")}};

QString storePathIn(const QString &dataDir)
{
    return dataDir + QStringLiteral("/Documents/") + kStoreFileName;
}

// What a folder holds, to tell whether anything in it changed: every entry's name, kind and
// mode, inode and size, and the bytes of every file.
QStringList folderState(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            entries << path + QStringLiteral(" gone");
            continue;
        }
        QString entry = QStringLiteral("%1 mode %2 inode %3 size %4")
                            .arg(path.mid(folder.size()))
                            .arg(status.st_mode, 0, 8)
                            .arg(status.st_ino)
                            .arg(status.st_size);
        QFile file(path);
        if (S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
            entry += QStringLiteral(" sha256 ")
                     + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        entries << entry;
    }
    entries.sort();
    return entries;
}

enum class EarlierJournal {
    Wal,      // as the client keeps it: its log is opened with the store's first read
    Rollback, // as another program may have left it: the client opens a log only once it checked it
};

// A store left by an earlier run: `rows` take-over notifications of member M1 ("earlier-1"…),
// closed as a run closes it (a log moved into it).
bool makeEarlierStore(const QString &dataDir, int rows, EarlierJournal journal = EarlierJournal::Wal)
{
    if (!QDir().mkpath(dataDir + QStringLiteral("/Documents")))
        return false;
    sqlite3 *db = nullptr;
    bool made = sqlite3_open(QFile::encodeName(storePathIn(dataDir)).constData(), &db) == SQLITE_OK
                && sqlite3_exec(db, journal == EarlierJournal::Wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE",
                                nullptr, nullptr, nullptr)
                       == SQLITE_OK
                && sqlite3_exec(db, TakeOverOrderDBHelper::statements().create, nullptr, nullptr, nullptr) == SQLITE_OK
                && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *insert = nullptr;
    made = made && sqlite3_prepare_v2(db, TakeOverOrderDBHelper::statements().insert, -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 1; made && i <= rows; ++i) {
        const QByteArray id = "earlier-" + QByteArray::number(i);
        made = sqlite3_bind_text(insert, 1, "M1", -1, SQLITE_STATIC) == SQLITE_OK
               && sqlite3_bind_int(insert, 2, 8) == SQLITE_OK
               && sqlite3_bind_text(insert, 3, id.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK
               && sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    made = made && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return sqlite3_close(db) == SQLITE_OK && made;
}

// Overwrites the store's last page, a leaf of its rows, with other bytes: its check then fails.
bool damageLastPage(const QString &path)
{
    QFile file(path);
    constexpr qint64 kPage = 4096;
    if (!file.open(QIODevice::ReadWrite) || file.size() < 4 * kPage || !file.seek(file.size() - kPage))
        return false;
    QByteArray noise(kPage, Qt::Uninitialized);
    for (qint64 i = 0; i < kPage; ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    return file.write(noise) == kPage;
}

// The take-over notifications of M1 in a store, by order id: how often each is there.
QHash<QString, int> storedTakeOvers(const QString &path)
{
    QHash<QString, int> stored;
    sqlite3 *db = nullptr;
    sqlite3_stmt *query = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "select theOrderId from TakeOverOrderDBHelperTable where memberId = 'M1'", -1,
                              &query, nullptr)
               == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW)
            ++stored[QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)))];
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return stored;
}

// Take-over payloads for M1 ("<prefix>-1"…), then a line that is no JSON: once the client says
// it dropped that one, it has taken every line before it.
QByteArray takeOverPushes(const QString &prefix, int count)
{
    QByteArray lines;
    for (int i = 1; i <= count; ++i)
        lines += QStringLiteral(R"({"theAssociatedType":8,"theAssociatedId":"%1-%2","body":{"sourceMemberId":"M1"}})")
                     .arg(prefix)
                     .arg(i)
                     .toUtf8()
                 + '\n';
    return lines + "not json\n";
}

// A file's or folder's kind, by the bytes of its name; 0 where nothing stands.
mode_t kindAt(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Removes a folder and all in it by its name's bytes: QDir reads a name that is not UTF-8 as
// another (U+FFFD in place of its other bytes) and cannot remove it.
bool removeFolderByBytes(const QByteArray &path)
{
    const auto removeOne = [](const char *name, const struct stat *, int, struct FTW *) { return ::remove(name); };
    return ::nftw(path.constData(), removeOne, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

// What a client did in its data folder, in order, from the lines the library that stops it
// logs (MEMBER_CLIENT_LOG_OPENS_*): "open <fd> <path>" and "close <fd>".
QStringList openingsOf(const QString &logFile, qint64 pid)
{
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    const QByteArray prefix = QByteArray::number(pid) + ' ';
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (line.startsWith(prefix))
            lines << QString::fromUtf8(line.mid(prefix.size()));
    }
    return lines;
}

// `holder`: what became of the client holding the folder, as the line says it.
QString inUseLine(const QString &dataDir, qint64 pid, const QString &holder)
{
    return QStringLiteral("client.platform.datafolder: the data folder %1 is in use by another client%2%3; this one ends")
        .arg(dataDir, pid > 0 ? QStringLiteral(" (process %1)").arg(pid) : QString(), holder);
}

QString noAnswer()
{
    return QStringLiteral(", which could not be brought to the front (no answer within %1 ms)")
        .arg(ForegroundRequests::kAnswerMs);
}

QString nothingAnswersAt(const QString &path)
{
    return QStringLiteral(", which could not be asked to come to the front (nothing answers at %1)").arg(path);
}

// Where the client holding a data folder listens for a second launch, in this process's
// environment (which the clients it starts inherit).
QString frontSocketPath(const QString &dataDir)
{
    struct stat status;
    const QByteArray lockFile = QFile::encodeName(dataDir + QLatin1Char('/') + QLatin1String(DataFolderLock::kFileName));
    if (::stat(lockFile.constData(), &status) != 0)
        return QString();
    return ForegroundRequests::socketPath(quint64(status.st_dev), quint64(status.st_ino));
}

// The inode of what is at a path (a link itself, not followed); 0 where nothing is.
quint64 inodeAt(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// A socket file at a path that is no running client's: one a killed client left (bound, its
// socket gone), or a datagram socket still open.
class OtherSocket final
{
public:
    OtherSocket(const QString &path, int type, bool keepOpen)
        : m_path(path)
    {
        sockaddr_un address;
        m_fd = socketAddress(path, address) ? ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0) : -1;
        m_made = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        if (!keepOpen && m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }
    ~OtherSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_made)
            QFile::remove(m_path);
    }
    OtherSocket(const OtherSocket &) = delete;
    OtherSocket &operator=(const OtherSocket &) = delete;
    bool isMade() const { return m_made; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_made = false;
};

// A listener at a path that answers every connection with `answer`, as no client does: a
// fork()ed child, running as `user` where one is given, until this object goes. It binds from
// within the path's folder, which it enters before it becomes `user`: that user need only be
// able to write there, not to reach it from / (a private TMPDIR above it keeps others out).
class ForeignListener final
{
public:
    static constexpr uid_t kSameUser = uid_t(-1);

    ForeignListener(const QString &path, uid_t user, const QByteArray &answer)
        : m_path(path)
    {
        const QFileInfo where(path);
        const QByteArray folder = QFile::encodeName(where.path());
        sockaddr_un address;
        int ready[2];
        int release[2];
        if (!socketAddress(where.fileName(), address) || ::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            bool listening = ::chdir(folder.constData()) == 0
                             && (user == kSameUser || (::setgid(user) == 0 && ::setuid(user) == 0));
            const int fd = listening ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
            listening = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
                        && ::listen(fd, 4) == 0;
            const char said = listening ? '1' : '0';
            static_cast<void>(::write(ready[1], &said, 1));
            pollfd waits[2] = {{fd, POLLIN, 0}, {release[0], POLLIN, 0}};
            while (listening && ::poll(waits, 2, -1) > 0 && waits[1].revents == 0) {
                const int connection = ::accept(fd, nullptr, nullptr);
                if (connection < 0)
                    continue;
                char request[64];
                static_cast<void>(::read(connection, request, sizeof(request)));
                static_cast<void>(::write(connection, answer.constData(), size_t(answer.size())));
                ::close(connection);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char said = '0';
        m_listening = m_child > 0 && ::read(ready[0], &said, 1) == 1 && said == '1';
        ::close(ready[0]);
    }
    ~ForeignListener()
    {
        if (m_release >= 0)
            ::close(m_release);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
        if (m_listening)
            QFile::remove(m_path);
    }
    ForeignListener(const ForeignListener &) = delete;
    ForeignListener &operator=(const ForeignListener &) = delete;
    bool isListening() const { return m_listening; }

private:
    QString m_path;
    pid_t m_child = -1;
    int m_release = -1;
    bool m_listening = false;
};

// An environment variable set for a while (the clients started meanwhile inherit it).
class ScopedVariable final
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Another program holding the data folder's lock as a client holds it (the same lock of an
// open file description on the same file), without writing its process id: a fork()ed child
// that holds it until this object goes.
class OtherLockHolder final
{
public:
    explicit OtherLockHolder(const QString &lockFile)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        const QByteArray path = QFile::encodeName(lockFile);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            struct flock lock{};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char held = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? '1' : '0';
            static_cast<void>(::write(ready[1], &held, 1));
            char ignored;
            static_cast<void>(::read(release[0], &ignored, 1)); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char held = '0';
        m_held = m_child > 0 && ::read(ready[0], &held, 1) == 1 && held == '1';
        ::close(ready[0]);
    }
    ~OtherLockHolder() { letGo(); }
    OtherLockHolder(const OtherLockHolder &) = delete;
    OtherLockHolder &operator=(const OtherLockHolder &) = delete;

    bool isHeld() const { return m_held; }
    void letGo()
    {
        if (m_release >= 0)
            ::close(std::exchange(m_release, -1));
        if (m_child > 0) {
            int status = 0;
            ::waitpid(std::exchange(m_child, -1), &status, 0);
        }
        m_held = false;
    }

private:
    QString m_path;
    pid_t m_child = -1;
    int m_release = -1;
    bool m_held = false;
};

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Files a data folder holds from earlier runs: the user defaults (0644, as an older client
// left them), a cached image, a cached reply and a crash report.
bool putEarlierFiles(const QString &dataDir)
{
    const auto put = [&dataDir](const QString &name, const QByteArray &bytes) {
        QFile file(dataDir + QLatin1Char('/') + name);
        return QDir().mkpath(QFileInfo(file).absolutePath()) && file.open(QIODevice::WriteOnly)
               && file.write(bytes) == bytes.size();
    };
    return put(QStringLiteral("UserDefaults.ini"), "[General]\nloginCode=B20001\n")
           && ::chmod(QFile::encodeName(dataDir + QStringLiteral("/UserDefaults.ini")).constData(), 0644) == 0
           && put(QStringLiteral("Caches/ImageCache/0123456789abcdef"), pngBytes())
           && put(QStringLiteral("Caches/KXNetwork/0123456789abcdef0123456789abcdef"), "{\"list\":[]}")
           && put(QStringLiteral("Caches/CrashReports/crash-20261201-000000-1-1.log"), "crash report\n");
}
} // namespace

Q_DECLARE_METATYPE(EarlierJournal)

enum class AtTheSocket {
    LeftByAKilledClient, // bound, its socket gone
    DatagramSocket,
    ListenerAnsweringOtherwise,
    AnotherUsersListener, // that says the client came to the front
};
Q_DECLARE_METATYPE(AtTheSocket)

// One client per data folder, for its whole run: a second one changes nothing in it and ends,
// wherever the first stands, bringing the first to the front or saying on screen that it runs;
// one that cannot have the folder's lock for another reason runs with what it keeps in memory,
// changing nothing there.
class DataFolderLockTest : public QObject, private ShellFixture
{
    Q_OBJECT

    // The clients' sockets for a second launch go into a runtime folder of the tests' own.
    QTemporaryDir m_runtime;
    std::unique_ptr<ScopedVariable> m_runtimeVariable;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        m_runtimeVariable = std::make_unique<ScopedVariable>("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void cleanupTestCase() { m_runtimeVariable.reset(); }

    void aSecondClientChangesNothingAndEnds_data()
    {
        QTest::addColumn<QString>("stopVariable");
        QTest::addColumn<QString>("stopAt"); // for an open, the path after the data folder
        QTest::addColumn<EarlierJournal>("journal");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("the first stopped at its check of a damaged store")
            << QStringLiteral("MEMBER_CLIENT_STOP_AT_OPEN") << QStringLiteral("/Documents/") + kStoreFileName
            << EarlierJournal::Wal << true;
        QTest::newRow("the first stopped at its open, the store found whole")
            << QStringLiteral("MEMBER_CLIENT_STOP_AT_OPEN") << QStringLiteral("/Documents/") + kStoreFileName + QStringLiteral("-wal")
            << EarlierJournal::Rollback << false;
        QTest::newRow("the first stopped setting a damaged store aside")
            << QStringLiteral("MEMBER_CLIENT_STOP_AT_RENAME") << QStringLiteral(".uncarried-") << EarlierJournal::Wal
            << true;
    }
    // A first client stands stopped at a point of its opening of the store (which its first push
    // makes it open) while a second is started on the same data folder: the second says the
    // folder is in use by the first (its process id) and ends with status 1, the folder as it
    // was. The first then goes on, takes more pushes and quits: every notification it took is
    // stored once, and so is every row the earlier run left that could be read.
    void aSecondClientChangesNothingAndEnds()
    {
        QFETCH(QString, stopVariable);
        QFETCH(QString, stopAt);
        QFETCH(EarlierJournal, journal);
        QFETCH(bool, damaged);
        TestEnvironment env;
        const QString data = env.dataDir();
        const QString store = storePathIn(data);
        constexpr int kEarlierRows = 300;
        QVERIFY(makeEarlierStore(data, kEarlierRows, journal));
        if (damaged)
            QVERIFY(damageLastPage(store));

        const QString match = stopVariable.endsWith(QLatin1String("_OPEN")) ? data + stopAt : stopAt;
        ClientRun first({data, env.keychainDir(), QString(), RLIM_INFINITY, {},
                         {{QStringLiteral("LD_PRELOAD"), QStringLiteral(STOP_AT_CALL_LIBRARY)},
                          {stopVariable, match},
                          {QStringLiteral("ASAN_OPTIONS"),
                           qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0")}}});
        QVERIFY2(first.waitForLine(kPushListening), first.report().constData());
        constexpr int kPushes = 10;
        QVERIFY(first.sendPushLines(takeOverPushes(QStringLiteral("first"), kPushes)));
        QVERIFY2(first.waitForStop(), first.report().constData());
        const QStringList before = folderState(data);

        ClientRun second({data, env.keychainDir(), QString(), RLIM_INFINITY, {}, kEndAtNotice});
        // A second client that runs says so as it listens for pushes; one that ends never does.
        // The first, stopped, cannot answer: a notice says on screen that it runs.
        QVERIFY2(!second.waitForLine(kPushListening) && second.waitForEnd(1), second.report().constData());
        QCOMPARE(second.linesMatching(kDataFolderLine), QStringList{inUseLine(data, first.pid(), noAnswer())});
        QCOMPARE(second.linesMatching(kFirstPaint).size(), 1);
        QCOMPARE(folderState(data), before);

        QVERIFY(first.resume());
        QVERIFY2(first.waitForLine(kNotJsonDropped), first.report().constData());
        QVERIFY(first.sendPushLines(takeOverPushes(QStringLiteral("later"), kPushes)));
        QVERIFY2(first.waitForLines(kNotJsonDropped, 2), first.report().constData());
        QVERIFY2(first.quit(), first.report().constData());
        QVERIFY2(first.linesMatching(kDataFolderLine).isEmpty(), first.report().constData());
        // The second launch gave up before the first resumed: the first stays where it was.
        const QRegularExpression cameForward(QStringLiteral(
            "^client\\.platform\\.launch: (brought to the front|a second launch asked for the front:)"));
        QVERIFY2(first.linesMatching(cameForward).isEmpty(), first.report().constData());

        const QHash<QString, int> stored = storedTakeOvers(store);
        for (int i = 1; i <= kPushes; ++i) {
            QCOMPARE(stored.value(QStringLiteral("first-%1").arg(i)), 1);
            QCOMPARE(stored.value(QStringLiteral("later-%1").arg(i)), 1);
        }
        for (auto row = stored.cbegin(); row != stored.cend(); ++row)
            QVERIFY2(row.value() == 1, qPrintable(row.key()));
        if (!damaged)
            QCOMPARE(stored.size(), kEarlierRows + 2 * kPushes);
        else
            QVERIFY2(stored.size() > 2 * kPushes, first.report().constData()); // the readable earlier rows, carried
    }

    // Another program's lock on the folder's lock file keeps a client out the same way, without
    // a process id to name, before it reads anything there (its settings.ini, whose opening
    // would stop it); once the other program lets go, a client runs there.
    void anotherProgramsLockKeepsTheClientOut()
    {
        TestEnvironment env;
        const QString data = env.dataDir();
        QVERIFY(makeEarlierStore(data, 10));
        const QString settings = data + QStringLiteral("/settings.ini");
        QFile settingsFile(settings);
        QVERIFY(settingsFile.open(QIODevice::WriteOnly) && settingsFile.write("[General]\n") > 0);
        settingsFile.close();
        OtherLockHolder holder(data + QLatin1Char('/') + QLatin1String(DataFolderLock::kFileName));
        QVERIFY(holder.isHeld());
        const QStringList before = folderState(data);

        ClientRun second({data, env.keychainDir(), QString(), RLIM_INFINITY, {},
                          {{QStringLiteral("LD_PRELOAD"), QStringLiteral(STOP_AT_CALL_LIBRARY)},
                           {QStringLiteral("MEMBER_CLIENT_STOP_AT_OPEN"), settings},
                           {QStringLiteral("ASAN_OPTIONS"),
                            qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0")},
                           {QStringLiteral("MEMBER_CLIENT_QUIT_AFTER_FIRST_PAINT"), QStringLiteral("1")}}});
        QVERIFY2(!second.waitForStop(), second.report().constData());
        QVERIFY2(!second.waitForLine(kPushListening) && second.waitForEnd(1), second.report().constData());
        QCOMPARE(second.linesMatching(kDataFolderLine),
                 QStringList{inUseLine(data, 0, nothingAnswersAt(frontSocketPath(data)))});
        QCOMPARE(second.linesMatching(kFirstPaint).size(), 1);
        QCOMPARE(folderState(data), before);

        holder.letGo();
        ClientRun client({data, env.keychainDir(), QString(), RLIM_INFINITY, {}, {}});
        QVERIFY2(client.waitForLine(kPushListening), client.report().constData());
        QVERIFY(client.sendPushLines(takeOverPushes(QStringLiteral("later"), 1)));
        QVERIFY2(client.waitForLine(kNotJsonDropped), client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());
        QCOMPARE(storedTakeOvers(storePathIn(data)).value(QStringLiteral("later-1")), 1);
    }

    // A client killed where it stood leaves its socket for a second launch behind; the next client
    // of the folder listens there all the same. A second launch then brings it to the front: it
    // says so in its line and ends with status 1, without a notice; the first says it came.
    void aSecondLaunchBringsTheRunningClientToTheFront()
    {
        TestEnvironment env;
        const QString data = env.dataDir();
        {
            ClientRun killed({data, env.keychainDir(), QString(), RLIM_INFINITY, {}, {}});
            QVERIFY2(killed.waitForLine(kPushListening), killed.report().constData());
        } // SIGKILL
        const QString path = frontSocketPath(data);
        QVERIFY(inodeAt(path) != 0);

        ClientRun first({data, env.keychainDir(), QString(), RLIM_INFINITY, {}, {}});
        QVERIFY2(first.waitForLine(kPushListening), first.report().constData());
        // Past its launch: its event loop has taken a push.
        QVERIFY(first.sendPushLines("not json\n"));
        QVERIFY2(first.waitForLine(kNotJsonDropped), first.report().constData());
        ClientRun second({data, env.keychainDir(), QString(), RLIM_INFINITY, {}, kEndAtNotice});
        QVERIFY2(second.waitForEnd(1), second.report().constData());
        QCOMPARE(second.linesMatching(kDataFolderLine),
                 QStringList{inUseLine(data, first.pid(), QStringLiteral(", brought to the front"))});
        QVERIFY2(second.linesMatching(kFirstPaint).isEmpty(), second.report().constData());
        QVERIFY2(first.waitForLine(kBroughtForward), first.report().constData());
        QVERIFY2(first.quit(), first.report().constData());
        QCOMPARE(inodeAt(path), quint64(0)); // removed as it quit
    }

    // The client holding the folder, minimised behind another window, comes back shown and
    // active for a second launch (the application back in the foreground), and nothing in the
    // folder changes.
    void aMinimisedClientComesBackActive()
    {
        TestEnvironment env;
        const QString data = env.dataDir();
        QVERIFY(makeEarlierStore(data, 10));
        const DataFolderLock lock(data);
        QCOMPARE(lock.state(), DataFolderLock::State::Held);
        const ForegroundRequests requests(lock);
        QVERIFY(requests.isListening());

        Screen *screen = Screen::mainScreen();
        screen->show();
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        screen->showMinimized();
        QTRY_VERIFY(screen->isMinimized());
        QCOMPARE(Application::sharedApplication().applicationState(), Application::State::Background);
        const QStringList before = folderState(data);

        ClientRun second({data, env.keychainDir(), QString(), RLIM_INFINITY, {}, kEndAtNotice});
        // Waited for with the event loop running: this process answers the second.
        QVERIFY2(second.waitForLine(kDataFolderLine) && second.waitForEnd(1), second.report().constData());
        QCOMPARE(second.linesMatching(kDataFolderLine),
                 QStringList{inUseLine(data, QCoreApplication::applicationPid(), QStringLiteral(", brought to the front"))});
        QVERIFY(screen->isVisible());
        QVERIFY(!screen->isMinimized());
        QVERIFY(screen->isActiveWindow());
        QCOMPARE(Application::sharedApplication().applicationState(), Application::State::Active);
        QCOMPARE(folderState(data), before);
    }

    void aSecondLaunchTrustsNoOtherSocket_data()
    {
        QTest::addColumn<AtTheSocket>("atTheSocket");
        QTest::addColumn<QString>("said"); // %1: the socket's path
        QTest::addColumn<bool>("endAtNotice");
        QTest::newRow("a socket a killed client left (the notice ends by itself)")
            << AtTheSocket::LeftByAKilledClient
            << QStringLiteral(", which could not be asked to come to the front (nothing answers at %1)") << false;
        QTest::newRow("a datagram socket")
            << AtTheSocket::DatagramSocket
            << QStringLiteral(", which could not be asked to come to the front (nothing answers at %1)") << true;
        QTest::newRow("a listener of this user that answers as no client does")
            << AtTheSocket::ListenerAnsweringOtherwise
            << QStringLiteral(", which could not be brought to the front (the answer at %1 is no client's)") << true;
        QTest::newRow("another user's listener that says the client came")
            << AtTheSocket::AnotherUsersListener
            << QStringLiteral(", which was not asked to come to the front (%1 is not this user's)") << true;
    }
    // Another program holds the folder; at the socket's path is something that is no client of
    // this user's. A second launch believes none of it: it says so, shows its notice (which ends
    // by itself), ends with status 1 and leaves the thing at the path and the folder as they were.
    void aSecondLaunchTrustsNoOtherSocket()
    {
        QFETCH(AtTheSocket, atTheSocket);
        QFETCH(QString, said);
        QFETCH(bool, endAtNotice);
        TestEnvironment env;
        const QString data = env.dataDir();
        QVERIFY(makeEarlierStore(data, 10));
        OtherLockHolder holder(data + QLatin1Char('/') + QLatin1String(DataFolderLock::kFileName));
        QVERIFY(holder.isHeld());

        // Another user's listener needs a folder it may write: the temporary folder of everyone,
        // where the socket goes when the runtime folder is not this user's alone.
        QTemporaryDir shared;
        std::unique_ptr<ScopedVariable> runtime;
        std::unique_ptr<ScopedVariable> temporary;
        if (atTheSocket == AtTheSocket::AnotherUsersListener) {
            QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
            runtime = std::make_unique<ScopedVariable>("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
            temporary = std::make_unique<ScopedVariable>("TMPDIR", QFile::encodeName(shared.path()));
        }
        const QString path = frontSocketPath(data);
        QVERIFY(!path.isEmpty());
        std::unique_ptr<OtherSocket> socket;
        std::unique_ptr<ForeignListener> listener;
        switch (atTheSocket) {
        case AtTheSocket::LeftByAKilledClient:
            socket = std::make_unique<OtherSocket>(path, SOCK_STREAM, false);
            QVERIFY(socket->isMade());
            break;
        case AtTheSocket::DatagramSocket:
            socket = std::make_unique<OtherSocket>(path, SOCK_DGRAM, true);
            QVERIFY(socket->isMade());
            break;
        case AtTheSocket::ListenerAnsweringOtherwise:
            listener = std::make_unique<ForeignListener>(path, ForeignListener::kSameUser, "yes\n");
            QVERIFY(listener->isListening());
            break;
        case AtTheSocket::AnotherUsersListener:
            if (::geteuid() != 0)
                QSKIP("only root can start a listener of another user");
            listener = std::make_unique<ForeignListener>(path, 65534, "front\n");
            QVERIFY(listener->isListening());
            break;
        }
        const quint64 inode = inodeAt(path);
        const QStringList before = folderState(data);

        ClientRun second({data, env.keychainDir(), QString(), RLIM_INFINITY, {},
                          endAtNotice ? kEndAtNotice : QHash<QString, QString>{}});
        QVERIFY2(second.waitForEnd(1), second.report().constData());
        QCOMPARE(second.linesMatching(kDataFolderLine), QStringList{inUseLine(data, 0, said.arg(path))});
        QCOMPARE(second.linesMatching(kFirstPaint).size(), endAtNotice ? 1 : 0);
        QCOMPARE(inodeAt(path), inode);
        QCOMPARE(folderState(data), before);
    }

    void theNoticeEndsOnATap_data()
    {
        QTest::addColumn<QString>("tapped");
        QTest::newRow("its title") << QString::fromUtf8(AlreadyRunningNotice::kTitle);
        QTest::newRow("its message") << QString::fromUtf8(AlreadyRunningNotice::kMessage);
        QTest::newRow("its button") << QString::fromUtf8(AlreadyRunningNotice::kDismissTitle);
    }
    // The notice a second launch shows closes at once on a tap anywhere in it.
    void theNoticeEndsOnATap()
    {
        QFETCH(QString, tapped);
        AlreadyRunningNotice notice(600000);
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QWidget *target = nullptr;
        for (QWidget *child : notice.findChildren<QWidget *>()) {
            const auto *label = qobject_cast<QLabel *>(child);
            const auto *button = qobject_cast<QPushButton *>(child);
            if ((label && label->text() == tapped) || (button && button->text() == tapped))
                target = child;
        }
        QVERIFY(target && target->isVisible());
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_VERIFY(!notice.isVisible());
    }

    // A data folder the client may not write (mode 0500, immutable for root), holding what
    // earlier runs left: its lock cannot be had, so the client runs with what it keeps in
    // memory, says so in one line, takes a push and quits, and nothing in the folder changes.
    void aFolderWhoseLockCannotBeHadIsLeftAsItIs()
    {
        TestEnvironment env;
        const QString data = env.dataDir();
        QVERIFY(makeEarlierStore(data, 10));
        QVERIFY(putEarlierFiles(data));
        const UnwritableFile readOnly(data);
        if (!readOnly.isReadOnly())
            QSKIP("this machine lets the test make no folder read-only");
        const QStringList before = folderState(data);

        ClientRun client({data, env.keychainDir(), QString(), RLIM_INFINITY, {}, {}});
        QVERIFY2(client.waitForLine(kPushListening), client.report().constData());
        QVERIFY(client.sendPushLines(takeOverPushes(QStringLiteral("later"), 3)));
        QVERIFY2(client.waitForLine(kNotJsonDropped), client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());

        const QStringList said = client.linesMatching(kDataFolderLine);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QStringLiteral("client.platform.datafolder: the data folder ") + data
                                         + QStringLiteral(" cannot be locked (client.lock cannot be opened: ")),
                 qPrintable(said.first()));
        QCOMPARE(folderState(data), before);
    }

    // A client.lock with a second name, as a backup that hard-links the folder leaves it: the next
    // client runs on the folder as on any other, storing the push it takes there, and the file
    // of the other name keeps its bytes and that name.
    void aLockFileWithASecondNameIsReplaced()
    {
        TestEnvironment env;
        const QString data = env.dataDir();
        const QString lockFile = data + QLatin1Char('/') + QLatin1String(DataFolderLock::kFileName);
        const QString backup = env.root() + QStringLiteral("/backup-client.lock");
        QFile earlier(lockFile);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("4194304\n") == 8);
        earlier.close();
        QCOMPARE(::link(QFile::encodeName(lockFile).constData(), QFile::encodeName(backup).constData()), 0);
        const QStringList backupBefore = folderState(env.root()).filter(QStringLiteral("/backup-client.lock "));
        QCOMPARE(backupBefore.size(), 1);

        ClientRun client({data, env.keychainDir(), QString(), RLIM_INFINITY, {}, {}});
        QVERIFY2(client.waitForLine(kPushListening), client.report().constData());
        QVERIFY(client.sendPushLines(takeOverPushes(QStringLiteral("later"), 1)));
        QVERIFY2(client.waitForLine(kNotJsonDropped), client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());

        QVERIFY2(client.linesMatching(kDataFolderLine).isEmpty(), client.report().constData());
        QCOMPARE(storedTakeOvers(storePathIn(data)).value(QStringLiteral("later-1")), 1);
        QCOMPARE(folderState(env.root()).filter(QStringLiteral("/backup-client.lock ")), backupBefore);
        struct stat status;
        QCOMPARE(::lstat(QFile::encodeName(backup).constData(), &status), 0);
        QCOMPARE(status.st_nlink, nlink_t(1));
        QVERIFY(inodeAt(lockFile) != quint64(status.st_ino));
    }

    void theLockIsLetGoLast_data()
    {
        QTest::addColumn<bool>("quitBySignal");
        QTest::newRow("a quit by SIGTERM, after a push") << true;
        QTest::newRow("a quit once the first screen is drawn") << false;
    }
    // The folder's lock is the last thing a run lets go: nothing in the folder is opened after
    // the lock file's descriptor is closed, the user defaults' last write (made as static
    // objects go) and the store's closing included.
    void theLockIsLetGoLast()
    {
        QFETCH(bool, quitBySignal);
        TestEnvironment env;
        const QString data = env.dataDir();
        const QString log = env.root() + QStringLiteral("/openings.log");
        const QStringList arguments =
            quitBySignal ? QStringList() : QStringList{QStringLiteral("--quit-after-first-paint")};
        ClientRun client({data, env.keychainDir(), QString(), RLIM_INFINITY, arguments,
                          {{QStringLiteral("LD_PRELOAD"), QStringLiteral(STOP_AT_CALL_LIBRARY)},
                           {QStringLiteral("MEMBER_CLIENT_LOG_OPENS_UNDER"), data},
                           {QStringLiteral("MEMBER_CLIENT_LOG_OPENS_TO"), log},
                           {QStringLiteral("ASAN_OPTIONS"),
                            qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0")}}});
        if (quitBySignal) {
            QVERIFY2(client.waitForLine(kPushListening), client.report().constData());
            QVERIFY(client.sendPushLines(takeOverPushes(QStringLiteral("first"), 1)));
            QVERIFY2(client.waitForLine(kNotJsonDropped), client.report().constData());
            QVERIFY2(client.quit(), client.report().constData());
        } else {
            QVERIFY2(client.waitForEnd(), client.report().constData());
        }

        const QStringList openings = openingsOf(log, client.pid());
        const QRegularExpression lockOpened(
            QStringLiteral("^open (\\d+) %1/%2$")
                .arg(QRegularExpression::escape(data), QLatin1String(DataFolderLock::kFileName)));
        const qsizetype opened = openings.indexOf(lockOpened);
        QVERIFY2(opened >= 0, qPrintable(openings.join(QLatin1Char('\n'))));
        const qsizetype closed =
            openings.indexOf(QStringLiteral("close ") + lockOpened.match(openings.at(opened)).captured(1), opened);
        QVERIFY2(closed > opened, qPrintable(openings.join(QLatin1Char('\n'))));
        const QStringList after = openings.mid(closed + 1);
        QVERIFY2(after.filter(QRegularExpression(QStringLiteral("^open "))).isEmpty(),
                 qPrintable(after.join(QLatin1Char('\n'))));
        // The user defaults were opened in the run, so their last opening is among those looked at.
        QVERIFY(!openings.filter(QRegularExpression(QStringLiteral("^open \\d+ .*/UserDefaults\\.ini$"))).isEmpty());
    }

    // Two folders whose names differ only in bytes that are not UTF-8 are two folders, each with
    // its own lock: a client runs in each at once, and each keeps its notifications in its own.
    void namesThatAreNotUtf8KeepTheirBytes()
    {
        TestEnvironment env;
        const QByteArray root = QFile::encodeName(env.root());
        const QByteArray firstName = root + "/na\xffme";
        const QByteArray secondName = root + "/na\xfeme";
        // Gone once both clients have ended, before the test's own folder goes.
        const auto removed = qScopeGuard([&firstName, &secondName] {
            for (const QByteArray &name : {firstName, secondName}) {
                if (kindAt(name) != 0 && !removeFolderByBytes(name))
                    qWarning("%s stays: %s", name.constData(), std::strerror(errno));
            }
        });
        ClientRun first({QFile::decodeName(firstName), env.keychainDir(), QString(), RLIM_INFINITY, {}, {}},
                        firstName);
        QVERIFY2(first.waitForLine(kPushListening), first.report().constData());
        ClientRun second({QFile::decodeName(secondName), env.keychainDir(), QString(), RLIM_INFINITY, {}, {}},
                         secondName);
        QVERIFY2(second.waitForLine(kPushListening), second.report().constData());
        QVERIFY(first.sendPushLines(takeOverPushes(QStringLiteral("first"), 1)));
        QVERIFY(second.sendPushLines(takeOverPushes(QStringLiteral("second"), 1)));
        QVERIFY2(first.waitForLine(kNotJsonDropped), first.report().constData());
        QVERIFY2(second.waitForLine(kNotJsonDropped), second.report().constData());
        QVERIFY2(first.quit(), first.report().constData());
        QVERIFY2(second.quit(), second.report().constData());
        QVERIFY2(first.linesMatching(kDataFolderLine).isEmpty(), first.report().constData());
        QVERIFY2(second.linesMatching(kDataFolderLine).isEmpty(), second.report().constData());

        QCOMPARE(kindAt(firstName + '/' + DataFolderLock::kFileName), mode_t(S_IFREG));
        QCOMPARE(kindAt(secondName + '/' + DataFolderLock::kFileName), mode_t(S_IFREG));
        QCOMPARE(kindAt(QFile::encodeName(QFile::decodeName(firstName))), mode_t(0)); // "na\uFFFDme"
        // Each store read through a name that is UTF-8: a link to its folder.
        const QString firstLink = env.root() + QStringLiteral("/first");
        const QString secondLink = env.root() + QStringLiteral("/second");
        QCOMPARE(::symlink(firstName.constData(), QFile::encodeName(firstLink).constData()), 0);
        QCOMPARE(::symlink(secondName.constData(), QFile::encodeName(secondLink).constData()), 0);
        QCOMPARE(storedTakeOvers(storePathIn(firstLink)).keys(), QStringList{QStringLiteral("first-1")});
        QCOMPARE(storedTakeOvers(storePathIn(secondLink)).keys(), QStringList{QStringLiteral("second-1")});
    }

    void aPathTooLongForTheLockMakesNothing_data()
    {
        QTest::addColumn<QString>("below"); // the data folder's path below the test's folder "long"
        const QString name(200, QLatin1Char('n'));
        QString beyond;
        while (beyond.size() < 4200)
            beyond += QLatin1Char('/') + name;
        QTest::newRow("longer than PATH_MAX") << beyond;
        QTest::newRow("a name longer than NAME_MAX below a missing folder")
            << QStringLiteral("/missing/") + QString(256, QLatin1Char('n'));
        // Only the lock file's path is too long: "<folder>/client.lock" is 4096 bytes.
        QTest::newRow("room for the folder, not for its lock file") << QString();
    }
    // A data folder path in which the lock file cannot be named makes nothing, the folders above
    // it included: the run keeps what it writes in memory from its start, says so once, takes a
    // push and quits.
    void aPathTooLongForTheLockMakesNothing()
    {
        QFETCH(QString, below);
        TestEnvironment env;
        const QString top = env.root() + QStringLiteral("/long");
        if (below.isEmpty()) {
            const qsizetype room = 4096 - (top.size() + 1 + qsizetype(sizeof(DataFolderLock::kFileName)) - 1);
            while (room - below.size() > 202)
                below += QLatin1Char('/') + QString(200, QLatin1Char('n'));
            below += QLatin1Char('/') + QString(room - below.size() - 1, QLatin1Char('n'));
            QCOMPARE((top + below + QLatin1Char('/') + QLatin1String(DataFolderLock::kFileName)).size(),
                     4096);
        }
        ClientRun client({top + below, env.keychainDir(), QString(), RLIM_INFINITY, {}, {}});
        QVERIFY2(client.waitForLine(kPushListening), client.report().constData());
        QVERIFY(client.sendPushLines(takeOverPushes(QStringLiteral("later"), 1)));
        QVERIFY2(client.waitForLine(kNotJsonDropped), client.report().constData());
        QVERIFY2(client.quit(), client.report().constData());

        const QStringList said = client.linesMatching(kDataFolderLine);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().endsWith(
                     QStringLiteral(" cannot be locked (client.lock cannot be opened: File name too "
                                    "long): nothing in it is written, renamed or removed, and what "
                                    "this run keeps stays in memory until it ends")),
                 qPrintable(said.first()));
        QVERIFY(!QFileInfo::exists(top));
    }

    // In a run kept in memory, a login (the user defaults, the head image's cache) and a push
    // write nothing into the data folder, nor start a crash report there; the run's values
    // are kept for it.
    void aRunKeptInMemoryWritesNothingThroughALoginAndAPush()
    {
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
        QVERIFY(setUpClient(R"({"result":"success"})"));
        const auto tearDown = qScopeGuard([this] { tearDownClient(); });
        m_env->replaceDataDir(); // one that nothing of this process has opened yet
        const QString data = m_env->dataDir();
        QVERIFY(putEarlierFiles(data));
        const UnwritableFile readOnly(data);
        if (!readOnly.isReadOnly())
            QSKIP("this machine lets the test make no folder read-only");
        const DataFolderLock lock(Paths::dataDir());
        QCOMPARE(lock.state(), DataFolderLock::State::Unavailable);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^the data folder .* cannot be locked")));
        QVERIFY(lock.beginRun());
        QVERIFY(!Paths::inMemoryReason().isEmpty());
        const QStringList before = folderState(data);

        QVERIFY(launchClient());
        QVERIFY(!CrashReporter::isStarted());
        m_service->setReply(QStringLiteral("files/head.png"), ScriptedReply(200, pngBytes(), "image/png"));
        m_service->setJsonReply(
            QStringLiteral("tMemberLogin.thtml"),
            R"({"result":"success","info":"","memberId":10086,"token":"token-10086","member":{"memberId":"10086",)"
            R"("loginCode":"A10086","theName":"小明","theState":1,"headImagePath":"files/head.png"}})");
        auto *stack = qobject_cast<NavigationController *>(m_delegate->window()->rootViewController());
        auto *login = stack ? qobject_cast<LoginController *>(stack->topViewController()) : nullptr;
        QVERIFY(login);
        QCOMPARE(login->loginView()->numberInputTextField()->inputTextFiled()->text(), QStringLiteral("B20001"));
        login->loginView()->numberInputTextField()->inputTextFiled()->clear();
        QTest::keyClicks(login->loginView()->numberInputTextField()->inputTextFiled(), QStringLiteral("A10086"));
        QTest::keyClicks(login->loginView()->passwordInputTextField()->inputTextFiled(), QStringLiteral("secret1"));
        QTest::mouseClick(login->loginView()->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<BaseTabBarController *>(m_delegate->window()->rootViewController()));
        QVERIFY(QTest::qWaitFor([this] { return m_service->requestCount(QStringLiteral("files/head.png")) > 0; }, 5000));
        QVERIFY(FakeService::waitForTransfersToEnd());

        QLocalSocket push;
        push.connectToServer(m_socketName);
        QVERIFY(push.waitForConnected(2000));
        push.write(R"({"theAssociatedType":8,"theAssociatedId":"OD1","body":{"sourceMemberId":"10086"}})" "\n");
        push.flush();
        QTRY_COMPARE(TakeOverOrderDBHelper::shareInstance()
                         ->queryAllMessagesWithMemberId(QStringLiteral("10086"))
                         .size(),
                     1);
        UserDefaults::standardUserDefaults().synchronize();

        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("loginCode")), QStringLiteral("A10086"));
        QCOMPARE(folderState(data), before);
    }
};

REGISTER_TEST(DataFolderLockTest);
#include "DataFolderLockTest.moc"

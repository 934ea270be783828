#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "platform/Keychain.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Sees every firing of a store's write timer (a parentless single-shot timer of the promised
// delay) just before the store handles it; a test can also hold the timed write back.
class SyncTimerWatch final : public QObject
{
public:
    explicit SyncTimerWatch(std::function<void()> beforeFiring, bool holdBack = false)
        : m_beforeFiring(std::move(beforeFiring)), m_holdBack(holdBack)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~SyncTimerWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    int firings = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *timer = event->type() == QEvent::Timer ? qobject_cast<QTimer *>(watched) : nullptr;
        if (!timer || timer->parent() || !timer->isSingleShot() || timer->interval() != UserDefaults::kSyncDelayMs)
            return false;
        ++firings;
        m_beforeFiring();
        return m_holdBack;
    }

private:
    std::function<void()> m_beforeFiring;
    bool m_holdBack;
};

const char kQuitChildFile[] = "STORAGE_TEST_QUIT_CHILD_FILE";
const char kRemovalChildFolder[] = "STORAGE_TEST_REMOVAL_CHILD_FOLDER";

// The names of the files in a folder that hold the bytes, as any later process could read them.
QStringList filesHolding(const QString &folder, const QByteArray &bytes)
{
    QStringList holding;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            holding << name;
    }
    return holding;
}

// Runs one test function (with its data tag) of this program in a child process with the
// environment variable set; true when it passed.
bool passesInAChild(const char *variable, const QString &value)
{
    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert(QLatin1String(variable), value);
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-class"), QStringLiteral("StorageTest"), function});
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit &&
           child.exitCode() == 0;
}

// What stands at a path, not following a link: kind, mode, size, inode, times and content
// (a link's text, a file's bytes, a folder's names). A file is read without touching its
// access time; that of a folder or a link moves as it is listed or followed, and a device's
// times move with other programs' use, so those are left out.
QByteArray pathState(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0)
        return QByteArrayLiteral("absent");
    const auto stamp = [](const struct timespec &t) {
        return QByteArray::number(qint64(t.tv_sec)) + '.' + QByteArray::number(qint64(t.tv_nsec));
    };
    QByteArray state =
        QByteArray::number(status.st_mode, 8) + ' ' + QByteArray::number(qint64(status.st_size)) + ' ' +
        QByteArray::number(quint64(status.st_ino)) + ' ' + QByteArray::number(quint64(status.st_rdev));
    if (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))
        state += ' ' + stamp(status.st_atim);
    if (!S_ISCHR(status.st_mode) && !S_ISBLK(status.st_mode))
        state += ' ' + stamp(status.st_mtim) + ' ' + stamp(status.st_ctim);
    if (S_ISLNK(status.st_mode)) {
        state += " -> " + QFile::encodeName(QFile::symLinkTarget(path));
    } else if (S_ISDIR(status.st_mode)) {
        state += ' ' + QDir(path)
                           .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                           .join(u',')
                           .toUtf8();
    } else if (S_ISREG(status.st_mode)) {
        const int fd = ::open(name.constData(), O_RDONLY | O_NOATIME | O_CLOEXEC);
        QFile file;
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArrayLiteral("unreadable");
        state += ' ' + file.readAll();
    }
    return state;
}

// Whether this process, while a call runs, waits for a lock on a folder: /proc/locks lists every
// lock request that waits, with its process and the file it waits on. Once it sees one, it has
// the holder let go, so that the call ends and the test fails on the wait it saw instead of
// hanging until QtTest's watchdog. Where that list cannot be read, a call still running after
// kUnlistedWaitSeconds (a save takes milliseconds) counts as a wait.
class LockWaitWatch final
{
public:
    static constexpr int kUnlistedWaitSeconds = 30;

    LockWaitWatch(const QString &folder, std::function<void()> letGo) : m_letGo(std::move(letGo))
    {
        struct stat status = {};
        m_known = ::stat(QFile::encodeName(folder).constData(), &status) == 0;
        m_folder = status;
        m_thread = std::thread([this] { watch(); });
    }
    ~LockWaitWatch() { stop(); }
    LockWaitWatch(const LockWaitWatch &) = delete;
    LockWaitWatch &operator=(const LockWaitWatch &) = delete;

    // Ends the watch; true when the call waited for a lock on the folder.
    bool stop()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_stopping.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_waited;
    }

private:
    // Whether /proc/locks lists a request of this process that waits on the folder; none when
    // the list cannot be read.
    std::optional<bool> listedWaiting() const
    {
        const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
        if (fd < 0 || !m_known) {
            if (fd >= 0)
                ::close(fd);
            return std::nullopt;
        }
        QByteArray list;
        char chunk[4096];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            list.append(chunk, n);
        }
        ::close(fd);
        const QByteArray pid = QByteArray::number(qint64(::getpid()));
        // "1: -> FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF", majors and minors in hex.
        for (const QByteArray &line : list.split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 7 || fields[1] != "->" || fields[5] != pid)
                continue;
            const QList<QByteArray> file = fields[6].split(':');
            bool ok[3] = {};
            if (file.size() == 3 && file[0].toUInt(&ok[0], 16) == major(m_folder.st_dev) &&
                file[1].toUInt(&ok[1], 16) == minor(m_folder.st_dev) &&
                file[2].toULongLong(&ok[2]) == quint64(m_folder.st_ino) && ok[0] && ok[1] && ok[2])
                return true;
        }
        return false;
    }

    void watch()
    {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopped) {
            lock.unlock();
            const std::optional<bool> listed = listedWaiting();
            const bool waited = listed ? *listed
                                       : std::chrono::steady_clock::now() - start >
                                             std::chrono::seconds(kUnlistedWaitSeconds);
            lock.lock();
            if (waited) {
                m_waited = true;
                lock.unlock();
                m_letGo();
                return;
            }
            m_stopping.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_stopped; });
        }
    }

    std::function<void()> m_letGo;
    bool m_known = false;
    struct stat m_folder = {};
    std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
    bool m_waited = false;
    std::thread m_thread;
};

// While set, called just before each rename of this program with the name it gives, and before
// each removal by a folder's descriptor (unlinkat) with the name it takes away.
std::function<void(const char *name)> g_beforeNameChange;

} // namespace

// Every rename of this program and every unlinkat come here, so that a test sees what a save
// holds while it sweeps and at its rename.
extern "C" int rename(const char *from, const char *to) noexcept
{
    if (g_beforeNameChange)
        g_beforeNameChange(to);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int unlinkat(int folder, const char *name, int flags) noexcept
{
    if (g_beforeNameChange)
        g_beforeNameChange(name);
    return int(::syscall(SYS_unlinkat, folder, name, flags));
}

class StorageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void userDefaultsSurviveANewInstance()
    {
        TestEnvironment env;
        {
            UserDefaults defaults(env.dataDir() + QStringLiteral("/UserDefaults.ini"));
            defaults.setObject(QStringLiteral("中文 a+b&c"), QStringLiteral("loginCode"));
            defaults.setObject(qint64(1481700000), QStringLiteral("lockTime"));
            defaults.setObject(true, QStringLiteral("flag"));
        }
        UserDefaults again(env.dataDir() + QStringLiteral("/UserDefaults.ini"));
        QCOMPARE(again.stringForKey(QStringLiteral("loginCode")), QStringLiteral("中文 a+b&c"));
        QCOMPARE(again.integerForKey(QStringLiteral("lockTime")), qint64(1481700000));
        QVERIFY(again.boolForKey(QStringLiteral("flag")));
        QVERIFY(again.stringForKey(QStringLiteral("absent")).isNull());
        again.removeObjectForKey(QStringLiteral("lockTime"));
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("lockTime")));
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("loginCode")),
                 QStringLiteral("中文 a+b&c"));
    }

    // A burst of changes is read back at once but reaches the file in one write, soon after the
    // first change; synchronize() writes at once.
    void userDefaultsWriteABurstTogether()
    {
        TestEnvironment env;
        const QString path = env.dataDir() + QStringLiteral("/UserDefaults.ini");
        const auto onDisk = [&path](const QByteArray &line) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll().split('\n').contains(line);
        };
        UserDefaults::synchronizeStandardUserDefaults(); // no other store's write pending
        bool writtenBeforeTimer = true;
        SyncTimerWatch watch([&] { writtenBeforeTimer = onDisk("k0=0"); });
        UserDefaults defaults(path);
        for (int i = 0; i < 50; ++i)
            defaults.setObject(i, QStringLiteral("k%1").arg(i));
        QCOMPARE(defaults.integerForKey(QStringLiteral("k49")), qint64(49));
        QVERIFY(!onDisk("k0=0"));
        // Not on the next turn of the event loop either (a launch's first frame comes first).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!onDisk("k0=0"));
        // Pending until the timer of the promised delay fires, written when it does, once.
        QTRY_VERIFY(watch.firings > 0);
        QVERIFY(!writtenBeforeTimer);
        QVERIFY(onDisk("k0=0") && onDisk("k49=49"));
        QCOMPARE(watch.firings, 1);

        defaults.removeObjectForKey(QStringLiteral("k0"));
        defaults.setObject(QStringLiteral("b"), QStringLiteral("a"));
        QVERIFY(onDisk("k0=0"));
        defaults.synchronize();
        QVERIFY(!onDisk("k0=0"));
        QVERIFY(onDisk("a=b"));
    }

    // A change still unwritten when the application quits is on disk once it has quit, while
    // the store still lives (its timed write held back). Checked in a child run of this test.
    void userDefaultsWriteAtQuit()
    {
        const QString childFile = qEnvironmentVariable(kQuitChildFile);
        if (!childFile.isEmpty()) {
            SyncTimerWatch holdBack([] {}, true);
            UserDefaults defaults(childFile);
            defaults.setObject(QStringLiteral("b"), QStringLiteral("a"));
            QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
            QFile file(childFile);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().split('\n').contains("a=b"));
            return;
        }
        TestEnvironment env;
        const QString path = env.dataDir() + QStringLiteral("/UserDefaults.ini");
        QProcess child;
        QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
        childEnv.insert(QLatin1String(kQuitChildFile), path);
        child.setProcessEnvironment(childEnv);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-class"), QStringLiteral("StorageTest"), QStringLiteral("userDefaultsWriteAtQuit")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().split('\n').contains("a=b"));
    }

    void standardDefaultsFollowTheDataFolder()
    {
        TestEnvironment env;
        UserDefaults::standardUserDefaults().setObject(1, QStringLiteral("k"));
        env.replaceDataDir();
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("k")));
    }

    // A change still unwritten when its data folder is left and removed is written before the
    // folder goes, never later into a folder made again.
    void userDefaultsLeaveNoRemovedFolderBehind()
    {
        QString left;
        {
            TestEnvironment env;
            left = env.dataDir();
            UserDefaults::standardUserDefaults().setObject(1, QStringLiteral("k"));
        }
        QVERIFY(!QFileInfo::exists(left));
        TestEnvironment next;
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("k")));
        QVERIFY(!QFileInfo::exists(left));
    }

    // Nothing can be kept, the run goes on; the folder is not the client's to change.
    void aDefaultsPathThatIsAFolderIsLeftAsItIs()
    {
        TestEnvironment env;
        const QString path = env.dataDir() + QStringLiteral("/UserDefaults.ini");
        QVERIFY(QDir().mkdir(path));
        const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(path, mode));
        const QRegularExpression unkept(QStringLiteral("defaults cannot be kept.*folder.*UserDefaults\\.ini"));
        QTest::ignoreMessage(QtWarningMsg, unkept);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("defaults cannot be kept")));
        defaults.setObject(QStringLiteral("A10086"), QStringLiteral("loginCode"));
        defaults.synchronize();
        QCOMPARE(defaults.stringForKey(QStringLiteral("loginCode")), QStringLiteral("A10086"));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
    }

    void aDefaultsFileThatIsALinkIsNeitherNarrowedNorWrittenThrough_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("a link to a file") << true;
        QTest::newRow("a link to nothing") << false;
    }
    // What the link names is not the client's: its mode and bytes stay, nothing is made
    // where it points, and the link itself stays a link; the run keeps its values in memory.
    void aDefaultsFileThatIsALinkIsNeitherNarrowedNorWrittenThrough()
    {
        QFETCH(bool, targetExists);
        TestEnvironment env;
        const QString path = env.dataDir() + QStringLiteral("/UserDefaults.ini");
        const QString target = env.root() + QStringLiteral("/elsewhere.ini");
        const QByteArray content("[General]\nloginCode=B200\n");
        const QFile::Permissions mode =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
            file.close();
            QVERIFY(QFile::setPermissions(target, mode));
        }
        QVERIFY(QFile::link(target, path));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "defaults cannot be kept.*link and is not narrowed.*UserDefaults\\.ini")));
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("defaults")));
        QCOMPARE(defaults.stringForKey(QStringLiteral("loginCode")),
                 targetExists ? QStringLiteral("B200") : QString());
        defaults.setObject(QStringLiteral("A10086"), QStringLiteral("loginCode"));
        defaults.synchronize();
        UserDefaults::synchronizeStandardUserDefaults();
        QCOMPARE(defaults.stringForKey(QStringLiteral("loginCode")), QStringLiteral("A10086"));

        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
            QCOMPARE(QFileInfo(target).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
        QCOMPARE(QDir(env.dataDir()).entryList({QStringLiteral("UserDefaults*")}, QDir::AllEntries | QDir::System | QDir::Hidden),
                 QStringList{QStringLiteral("UserDefaults.ini")});
    }

    void aDefaultsFileReplacedByALinkAfterLaunchIsNotWrittenThrough_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("timedWrite");
        QTest::newRow("a link to a file, synchronize") << true << false;
        QTest::newRow("a link to a file, the timed write") << true << true;
        QTest::newRow("a link to nothing, synchronize") << false << false;
    }
    // What stands at the path is looked at again at every write: a link put there after the
    // store opened the file is not written through; the run keeps its values in memory.
    void aDefaultsFileReplacedByALinkAfterLaunchIsNotWrittenThrough()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, timedWrite);
        TestEnvironment env;
        const QString path = env.dataDir() + QStringLiteral("/UserDefaults.ini");
        const QString target = env.root() + QStringLiteral("/elsewhere.ini");
        const QByteArray content("[General]\nloginCode=B200\n");
        UserDefaults::synchronizeStandardUserDefaults(); // no other store's write pending
        QTest::failOnWarning(QRegularExpression(QStringLiteral("defaults cannot be kept.*(written|folder)")));
        UserDefaults defaults(path);
        defaults.setObject(QStringLiteral("A10086"), QStringLiteral("loginCode"));
        defaults.synchronize();
        QVERIFY(QFileInfo(path).isFile());

        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "defaults cannot be kept.*replaced by a link.*UserDefaults\\.ini")));
        defaults.setObject(QStringLiteral("C300"), QStringLiteral("loginCode"));
        defaults.setObject(7, QStringLiteral("lockTime"));
        if (timedWrite) {
            SyncTimerWatch watch([] {});
            QTRY_VERIFY(watch.firings > 0);
        } else {
            defaults.synchronize();
        }
        defaults.removeObjectForKey(QStringLiteral("lockTime"));
        defaults.setObject(1, QStringLiteral("flag"));
        defaults.synchronize();

        QCOMPARE(defaults.stringForKey(QStringLiteral("loginCode")), QStringLiteral("C300"));
        QVERIFY(!defaults.hasKey(QStringLiteral("lockTime")));
        QCOMPARE(defaults.integerForKey(QStringLiteral("flag")), qint64(1));
        QVERIFY(QFileInfo(path).isSymLink());
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    void foldersKeepTheirModesAndMadeOnesArePrivate_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0775, shared with a group") << 0775;
        QTest::newRow("1777, as /tmp") << 01777;
        QTest::newRow("0755") << 0755;
        QTest::newRow("0700") << 0700;
        QTest::newRow("missing, with two missing folders above") << -1;
    }
    // A data or keychain folder that exists (given with --data-dir or --keychain-dir, or left by
    // an older run), and a Documents or Caches folder in it, keeps its mode, so other users keep
    // the access they had. A folder the client makes, and each one above it that it makes on the
    // way, is made 0700, whatever the file-creation mask; the client's files are 0600.
    void foldersKeepTheirModesAndMadeOnesArePrivate()
    {
        QFETCH(int, mode);
        TestEnvironment env;
        const QString above = env.root() + QStringLiteral("/given");
        const QString data = above + QStringLiteral("/below/data");
        const QString keychain = above + QStringLiteral("/below/keychain");
        const auto modeOf = [](const QString &path) {
            struct stat status;
            return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
        };
        const QStringList given{data, keychain, data + QStringLiteral("/Documents"), data + QStringLiteral("/Caches")};
        if (mode >= 0) {
            for (const QString &folder : given) {
                QVERIFY(QDir().mkpath(folder));
                QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
            }
        }
        const auto restore = qScopeGuard([&given] {
            for (const QString &folder : given)
                ::chmod(QFile::encodeName(folder).constData(), 0700);
        });
        QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain|defaults")));

        const mode_t mask = ::umask(022);
        Paths::setDataDir(data);
        Paths::setKeychainDir(keychain);
        QCOMPARE(Paths::documents(), data + QStringLiteral("/Documents"));
        QCOMPARE(Paths::caches(), data + QStringLiteral("/Caches"));
        QCOMPARE(Paths::keychainDir(), keychain);
        ::umask(mask);
        QVERIFY(Keychain::setPasswordData("token", QStringLiteral("svc"), QStringLiteral("acct")));
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("A10086"), QStringLiteral("loginCode"));
        UserDefaults::synchronizeStandardUserDefaults();
        QFile document(Paths::documents() + QStringLiteral("/file"));
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.close();

        for (const QString &folder : given)
            QCOMPARE(modeOf(folder), mode >= 0 ? mode : 0700);
        if (mode < 0) {
            QCOMPARE(modeOf(above), 0700);
            QCOMPARE(modeOf(above + QStringLiteral("/below")), 0700);
        }
        for (const QString &file : {keychain + QStringLiteral("/keychain.json"),
                                    data + QStringLiteral("/UserDefaults.ini"), data + QStringLiteral("/Documents/file")})
            QCOMPARE(modeOf(file), 0600);
    }

    // A plain file left by an older run is narrowed to the owner.
    void anOlderDefaultsFileIsNarrowed()
    {
        TestEnvironment env;
        const QString path = env.dataDir() + QStringLiteral("/UserDefaults.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nloginCode=B200\n");
        file.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("defaults")));
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("loginCode")), QStringLiteral("B200"));
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    void keychainItemsSurviveAReinstall()
    {
        TestEnvironment env;
        const QByteArray secret("\x00\x01token\xff", 9);
        QVERIFY(Keychain::setPasswordData(secret, QStringLiteral("svc"), QStringLiteral("acct")));
        QVERIFY(Keychain::setPasswordData("other", QStringLiteral("svc"), QStringLiteral("acct2")));
        env.replaceDataDir();
        QCOMPARE(Keychain::passwordData(QStringLiteral("svc"), QStringLiteral("acct")), secret);
        QVERIFY(Keychain::passwordData(QStringLiteral("svc"), QStringLiteral("none")).isNull());
        QVERIFY(Keychain::deleteItem(QStringLiteral("svc"), QStringLiteral("acct")));
        QVERIFY(!Keychain::hasItem(QStringLiteral("svc"), QStringLiteral("acct")));
        QVERIFY(Keychain::hasItem(QStringLiteral("svc"), QStringLiteral("acct2")));

        const auto perms = QFile::permissions(Paths::keychainDir() + QStringLiteral("/keychain.json"));
        QCOMPARE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // What stands at the keychain's path after a token was kept: anything but a regular file
    // up to the bound reads as no items, with one log line, without reading it (a FIFO with no
    // writer, /dev/zero); the next write puts a keychain file in its place.
    void aKeychainThatIsNoFileOrTooLargeReadsEmpty_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("linked to /dev/zero") << QStringLiteral("zero") << true;
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << true;
        QTest::newRow("linked to a FIFO") << QStringLiteral("fifo link") << true;
        QTest::newRow("one byte over the bound") << QStringLiteral("over") << true;
        QTest::newRow("at the bound") << QStringLiteral("at") << false;
    }
    void aKeychainThatIsNoFileOrTooLargeReadsEmpty()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        TestEnvironment env;
        const QString service = QStringLiteral("KXRequestSession_Session");
        const QString path = Paths::keychainDir() + QStringLiteral("/keychain.json");
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(Keychain::setPasswordData("token", service, service));
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("token"));

        if (kind == QLatin1String("over") || kind == QLatin1String("at")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            const qint64 size = Keychain::kMaxFileBytes + (kind == QLatin1String("over") ? 1 : 0);
            QVERIFY(file.write(QByteArray(size - file.size(), ' ')) > 0);
        } else {
            QVERIFY(QFile::remove(path));
            const QString fifo = env.root() + QStringLiteral("/fifo");
            if (kind == QLatin1String("zero"))
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            else if (kind == QLatin1String("fifo"))
                QCOMPARE(::mkfifo(name.constData(), 0600), 0);
            else
                QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 && QFile::link(fifo, path));
        }

        if (refused) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                "^keychain file .*/keychain\\.json (is not a regular file|is larger than 1048576 bytes); it is read as empty$")));
        }
        QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain")));
        QCOMPARE(Keychain::passwordData(service, service), refused ? QByteArray() : QByteArray("token"));
        QCOMPARE(Keychain::hasItem(service, service), !refused); // asked again: no second line

        // The member logs in again: the token is written in place of what stood there.
        QVERIFY(Keychain::setPasswordData("again", service, service));
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("again"));
        struct stat status;
        QCOMPARE(::lstat(name.constData(), &status), 0);
        QVERIFY(S_ISREG(status.st_mode));
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
        QCOMPARE(::stat("/dev/zero", &status), 0);
        QVERIFY(S_ISCHR(status.st_mode));
    }

    // A link at the keychain's path, whatever it leads to, is replaced by the keychain's own
    // file: what it leads to, the links on the way and the folder that holds them stay as they
    // were, byte for byte, with their mode and times. A FIFO is held open for reading, so that a
    // write through the link shows in it instead of waiting for a reader.
    void aLinkAtTheKeychainsPathIsReplacedNotWrittenThrough_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("to a regular file") << QStringLiteral("file");
        QTest::newRow("to a file larger than the read bound") << QStringLiteral("large");
        QTest::newRow("to a link to a regular file") << QStringLiteral("link");
        QTest::newRow("to nothing") << QStringLiteral("dangling");
        QTest::newRow("to a FIFO") << QStringLiteral("fifo");
        QTest::newRow("to a device") << QStringLiteral("device");
        QTest::newRow("to a folder") << QStringLiteral("folder");
    }
    void aLinkAtTheKeychainsPathIsReplacedNotWrittenThrough()
    {
        QFETCH(QString, kind);
        TestEnvironment env;
        const QString service = QStringLiteral("KXRequestSession_Session");
        const QString path = Paths::keychainDir() + QStringLiteral("/keychain.json");
        const QString elsewhere = env.root() + QStringLiteral("/elsewhere");
        const QString target = elsewhere + QStringLiteral("/target");
        const QString between = elsewhere + QStringLiteral("/link");
        const QByteArray targetName = QFile::encodeName(target);
        QVERIFY(QDir().mkpath(elsewhere));

        if (kind == QLatin1String("file") || kind == QLatin1String("link") ||
            kind == QLatin1String("large")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray precious("precious 15 b\n\n");
            const qint64 size =
                kind == QLatin1String("large") ? 2 * Keychain::kMaxFileBytes : precious.size();
            for (qint64 written = 0; written < size; written += precious.size())
                QCOMPARE(file.write(precious), precious.size());
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(targetName.constData(), 0644), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(target));
        }
        const int reader = kind == QLatin1String("fifo")
                               ? ::open(targetName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                               : -1;
        const auto closeReader = qScopeGuard([reader] {
            if (reader >= 0)
                ::close(reader);
        });
        QVERIFY(kind != QLatin1String("fifo") || reader >= 0);
        if (QFileInfo::exists(target)) {
            QVERIFY(QFile::setPermissions(
                target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther |
                            (kind == QLatin1String("folder") ? QFile::ExeOwner : QFile::Permissions())));
            const struct timespec past[2] = {{1500000000, 0}, {1500000000, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, targetName.constData(), past, 0), 0);
        }
        const QString linkedTo = kind == QLatin1String("device") ? QStringLiteral("/dev/null")
                                 : kind == QLatin1String("link") ? between
                                                                 : target;
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(target, between));
        QVERIFY(QFile::link(linkedTo, path));

        Keychain::passwordData(service, service); // read through the link as before, with its own line
        const QStringList watched{target, between, elsewhere, QStringLiteral("/dev/null")};
        QByteArrayList before;
        for (const QString &p : watched)
            before << pathState(p);

        QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain")));
        QVERIFY(Keychain::setPasswordData("token", service, service));

        for (qsizetype i = 0; i < watched.size(); ++i)
            QCOMPARE(pathState(watched[i]), before[i]);
        if (reader >= 0) {
            char byte;
            QCOMPARE(::read(reader, &byte, 1), ssize_t(0)); // no writer came, and nothing was left
        }
        struct stat status;
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(S_ISREG(status.st_mode));
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(QByteArray("token").toBase64()));
        QCOMPARE(QDir(Paths::keychainDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("keychain.json")});
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("token"));
    }

    // Where no keychain file can be put (a folder at its path, a folder without write access),
    // the items are kept for the run, nothing is written into the folder, and the log says once
    // that the session cannot be kept. A removal is kept for the run only where the file holds
    // no such item.
    void aKeychainThatCannotBeWrittenIsKeptForTheRun_data()
    {
        QTest::addColumn<bool>("folderAtPath");
        QTest::addColumn<QString>("line");
        QTest::newRow("a folder at its path") << true << QStringLiteral("is a folder");
        QTest::newRow("a folder without write access")
            << false << QStringLiteral("cannot be written \\(.+\\)");
    }
    void aKeychainThatCannotBeWrittenIsKeptForTheRun()
    {
        QFETCH(bool, folderAtPath);
        QFETCH(QString, line);
        TestEnvironment env;
        const QString service = QStringLiteral("KXRequestSession_Session");
        const QString device = QStringLiteral("deviceIdentity");
        const QString path = Paths::keychainDir() + QStringLiteral("/keychain.json");
        const auto fileText = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        std::optional<UnwritableFile> unwritable;
        if (folderAtPath) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QVERIFY(Keychain::setPasswordData("earlier", service, service));
            unwritable.emplace(Paths::keychainDir());
            if (!unwritable->isReadOnly())
                QSKIP("this machine cannot make a folder read-only to this process");
        }
        const QByteArray onDisk = fileText();

        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                QStringLiteral(
                    "^keychain file .*/keychain\\.json %1; the session cannot be kept after this run$")
                    .arg(line)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain")));
        QVERIFY(Keychain::setPasswordData("identity", device, device));
        QVERIFY(Keychain::setPasswordData("token", service, service));
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("token"));
        // A folder at its path holds no token; a file in a folder without write access keeps
        // the earlier one, so there the removal is refused and the run keeps its token too.
        if (!folderAtPath) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                                   "^keychain file .*/keychain\\.json cannot be written "
                                                   "\\(.+\\); the item stays in it$")));
        }
        QCOMPARE(Keychain::deleteItem(service, service), folderAtPath);
        QCOMPARE(Keychain::passwordData(service, service), folderAtPath ? QByteArray() : QByteArray("token"));
        QVERIFY(Keychain::setPasswordData("next login", service, service));
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("next login"));
        QCOMPARE(Keychain::passwordData(device, device), QByteArray("identity"));

        QCOMPARE(QDir(Paths::keychainDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("keychain.json")});
        if (folderAtPath) {
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(
                QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        } else {
            QCOMPARE(fileText(), onDisk);
        }
    }

    // A removal that cannot be written (a full disk; here a file size limit of 0, in a child
    // run of this test, as a launch that logs out) removes the file, which needs no room, so no
    // later process reads the item back. The run keeps the file's other items and writes them
    // again with its next save that has room.
    void aRemovalThatCannotBeWrittenRemovesTheFile_data()
    {
        QTest::addColumn<bool>("otherItem");
        QTest::newRow("the token alone") << false;
        QTest::newRow("beside the device identity") << true;
    }
    void aRemovalThatCannotBeWrittenRemovesTheFile()
    {
        QFETCH(bool, otherItem);
        const QString service = QStringLiteral("KXRequestSession_Session");
        const QString device = QStringLiteral("deviceIdentity");
        const QString later = QStringLiteral("later");
        const QString childFolder = qEnvironmentVariable(kRemovalChildFolder);
        if (!childFolder.isEmpty()) {
            Paths::setKeychainDir(childFolder);
            const auto resetFolder = qScopeGuard([] { Paths::setKeychainDir(QString()); });
            const QString path = childFolder + QStringLiteral("/keychain.json");
            QCOMPARE(Keychain::passwordData(service, service), QByteArray("removal-token"));

            struct rlimit saved;
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            struct rlimit none = saved;
            none.rlim_cur = 0;
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &none), 0);
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(
                    QStringLiteral(
                        "^keychain file .*/keychain\\.json cannot be "
                        "written \\(.+\\); it is removed, so that the removed item is not read again; %1$")
                        .arg(otherItem ? QStringLiteral("its 1 other item\\(s\\) are kept for "
                                                        "this run only, until a save succeeds")
                                       : QStringLiteral("it held no other item"))));
            QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain")));
            const bool removed = Keychain::deleteItem(service, service);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
            std::signal(SIGXFSZ, oldHandler);

            QVERIFY(removed);
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(!Keychain::hasItem(service, service));
            QCOMPARE(Keychain::passwordData(device, device),
                     otherItem ? QByteArray("identity") : QByteArray());
            if (otherItem)
                QVERIFY(Keychain::setPasswordData("later item", later, later));
            return;
        }

        TestEnvironment env;
        if (otherItem)
            QVERIFY(Keychain::setPasswordData("identity", device, device));
        QVERIFY(Keychain::setPasswordData("removal-token", service, service));
        QVERIFY(passesInAChild(kRemovalChildFolder, env.keychainDir()));

        // A fresh read, as the next launch makes it: another folder, then this one again.
        const QString elsewhere = env.root() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        Paths::setKeychainDir(elsewhere);
        QVERIFY(!Keychain::hasItem(service, service));
        Paths::setKeychainDir(env.keychainDir());
        QVERIFY(!Keychain::hasItem(service, service));
        QCOMPARE(filesHolding(env.keychainDir(), QByteArray("removal-token").toBase64()), QStringList());
        QCOMPARE(Keychain::passwordData(device, device), otherItem ? QByteArray("identity") : QByteArray());
        QCOMPARE(Keychain::passwordData(later, later), otherItem ? QByteArray("later item") : QByteArray());
    }

    // A removal whose new file cannot be written for another reason than room answers false
    // with one line, and the item stays, in the file and in the run: only a save that found no
    // room removes the file. Each failure here holds for root too, but for the folder without
    // write access, which root gets only where the folder can be made immutable.
    void aRemovalThatCannotBeDoneKeepsTheItem_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder without write access")
            << QStringLiteral("unwritable") << QStringLiteral("Permission denied|Operation not permitted");
        QTest::newRow("too many open files") << QStringLiteral("descriptors") << QStringLiteral("Too many open files");
        QTest::newRow("a name too long for the new file")
            << QStringLiteral("long name") << QStringLiteral("File name too long");
    }
    void aRemovalThatCannotBeDoneKeepsTheItem()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        TestEnvironment env;
        const QString service = QStringLiteral("KXRequestSession_Session");
        QVERIFY(Keychain::setPasswordData("token", service, service));
        QString folder = env.keychainDir();
        if (failure == QLatin1String("long name")) {
            // The file's name takes the whole of PATH_MAX: it can be read and removed, but the
            // name of a new file beside it, seven letters longer, is refused.
            const int wanted = PATH_MAX - 1 - int(sizeof("/keychain.json") - 1);
            folder = env.root();
            while (wanted - QFile::encodeName(folder).size() > 250)
                folder += QLatin1Char('/') + QString(200, QLatin1Char('k'));
            folder += QLatin1Char('/') + QString(wanted - int(QFile::encodeName(folder).size()) - 1, QLatin1Char('k'));
            QCOMPARE(QFile::encodeName(folder).size(), wanted);
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::rename(QFile::encodeName(env.keychainDir() + QStringLiteral("/keychain.json")).constData(),
                              QFile::encodeName(folder + QStringLiteral("/keychain.json")).constData()),
                     0);
            Paths::setKeychainDir(folder);
            QCOMPARE(Keychain::passwordData(service, service), QByteArray("token"));
        }
        const QString path = folder + QStringLiteral("/keychain.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        file.close();
        std::optional<UnwritableFile> unwritable;
        if (failure == QLatin1String("unwritable")) {
            unwritable.emplace(folder);
            if (!unwritable->isReadOnly())
                QSKIP("this machine cannot make a folder read-only to this process");
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^keychain file .*/keychain\\.json cannot be written "
                                               "\\((%1)\\); the item stays in it$").arg(reason)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain")));
        bool removed = true;
        if (failure == QLatin1String("descriptors")) {
            // No descriptor is left: the lowest free one lies at the limit.
            struct rlimit saved;
            QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
            const int lowestFree = ::fcntl(0, F_DUPFD_CLOEXEC, 0);
            QVERIFY(lowestFree >= 0);
            ::close(lowestFree);
            struct rlimit none = saved;
            none.rlim_cur = rlim_t(lowestFree);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
            removed = Keychain::deleteItem(service, service);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        } else {
            removed = Keychain::deleteItem(service, service);
        }
        QVERIFY(!removed);
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("token"));
        unwritable.reset();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), onDisk);
        // A fresh read, as the next launch makes it, still finds the item.
        const QString elsewhere = env.root() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        Paths::setKeychainDir(elsewhere);
        QVERIFY(!Keychain::hasItem(service, service));
        Paths::setKeychainDir(folder);
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("token"));
    }

    // Another program's lock on the keychain's folder, held for as long as it likes (`flock -x`,
    // or another client stopped inside its save), never holds a save or a removal back nor fails
    // it: the login's token is in the file for the next launch, and after the logout it is not.
    // The other program lets go only when told; a call seen waiting for its lock has it told, so
    // that the test fails on that wait.
    void aSaveNeverWaitsForTheFoldersLock_data()
    {
        QTest::addColumn<int>("lock");
        QTest::newRow("held exclusively") << int(LOCK_EX);
        QTest::newRow("held shared") << int(LOCK_SH);
    }
    void aSaveNeverWaitsForTheFoldersLock()
    {
        QFETCH(int, lock);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString service = QStringLiteral("KXRequestSession_Session");
        const QString device = QStringLiteral("deviceIdentity");
        QVERIFY(Keychain::setPasswordData("identity", device, device));
        const QByteArray folder = QFile::encodeName(Paths::keychainDir());

        int ready[2];
        int release[2];
        QCOMPARE(::pipe2(ready, O_CLOEXEC), 0);
        QCOMPARE(::pipe2(release, O_CLOEXEC), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            // Only calls that are safe after a fork: holds the lock until told to let go.
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, lock) != 0)
                ::_exit(2);
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(2);
            char told = 0;
            ::_exit(::read(release[0], &told, 1) == 1 ? 0 : 3);
        }
        QVERIFY(holder > 0);
        ::close(ready[1]);
        // The read end stays open here too, so that telling a holder that has gone raises no SIGPIPE.
        bool reaped = false;
        const auto endHolder = qScopeGuard([&] {
            if (!reaped) {
                const char letGo = 1;
                [[maybe_unused]] const ssize_t written = ::write(release[1], &letGo, 1);
                ::waitpid(holder, nullptr, 0);
            }
            for (const int fd : {ready[0], release[0], release[1]})
                ::close(fd);
        });
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        const int probe = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(probe >= 0);
        QCOMPARE(::flock(probe, LOCK_EX | LOCK_NB), -1); // the other process holds it
        ::close(probe);

        // A fresh read, as the next launch makes it: another folder, then this one again.
        const QString elsewhere = env.root() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        const auto nextLaunchReads = [&] {
            Paths::setKeychainDir(elsewhere);
            Keychain::hasItem(service, service); // lets go of what this run kept of the folder
            Paths::setKeychainDir(env.keychainDir());
            return Keychain::passwordData(service, service);
        };
        const auto letGo = [&release] {
            const char told = 1;
            [[maybe_unused]] const ssize_t written = ::write(release[1], &told, 1);
        };
        const char *const saveWaited =
            "the save waited for the lock another program holds on the keychain's folder";
        const char *const removalWaited =
            "the removal waited for the lock another program holds on the keychain's folder";
        QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain")));
        {
            LockWaitWatch watch(env.keychainDir(), letGo);
            QVERIFY(Keychain::setPasswordData("login-token", service, service));
            QVERIFY2(!watch.stop(), saveWaited);
        }
        QCOMPARE(nextLaunchReads(), QByteArray("login-token"));
        QCOMPARE(filesHolding(env.keychainDir(), QByteArray("login-token").toBase64()),
                 QStringList{QStringLiteral("keychain.json")});

        {
            LockWaitWatch watch(env.keychainDir(), letGo);
            QVERIFY(Keychain::deleteItem(service, service));
            QVERIFY2(!watch.stop(), removalWaited);
        }
        QCOMPARE(nextLaunchReads(), QByteArray());
        QCOMPARE(Keychain::passwordData(device, device), QByteArray("identity"));
        QCOMPARE(filesHolding(env.keychainDir(), QByteArray("login-token").toBase64()), QStringList());
        QCOMPARE(QDir(env.keychainDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("keychain.json")});

        QCOMPARE(::write(release[1], &byte, 1), ssize_t(1));
        int status = 0;
        QCOMPARE(::waitpid(holder, &status, 0), holder);
        reaped = true;
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // A save removes the new files that saves killed before their rename left beside the
    // keychain file (they hold tokens): this user's regular files of the save's own pattern
    // only, never what a link leads to, only those older than any save takes (a younger one
    // may be the new file of a save of another process that found the folder locked and wrote
    // unlocked), and none while another process holds the folder's lock, shared (a save under
    // way) or exclusive. The age is the file's modification time, seconds before now.
    void aSaveRemovesWhatKilledSavesLeft_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("removed");
        const qint64 old = Keychain::kLeftoverAgeSeconds + 60;
        const QString leftover = QStringLiteral("keychain.json.aZ09xQ");
        QTest::newRow("a killed save's file") << leftover << QStringLiteral("file") << old << true;
        QTest::newRow("a live save's new file") << leftover << QStringLiteral("file") << qint64(0) << false;
        QTest::newRow("a slow save's new file")
            << leftover << QStringLiteral("file") << Keychain::kLeftoverAgeSeconds - 60 << false;
        QTest::newRow("one dated after a clock set back")
            << leftover << QStringLiteral("file") << -old << true;
        QTest::newRow("one left while another save runs")
            << leftover << QStringLiteral("held shared") << old << false;
        QTest::newRow("one left while another program holds the folder")
            << leftover << QStringLiteral("held exclusively") << old << false;
        QTest::newRow("five letters")
            << QStringLiteral("keychain.json.aZ09x") << QStringLiteral("file") << old << false;
        QTest::newRow("seven letters")
            << QStringLiteral("keychain.json.aZ09xQQ") << QStringLiteral("file") << old << false;
        QTest::newRow("a sign among the letters")
            << QStringLiteral("keychain.json.aZ-9xQ") << QStringLiteral("file") << old << false;
        QTest::newRow("another file's pattern")
            << QStringLiteral("settings.json.aZ09xQ") << QStringLiteral("file") << old << false;
        QTest::newRow("a link to a file") << leftover << QStringLiteral("link") << old << false;
        QTest::newRow("a folder") << leftover << QStringLiteral("folder") << old << false;
        QTest::newRow("another user's file") << leftover << QStringLiteral("foreign") << old << false;
    }
    void aSaveRemovesWhatKilledSavesLeft()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(qint64, age);
        QFETCH(bool, removed);
        TestEnvironment env;
        const QString service = QStringLiteral("KXRequestSession_Session");
        const QString leftover = Paths::keychainDir() + QLatin1Char('/') + name;
        const QString target = env.root() + QStringLiteral("/target");
        const QByteArray held = "{\"" + QByteArray("old token").toBase64() + "\"}";
        const auto writeFile = [&held](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(held) == held.size();
        };
        if (kind == QLatin1String("link")) {
            QVERIFY(writeFile(target));
            QVERIFY(QFile::link(target, leftover));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(leftover));
        } else {
            QVERIFY(writeFile(leftover));
        }
        struct timespec now;
        QCOMPARE(::clock_gettime(CLOCK_REALTIME, &now), 0);
        const struct timespec modified = {now.tv_sec - time_t(age), now.tv_nsec};
        const struct timespec times[2] = {modified, modified};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, AT_SYMLINK_NOFOLLOW),
                 0);
        if (kind == QLatin1String("foreign") &&
            ::chown(QFile::encodeName(leftover).constData(), 65534, 65534) != 0)
            QSKIP("this process cannot give a file to another user");
        // Another process's lock on the folder: a save between its new file and its rename
        // holds it shared; another program may hold it exclusively.
        const int lock = kind == QLatin1String("held shared")        ? LOCK_SH
                         : kind == QLatin1String("held exclusively") ? LOCK_EX
                                                                     : 0;
        const int otherProcess = lock != 0 ? ::open(QFile::encodeName(Paths::keychainDir()).constData(),
                                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                           : -1;
        const auto closeOtherProcess = qScopeGuard([otherProcess] {
            if (otherProcess >= 0)
                ::close(otherProcess);
        });
        QVERIFY(lock == 0 || (otherProcess >= 0 && ::flock(otherProcess, lock) == 0));
        const QByteArray before = pathState(leftover);
        const QByteArray targetBefore = pathState(target);

        QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain")));
        {
            // A save that waited for the other lock would wait for this very process.
            LockWaitWatch watch(Paths::keychainDir(), [otherProcess] { ::flock(otherProcess, LOCK_UN); });
            QVERIFY(Keychain::setPasswordData("token", service, service));
            QVERIFY2(!watch.stop(),
                     "the save waited for the lock another process holds on the keychain's folder");
        }
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("token"));
        QCOMPARE(pathState(leftover), removed ? QByteArrayLiteral("absent") : before);
        QCOMPARE(pathState(target), targetBefore);

        if (otherProcess >= 0) {
            // Once the other process has let go, the next save removes what is left.
            QCOMPARE(::flock(otherProcess, LOCK_UN), 0);
            QVERIFY(Keychain::deleteItem(service, service));
            QCOMPARE(pathState(leftover), QByteArrayLiteral("absent"));
        }
        QCOMPARE(filesHolding(Paths::keychainDir(), QByteArray("token").toBase64()),
                 Keychain::hasItem(service, service) ? QStringList{QStringLiteral("keychain.json")}
                                                     : QStringList());
    }

    // A save that finds the keychain's folder free holds it alone while it removes a killed
    // save's old file, so that no other save is under way then, and gives that up afterwards; it
    // holds the folder shared until its rename, as it does where another save already held it
    // shared. Another save that comes at this save's rename (once the first other save has let
    // go) can hold the folder shared too, and cannot take it alone, which it would need to
    // remove this save's new file.
    void aSaveSweepsAloneThenHoldsTheFolderSharedToItsRename_data()
    {
        QTest::addColumn<bool>("anotherSave");
        QTest::newRow("after its sweep") << false;
        QTest::newRow("beside another save") << true;
    }
    void aSaveSweepsAloneThenHoldsTheFolderSharedToItsRename()
    {
        QFETCH(bool, anotherSave);
        TestEnvironment env;
        const QString service = QStringLiteral("KXRequestSession_Session");
        const QString path = Paths::keychainDir() + QStringLiteral("/keychain.json");
        const QByteArray folder = QFile::encodeName(Paths::keychainDir());
        const QString leftover = Paths::keychainDir() + QStringLiteral("/keychain.json.aZ09xQ");
        {
            QFile file(leftover);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        struct timespec now;
        QCOMPARE(::clock_gettime(CLOCK_REALTIME, &now), 0);
        const struct timespec old = {now.tv_sec - time_t(Keychain::kLeftoverAgeSeconds + 60), 0};
        const struct timespec times[2] = {old, old};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, 0), 0);

        const int other = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(other >= 0);
        const auto closeOther = qScopeGuard([other] { ::close(other); });
        QVERIFY(!anotherSave || ::flock(other, LOCK_SH) == 0);

        // What a third save finds while this one sweeps and at its rename, each lock tried
        // without waiting.
        const auto tries = [&folder](int lock) {
            const int third = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool granted = third >= 0 && ::flock(third, lock | LOCK_NB) == 0;
            if (third >= 0)
                ::close(third);
            return granted;
        };
        bool swept = false;
        bool sharedRefusedInSweep = false;
        bool renamed = false;
        bool aloneRefused = false;
        bool sharedGranted = false;
        g_beforeNameChange = [&](const char *name) {
            const QString changed = QFile::decodeName(name).section(QLatin1Char('/'), -1);
            if (changed == QFileInfo(leftover).fileName()) {
                swept = true;
                sharedRefusedInSweep = !tries(LOCK_SH);
            } else if (changed == QFileInfo(path).fileName()) {
                renamed = true;
                ::flock(other, LOCK_UN);
                aloneRefused = !tries(LOCK_EX);
                sharedGranted = tries(LOCK_SH);
            }
        };
        const auto unhook = qScopeGuard([] { g_beforeNameChange = nullptr; });

        QTest::failOnWarning(QRegularExpression(QStringLiteral("keychain")));
        {
            LockWaitWatch watch(Paths::keychainDir(), [other] { ::flock(other, LOCK_UN); });
            QVERIFY(Keychain::setPasswordData("token", service, service));
            QVERIFY2(!watch.stop(),
                     "the save waited for the lock another save holds on the keychain's folder");
        }
        QCOMPARE(swept, !anotherSave);
        QVERIFY2(!swept || sharedRefusedInSweep, "the save swept the keychain's folder while another save "
                                                 "could hold it shared");
        QVERIFY(renamed);
        QVERIFY2(aloneRefused, "at its rename the save held nothing of the keychain's folder: another save "
                               "could take it alone and remove the save's new file");
        QVERIFY2(sharedGranted, "at its rename the save still held the keychain's folder alone: another save "
                                "could not hold it shared");
        QCOMPARE(QFileInfo::exists(leftover), anotherSave);
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("token"));
    }

    // The keychain is read once and kept: a change in place that keeps the file's size and
    // modification time is not seen; another file at the path (as another process writes it)
    // is; the client's own write is kept and on disk; another folder has its own items.
    void aKeychainIsReadOnce()
    {
        TestEnvironment env;
        const QString service = QStringLiteral("svc");
        const QString path = Paths::keychainDir() + QStringLiteral("/keychain.json");
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(Keychain::setPasswordData("first", service, service));
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("first"));

        const auto fileText = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray first = fileText();
        const QByteArray fifth = QByteArray(first).replace(QByteArray("first").toBase64(), QByteArray("fifth").toBase64());
        QVERIFY(fifth != first && fifth.size() == first.size());
        struct stat before;
        QCOMPARE(::stat(name.constData(), &before), 0);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(fifth), fifth.size());
        }
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        QCOMPARE(fileText(), fifth);
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("first"));

        {
            QSaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(fifth).replace(QByteArray("fifth").toBase64(), QByteArray("other").toBase64()));
            QVERIFY(file.commit());
        }
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("other"));

        QVERIFY(Keychain::setPasswordData("third", service, service));
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("third"));
        QVERIFY(fileText().contains(QByteArray("third").toBase64()));

        const QString elsewhere = env.root() + QStringLiteral("/keychain2");
        QVERIFY(QDir().mkpath(elsewhere));
        Paths::setKeychainDir(elsewhere);
        QVERIFY(!Keychain::hasItem(service, service));
        QVERIFY(Keychain::setPasswordData("second folder", service, service));
        Paths::setKeychainDir(env.keychainDir());
        QCOMPARE(Keychain::passwordData(service, service), QByteArray("third"));
    }
};

REGISTER_TEST(StorageTest);
#include "StorageTest.moc"

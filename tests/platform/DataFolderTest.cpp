#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "platform/DataFolderLock.h"
#include "platform/ImageLoader.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// What a folder holds: every entry's name, kind and mode, inode and size, and the bytes of
// every file, so a test sees any change.
QStringList dataFolderState(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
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

QString lockFileIn(const QString &folder)
{
    return folder + QLatin1Char('/') + QLatin1String(DataFolderLock::kFileName);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size();
}

// A process id that no running process has: a child's that has ended.
qint64 endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// What a folder holds beside the data folder in it, as dataFolderState() tells it.
QStringList stateBesideDataFolder(const QString &root, const QString &dataFolder)
{
    const QString data = dataFolder.mid(root.size());
    QStringList entries = dataFolderState(root);
    entries.removeIf([&data](const QString &entry) {
        return entry.startsWith(data + QLatin1Char(' ')) || entry.startsWith(data + QLatin1Char('/'));
    });
    return entries;
}

quint64 lockFileInode(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

nlink_t namesOf(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_nlink : 0;
}

enum class Obstacle {
    UnwritableFolder,
    FolderAtItsPlace,
    LinkAtItsPlace,
    FifoAtItsPlace,
    FileAsTheFolder,
    NoDescriptorLeft,
    SecondNameInAnUnwritableFolder,
    AnotherUsersFile,
};

enum class OtherNames {
    SecondNameOfAnotherFile, // ln notes client.lock
    EarlierHoldersFileOfSeveralNames,
};

// While set, called once just before this program's next lock of an open file description
// (F_OFD_SETLK), with the descriptor it locks.
std::function<void(int fd)> g_beforeOfdLock;
} // namespace

Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(OtherNames)

// Every fcntl of this program comes here, so that a test can act between a client's opening of
// its lock file and its lock.
extern "C" int fcntl(int fd, int command, ...)
{
    va_list rest;
    va_start(rest, command);
    void *argument = va_arg(rest, void *); // as the C library reads it: an int or a pointer
    va_end(rest);
    if (command == F_OFD_SETLK && g_beforeOfdLock)
        std::exchange(g_beforeOfdLock, nullptr)(fd);
    static const auto next = reinterpret_cast<int (*)(int, int, ...)>(::dlsym(RTLD_NEXT, "fcntl"));
    return next(fd, command, argument);
}

class DataFolderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first holder writes its process id into the lock file and keeps the folder; a second
    // finds it in use and changes nothing, also after the first process closes another
    // descriptor of the file or gives the file a second name. Once the first goes, the file is
    // empty and the folder free.
    void aHeldFolderIsInUseForEveryOtherHolder()
    {
        TestEnvironment env;
        const QString folder = env.dataDir();
        const QString file = lockFileIn(folder);
        {
            const DataFolderLock first(folder);
            QCOMPARE(first.state(), DataFolderLock::State::Held);
            QVERIFY(first.beginRun());
            QCOMPARE(contentOf(file), QByteArray::number(qint64(::getpid())) + '\n');
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QLatin1String(DataFolderLock::kFileName)});
            struct stat status;
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
            QCOMPARE(status.st_mode & 07777, mode_t(0600));
            const QStringList held = dataFolderState(folder);

            {
                QFile other(file);
                QVERIFY(other.open(QIODevice::ReadOnly));
            } // a lock of the process, not of its descriptor, would go with this one
            const DataFolderLock second(folder);
            QCOMPARE(second.state(), DataFolderLock::State::InUse);
            QCOMPARE(second.holderPid(), qint64(0)); // this process's own id is not another client's
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("the data folder %1 is in use by another "
                                                                         "client; this one ends")
                                                              .arg(folder)));
            QVERIFY(!second.beginRun());
            QVERIFY(Paths::inMemoryReason().isEmpty());
            QCOMPARE(dataFolderState(folder), held);

            // A second name the file gets while it is held (a backup's hard link) does not hide
            // that the folder is held.
            const QString backup = env.root() + QStringLiteral("/client.lock.backup");
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(backup).constData()), 0);
            QCOMPARE(DataFolderLock(folder).state(), DataFolderLock::State::InUse);
            QCOMPARE(contentOf(backup), QByteArray::number(qint64(::getpid())) + '\n');
            QVERIFY(QFile::remove(backup));
        }
        QCOMPARE(contentOf(file), QByteArray());
        const DataFolderLock third(folder);
        QCOMPARE(third.state(), DataFolderLock::State::Held);
    }

    void theHoldersNumberIsNamedWhileItsProcessRuns_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("named");
        QTest::newRow("a running process") << QByteArray::number(qint64(::getppid())) + '\n' << true;
        QTest::newRow("one that has ended") << QByteArray::number(endedProcessId()) + '\n' << false;
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("no number") << QByteArray("12ab\n") << false;
        QTest::newRow("zero") << QByteArray("0\n") << false;
        QTest::newRow("too large") << QByteArray("99999999999999999999\n") << false;
    }
    // A client finding the folder in use names the process whose id the file holds only while
    // that process runs: another program's lock, or one a killed client left its number under,
    // names none.
    void theHoldersNumberIsNamedWhileItsProcessRuns()
    {
        QFETCH(QByteArray, written);
        QFETCH(bool, named);
        TestEnvironment env;
        const QString file = lockFileIn(env.dataDir());
        QVERIFY(writeFile(file, written));
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const auto closed = qScopeGuard([fd] { ::close(fd); });
        struct flock lock{};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &lock), 0);

        const DataFolderLock client(env.dataDir());
        QCOMPARE(client.state(), DataFolderLock::State::InUse);
        QCOMPARE(client.holderPid(), named ? written.trimmed().toLongLong() : qint64(0));
        QCOMPARE(contentOf(file), written);
    }

    void theLockCannotBeHad_data()
    {
        QTest::addColumn<Obstacle>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder this user may not write")
            << Obstacle::UnwritableFolder << QStringLiteral("client.lock cannot be opened: ");
        QTest::newRow("a folder at the file's place")
            << Obstacle::FolderAtItsPlace << QStringLiteral("client.lock cannot be opened: Is a directory");
        QTest::newRow("a link at the file's place")
            << Obstacle::LinkAtItsPlace << QStringLiteral("client.lock cannot be opened: Too many levels of symbolic links");
        QTest::newRow("a FIFO at the file's place") << Obstacle::FifoAtItsPlace
                                                    << QStringLiteral("client.lock is not a regular file");
        QTest::newRow("a file at the folder's place")
            << Obstacle::FileAsTheFolder << QStringLiteral("client.lock cannot be opened: Not a directory");
        QTest::newRow("no descriptor left")
            << Obstacle::NoDescriptorLeft << QStringLiteral("client.lock cannot be opened: Too many open files");
        QTest::newRow("a file of other names in a folder this user may not write")
            << Obstacle::SecondNameInAnUnwritableFolder
            << QStringLiteral("client.lock has other names (2 links) and cannot be given to a fresh file: ");
        QTest::newRow("another user's file")
            << Obstacle::AnotherUsersFile << QStringLiteral("client.lock is another user's file");
    }
    // Where the lock cannot be had for a reason other than another holder, nothing in the folder
    // is made or changed (nor what a link there leads to), and the run goes on with what it would
    // write there kept in memory, said in one line with the reason.
    void theLockCannotBeHad()
    {
        QFETCH(Obstacle, obstacle);
        QFETCH(QString, reason);
        TestEnvironment env;
        QString folder = env.dataDir();
        const QString elsewhere = env.root() + QStringLiteral("/elsewhere");
        QVERIFY(writeFile(elsewhere, "another file"));
        std::optional<UnwritableFile> readOnly;
        switch (obstacle) {
        case Obstacle::UnwritableFolder:
            QVERIFY(writeFile(folder + QStringLiteral("/UserDefaults.ini"), "[General]\n"));
            readOnly.emplace(folder);
            if (!readOnly->isReadOnly())
                QSKIP("this machine lets the test make no folder read-only");
            break;
        case Obstacle::FolderAtItsPlace:
            QVERIFY(QDir().mkpath(lockFileIn(folder)));
            break;
        case Obstacle::LinkAtItsPlace:
            QVERIFY(QFile::link(elsewhere, lockFileIn(folder)));
            break;
        case Obstacle::FifoAtItsPlace:
            QCOMPARE(::mkfifo(QFile::encodeName(lockFileIn(folder)).constData(), 0600), 0);
            break;
        case Obstacle::FileAsTheFolder:
            folder = elsewhere;
            break;
        case Obstacle::NoDescriptorLeft:
            break;
        case Obstacle::SecondNameInAnUnwritableFolder:
            QCOMPARE(::link(QFile::encodeName(elsewhere).constData(),
                            QFile::encodeName(lockFileIn(folder)).constData()),
                     0);
            readOnly.emplace(folder);
            if (!readOnly->isReadOnly())
                QSKIP("this machine lets the test make no folder read-only");
            break;
        case Obstacle::AnotherUsersFile:
            QVERIFY(writeFile(lockFileIn(folder), "another user's\n"));
            if (::chown(QFile::encodeName(lockFileIn(folder)).constData(), ::geteuid() + 1, gid_t(-1)) != 0)
                QSKIP("this machine lets the test give no file to another user");
            break;
        }
        const QStringList before = dataFolderState(env.root());

        std::optional<DataFolderLock> lock;
        if (obstacle == Obstacle::NoDescriptorLeft) {
            // Every descriptor below the lowest free one is taken: with the limit there, none is left.
            const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            QVERIFY(lowestFree >= 0);
            ::close(lowestFree);
            struct rlimit limit;
            QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
            const rlim_t soft = limit.rlim_cur;
            limit.rlim_cur = rlim_t(lowestFree);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
            lock.emplace(folder);
            limit.rlim_cur = soft;
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        } else {
            lock.emplace(folder);
        }
        QCOMPARE(lock->state(), DataFolderLock::State::Unavailable);
        QVERIFY2(lock->reason().startsWith(reason), qPrintable(lock->reason()));
        QCOMPARE(dataFolderState(env.root()), before);

        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("the data folder %1 cannot be locked (%2): nothing in it is "
                                                       "written, renamed or removed, and what this run keeps stays in "
                                                       "memory until it ends")
                                            .arg(folder, lock->reason())));
        QVERIFY(lock->beginRun());
        QCOMPARE(Paths::inMemoryReason(), QStringLiteral("the data folder cannot be locked (%1)").arg(lock->reason()));
    }

    void aLockFileOfOtherNamesIsReplaced_data()
    {
        QTest::addColumn<OtherNames>("otherNames");
        QTest::newRow("a second name of another file (ln notes client.lock)") << OtherNames::SecondNameOfAnotherFile;
        QTest::newRow("a file of several names, an earlier holder's") << OtherNames::EarlierHoldersFileOfSeveralNames;
    }
    // A lock file with other names (a backup's hard links, or a file linked in from elsewhere) is
    // left as it is, its bytes and its other names, and a fresh file of one name, mode 0600, takes
    // the name client.lock: the client holds the folder with it, and nothing else is made there.
    void aLockFileOfOtherNamesIsReplaced()
    {
        QFETCH(OtherNames, otherNames);
        TestEnvironment env;
        const QString folder = env.dataDir();
        const QString file = lockFileIn(folder);
        QString otherName;
        switch (otherNames) {
        case OtherNames::SecondNameOfAnotherFile:
            otherName = env.root() + QStringLiteral("/notes");
            QVERIFY(writeFile(otherName, "another file"));
            QCOMPARE(::link(QFile::encodeName(otherName).constData(), QFile::encodeName(file).constData()), 0);
            break;
        case OtherNames::EarlierHoldersFileOfSeveralNames:
            otherName = env.root() + QStringLiteral("/copy-1");
            QVERIFY(writeFile(file, QByteArray::number(endedProcessId()) + '\n'));
            for (const QString &name : {QStringLiteral("/copy-1"), QStringLiteral("/copy-2")})
                QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(env.root() + name).constData()),
                         0);
            break;
        }
        const quint64 earlierInode = lockFileInode(file);
        const nlink_t names = namesOf(otherName);
        const QStringList others = stateBesideDataFolder(env.root(), folder);

        {
            const DataFolderLock lock(folder);
            QCOMPARE(lock.state(), DataFolderLock::State::Held);
            QVERIFY(lock.beginRun());
            QVERIFY(Paths::inMemoryReason().isEmpty());
            struct stat status;
            QCOMPARE(::lstat(QFile::encodeName(file).constData(), &status), 0);
            QVERIFY(quint64(status.st_ino) != earlierInode);
            QCOMPARE(quint64(status.st_ino), lock.fileInode());
            QCOMPARE(status.st_nlink, nlink_t(1));
            QCOMPARE(status.st_mode & 07777, mode_t(0600));
            QCOMPARE(status.st_uid, ::geteuid());
            QCOMPARE(contentOf(file), QByteArray::number(qint64(::getpid())) + '\n');
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     QStringList{QLatin1String(DataFolderLock::kFileName)});
            QCOMPARE(DataFolderLock(folder).state(), DataFolderLock::State::InUse);
            QCOMPARE(stateBesideDataFolder(env.root(), folder), others);
            QCOMPARE(namesOf(otherName), names - 1); // all but client.lock
        }
        QCOMPARE(contentOf(file), QByteArray());
        QCOMPARE(stateBesideDataFolder(env.root(), folder), others);
    }

    void aLockOnAFileThatLostItsNameCountsForNothing_data()
    {
        QTest::addColumn<bool>("oldFileStillLocked");
        QTest::newRow("the old file let go by the first") << false;
        QTest::newRow("the old file still locked by another program") << true;
    }
    // Two clients start on a folder whose client.lock has another name. The second has opened the
    // file; just before it locks it (the fcntl above runs the first then), the first takes the
    // folder and gives the name to a fresh file. The second's lock on the old file, or another
    // program's lock found there, counts for nothing: the second finds the folder in use by the
    // first, at the file that now has the name, and the old file keeps its bytes.
    void aLockOnAFileThatLostItsNameCountsForNothing()
    {
        QFETCH(bool, oldFileStillLocked);
        TestEnvironment env;
        const QString folder = env.dataDir();
        const QString notes = env.root() + QStringLiteral("/notes");
        QVERIFY(writeFile(notes, "another file"));
        QCOMPARE(::link(QFile::encodeName(notes).constData(), QFile::encodeName(lockFileIn(folder)).constData()), 0);
        std::optional<DataFolderLock> first;
        int oldFile = -1;
        bool oldFileLocked = false;
        const auto cleanUp = qScopeGuard([&oldFile] {
            g_beforeOfdLock = nullptr;
            if (oldFile >= 0)
                ::close(oldFile);
        });
        g_beforeOfdLock = [&](int) {
            first.emplace(folder);
            if (!oldFileStillLocked)
                return;
            oldFile = ::open(QFile::encodeName(notes).constData(), O_RDWR | O_CLOEXEC);
            struct flock lock{};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            oldFileLocked = oldFile >= 0 && ::fcntl(oldFile, F_OFD_SETLK, &lock) == 0;
        };

        const DataFolderLock second(folder);
        QVERIFY(first.has_value());
        QCOMPARE(first->state(), DataFolderLock::State::Held);
        QCOMPARE(oldFileLocked, oldFileStillLocked);
        QCOMPARE(second.state(), DataFolderLock::State::InUse);
        QCOMPARE(second.fileInode(), first->fileInode()); // the holder it would ask is the first
        QCOMPARE(lockFileInode(lockFileIn(folder)), first->fileInode());
        QCOMPARE(contentOf(notes), QByteArray("another file"));
        QCOMPARE(namesOf(notes), nlink_t(1));
    }

    // Where client.lock goes to another file between each open and lock, the client stops trying
    // after a few tries and runs with what it keeps in memory, saying why; the folder is left as
    // the other put it.
    void aLockFileReplacedAtEveryTryIsGivenUp()
    {
        TestEnvironment env;
        const QString folder = env.dataDir();
        const QByteArray file = QFile::encodeName(lockFileIn(folder));
        const QByteArray fresh = QFile::encodeName(folder + QStringLiteral("/fresh"));
        int replaced = 0;
        std::function<void(int)> replace = [&](int) {
            ++replaced;
            const int fd = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0 && ::close(fd) == 0 && ::rename(fresh.constData(), file.constData()) == 0)
                g_beforeOfdLock = replace;
        };
        const auto cleanUp = qScopeGuard([] { g_beforeOfdLock = nullptr; });
        g_beforeOfdLock = replace;

        const DataFolderLock lock(folder);
        g_beforeOfdLock = nullptr;
        QCOMPARE(lock.state(), DataFolderLock::State::Unavailable);
        QCOMPARE(lock.reason(), QStringLiteral("client.lock was given to another file each time it was locked (8 tries)"));
        QCOMPARE(replaced, 8);
        QCOMPARE(contentOf(lockFileIn(folder)), QByteArray());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^the data folder .* cannot be locked \\(client\\.lock was given")));
        QVERIFY(lock.beginRun());
        QVERIFY(!Paths::inMemoryReason().isEmpty());
    }

    // The lock's descriptor is closed in a program the holder starts (a link opener that outlives
    // the client): once the holder lets go, the folder is free, however long that program runs.
    void aProgramTheHolderStartsDoesNotKeepTheFolder()
    {
        TestEnvironment env;
        QProcess program;
        {
            const DataFolderLock holder(env.dataDir());
            QCOMPARE(holder.state(), DataFolderLock::State::Held);
            program.start(QStringLiteral("cat"), QStringList()); // runs until its input ends
            QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        }
        const DataFolderLock next(env.dataDir());
        QCOMPARE(next.state(), DataFolderLock::State::Held);
        QCOMPARE(program.state(), QProcess::Running);
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished());
    }

    // In a run kept in memory, Paths makes no folder, the user defaults keep their values for
    // the run (the file read, neither written nor narrowed), and the image loader keeps what it
    // loads in memory, removing nothing from its disk cache.
    void aRunKeptInMemoryWritesNothingInTheFolder()
    {
        TestEnvironment env;
        const QString data = env.dataDir();
        const QString defaultsFile = data + QStringLiteral("/UserDefaults.ini");
        QVERIFY(writeFile(defaultsFile, "[General]\nloginCode=B20001\n"));
        QCOMPARE(::chmod(QFile::encodeName(defaultsFile).constData(), 0644), 0);
        ImageLoader &loader = ImageLoader::sharedLoader();
        const QString damaged = QStringLiteral("http://127.0.0.1:1/damaged.png");
        const QString earlier = QStringLiteral("http://127.0.0.1:1/earlier.png");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(writeFile(loader.cachePathForKey(damaged), "not an image"));
        QVERIFY(image.save(loader.cachePathForKey(earlier), "PNG"));
        Paths::keepRunInMemory(QStringLiteral("the data folder cannot be locked (for the test)"));
        const QStringList before = dataFolderState(data);

        QCOMPARE(Paths::documents(), data + QStringLiteral("/Documents"));
        QVERIFY(!QFileInfo::exists(Paths::documents()));

        UserDefaults defaults(defaultsFile);
        QCOMPARE(defaults.stringForKey(QStringLiteral("loginCode")), QStringLiteral("B20001"));
        defaults.setObject(QStringLiteral("A10086"), QStringLiteral("loginCode"));
        defaults.setObject(true, QStringLiteral("flag"));
        defaults.synchronize();
        QCOMPARE(defaults.stringForKey(QStringLiteral("loginCode")), QStringLiteral("A10086"));
        QVERIFY(defaults.boolForKey(QStringLiteral("flag")));
        UserDefaults::standardUserDefaults().setObject(qint64(7), QStringLiteral("lockTime"));
        UserDefaults::synchronizeStandardUserDefaults();
        QCOMPARE(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("lockTime")), qint64(7));

        const QString fresh = QStringLiteral("http://127.0.0.1:1/fresh.png");
        loader.storeImage(image, fresh, true);
        QCOMPARE(loader.imageFromMemoryCache(fresh), image);
        QVERIFY(loader.imageFromDiskCache(damaged).isNull());
        QVERIFY(!loader.imageFromDiskCache(earlier).isNull());
        loader.removeImage(earlier);
        loader.clearDisk();

        FakeService service;
        QVERIFY(service.start());
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        service.setReply(QStringLiteral("downloaded.png"), ScriptedReply(200, png, "image/png"));
        QLabel view;
        bool delivered = false;
        loader.setImage(&view, QUrl(service.baseUrl() + QStringLiteral("downloaded.png")), {}, ImageLoader::NoOptions,
                        [&delivered](const ImageLoader::Result &result) { delivered = result.ok(); });
        QTRY_VERIFY(delivered);
        QVERIFY(!loader.imageFromMemoryCache(service.baseUrl() + QStringLiteral("downloaded.png")).isNull());

        QCOMPARE(dataFolderState(data), before);
        // The next folder is a new run's.
        env.replaceDataDir();
        QVERIFY(Paths::inMemoryReason().isEmpty());
    }
};

REGISTER_TEST(DataFolderTest);
#include "DataFolderTest.moc"

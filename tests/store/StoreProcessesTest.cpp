#include "OtherProgram.h"
#include "RawDatabase.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "store/DatabaseQueue.h"
#include "store/PayOrderDBHelper.h"
#include "store/StoreLockWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Set in a child run of this program: the data folder of the client it plays.
const char kStoreClientDataDir[] = "STORE_TEST_CLIENT_DATA_DIR";
const QByteArray kStoreClientAnswer("store client: ");

// The client in a child run: it opens every table of the store in the data folder it was
// given, then does what each line of its input asks ("write N" payout rows, "delete" the first
// of them, "prune" them to the last, "begin" or "end" a batch, "quit" as closing its window
// does) and answers each line once done. It goes when killed, when its input ends, or once it
// has quit.
void playStoreClient(const QString &dataDir)
{
    Paths::setDataDir(dataDir);
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
        t.table->theDataBaseQueue()->isUsable();
    int written = 0;
    const auto answer = [](const QByteArray &what) {
        std::fputs((kStoreClientAnswer + what + '\n').constData(), stdout);
        std::fflush(stdout);
    };
    answer("ready");
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        std::_Exit(1);
    for (QByteArray line = input.readLine().trimmed(); !line.isEmpty(); line = input.readLine().trimmed()) {
        if (line == "begin") {
            DatabaseQueue::beginBatch();
        } else if (line == "end") {
            DatabaseQueue::endBatch();
        } else if (line == "quit") {
            answer(line);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
            std::_Exit(0);
        } else if (line == "delete") {
            PayOrderDBHelper::shareInstance()->deleteMessageWithFatherOrderId(QStringLiteral("row-1"),
                                                                              QStringLiteral("A"));
        } else if (line == "prune") {
            PayOrderDBHelper::shareInstance()->synchronousMessageWithFatherOrderIdArray(
                {QStringLiteral("row-%1").arg(written)}, QStringLiteral("A"));
        } else if (line.startsWith("write ")) {
            for (int i = line.mid(6).toInt(); i > 0; --i) {
                PayOrderDBHelper::shareInstance()->insertMessage(StoreFixture::notification(
                    QStringLiteral("A"), 1, QStringLiteral("row-%1").arg(++written), QStringLiteral("o")));
            }
        }
        answer(line);
    }
    std::_Exit(0);
}

// The parent's handle on a client in a child run of this program.
class StoreClient final
{
public:
    StoreClient(const QString &dataDir, const char *testFunction)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kStoreClientDataDir), dataDir);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("-class"), QStringLiteral("StoreProcessesTest"), QLatin1String(testFunction)});
    }
    ~StoreClient() { kill(); }
    StoreClient(const StoreClient &) = delete;
    StoreClient &operator=(const StoreClient &) = delete;

    bool isReady() { return waitFor("ready"); }

    // Sends one line and waits until the client says it is done with it.
    bool ask(const QByteArray &line)
    {
        m_process.write(line + '\n');
        return waitFor(line);
    }

    // True once the client has ended by itself.
    bool waitForExit(int ms) { return m_process.waitForFinished(ms) && m_process.exitStatus() == QProcess::NormalExit; }
    // What the client logged in `category` that was not read yet (its test run reports log
    // lines on its output), each line without the category.
    QStringList logLines(const QString &category)
    {
        const QString mark = category + QStringLiteral(": ");
        QStringList lines;
        const QByteArray output = m_process.readAllStandardOutput() + m_process.readAllStandardError();
        for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
            if (const qsizetype at = line.indexOf(mark); at >= 0)
                lines << line.mid(at + mark.size());
        }
        return lines;
    }

    // As a crash or the system would end it: no exit handler runs, nothing is closed.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    bool waitFor(const QByteArray &what) { return StoreFixture::waitForLine(m_process, kStoreClientAnswer + what); }

    QProcess m_process;
};

// Whether another process finds a lock on the byte range, as SQLite's own lock test does.
bool storeProcessesSeeALock(const QString &path, off_t start, off_t length)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only what may run in the child of a process with threads.
        const int fd = ::open(name.constData(), O_RDONLY);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        if (fd < 0 || ::fcntl(fd, F_GETLK, &lock) != 0)
            ::_exit(2);
        ::_exit(lock.l_type == F_UNLCK ? 1 : 0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int storeProcessesPayRows()
{
    RawDatabase raw;
    return raw.rows(QStringLiteral("select count(*) from PayOrderDBHelperTable")).value(0).toInt();
}

// A private copy that a run which has ended left in the temporary folder; its folder's path.
QString storeProcessesLeftoverCopy()
{
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    int status = 0;
    if (ended <= 0 || ::waitpid(ended, &status, 0) != ended)
        return {};
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/notification-store-%1-XXXXXX").arg(ended));
    QFile copy(folder.filePath(QStringLiteral("store.db")));
    if (!folder.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write("copy") != 4)
        return {};
    folder.setAutoRemove(false);
    return folder.path();
}
} // namespace

class StoreProcessesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With every table open, another process finds the store in use: SQLite's shared lock on
    // the file (the range it locks for readers) and on its log's index stay taken.
    void anotherProcessSeesTheStoreInUse()
    {
        TestEnvironment env;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
            t.table->insertMessage(
                StoreFixture::notification(QStringLiteral("A"), 1, QStringLiteral("1"), QStringLiteral("2")));
            QCOMPARE(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
        }
        const QString store = StoreFixture::storePath();
        constexpr off_t kSqliteSharedFirst = 0x40000000 + 2;
        constexpr off_t kSqliteSharedSize = 510;
        QVERIFY(storeProcessesSeeALock(store, kSqliteSharedFirst, kSqliteSharedSize));
        constexpr off_t kSqliteShmDeadManSwitch = 128;
        QVERIFY(storeProcessesSeeALock(store + QStringLiteral("-shm"), kSqliteShmDeadManSwitch, 1));
    }

    // Another program reads the store between two sets of pushes and closes it again; the
    // client is then killed: every row is in the store.
    void aReaderBetweenTwoSetsOfWritesCostsNoRow()
    {
        const QString childDir = qEnvironmentVariable(kStoreClientDataDir);
        if (!childDir.isEmpty())
            return playStoreClient(childDir);
        TestEnvironment env;
        StoreClient client(env.dataDir(), "aReaderBetweenTwoSetsOfWritesCostsNoRow");
        QVERIFY(client.isReady());
        QVERIFY(client.ask("write 5"));
        QCOMPARE(storeProcessesPayRows(), 5); // the reader goes: the store would look unused to it
        QVERIFY(client.ask("write 5"));
        client.kill();
        QCOMPARE(storeProcessesPayRows(), 10);
    }

    // A batch's rows are stored when the batch ends (not before), and outlive the client
    // killed right after.
    void aBatchIsStoredWhenItEnds()
    {
        const QString childDir = qEnvironmentVariable(kStoreClientDataDir);
        if (!childDir.isEmpty())
            return playStoreClient(childDir);
        TestEnvironment env;
        StoreClient client(env.dataDir(), "aBatchIsStoredWhenItEnds");
        QVERIFY(client.isReady());
        QVERIFY(client.ask("begin"));
        QVERIFY(client.ask("begin"));
        QVERIFY(client.ask("write 3"));
        QVERIFY(client.ask("end"));
        QCOMPARE(storeProcessesPayRows(), 0);
        QVERIFY(client.ask("write 2"));
        QVERIFY(client.ask("end"));
        client.kill();
        QCOMPARE(storeProcessesPayRows(), 5);
    }

    void writesWaitingForALockAtQuit_data()
    {
        QTest::addColumn<QByteArrayList>("writes");
        QTest::addColumn<bool>("lockOutlastsTheClient");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("said");
        const QString locked =
            QStringLiteral("the notification store RemotePushMessageV13.db stayed locked by another program: ");
        QTest::newRow("the lock ends while the client quits") << QByteArrayList{"write 5"} << false << 5 << QStringList{};
        QTest::newRow("the lock ends while the client quits, a delete and a prune among the writes")
            << QByteArrayList{"write 3", "delete", "write 2", "prune"} << false << 1 << QStringList{};
        QTest::newRow("the lock outlasts the client")
            << QByteArrayList{"write 5"} << true << 0
            << QStringList{locked + QStringLiteral("5 notifications could not be written")};
        QTest::newRow("the lock outlasts the client, a delete and a prune among the writes")
            << QByteArrayList{"write 3", "delete", "write 2", "prune"} << true << 0
            << QStringList{locked + QStringLiteral("5 notifications and 2 other changes could not be written")};
        QTest::newRow("the lock outlasts the client, one notification and one delete")
            << QByteArrayList{"write 1", "delete"} << true << 0
            << QStringList{locked + QStringLiteral("1 notification and 1 other change could not be written")};
        QTest::newRow("the lock outlasts the client, a delete alone")
            << QByteArrayList{"delete"} << true << 0
            << QStringList{locked + QStringLiteral("0 notifications and 1 other change could not be written")};
    }
    // Writes made while another program holds the store locked wait in the client; when it
    // quits, they are written as soon as the lock ends, or, after a few seconds, said in one
    // line that counts the notifications and, apart, the other changes, and the client ends.
    void writesWaitingForALockAtQuit()
    {
        const QString childDir = qEnvironmentVariable(kStoreClientDataDir);
        if (!childDir.isEmpty())
            return playStoreClient(childDir);
        QFETCH(QByteArrayList, writes);
        QFETCH(bool, lockOutlastsTheClient);
        QFETCH(int, stored);
        QFETCH(QStringList, said);
        TestEnvironment env;
        StoreClient client(env.dataDir(), "writesWaitingForALockAtQuit");
        QVERIFY(client.isReady());
        QVERIFY(StoreFixture::otherProgram().hold(StoreFixture::storePath(), "BEGIN IMMEDIATE"));
        for (const QByteArray &write : writes)
            QVERIFY(client.ask(write));
        QVERIFY(client.ask("quit"));
        if (!lockOutlastsTheClient) {
            QTest::qWait(300); // the client is trying, most likely
            QVERIFY(StoreFixture::otherProgram().release());
        }
        QVERIFY(client.waitForExit(30000));
        StoreFixture::otherProgram().release();
        QCOMPARE(storeProcessesPayRows(), stored);
        QCOMPARE(client.logLines(QStringLiteral("client.store")), said);
    }

    // The copies that ended runs left in the temporary folder are removed once per run, when
    // the store is first opened: not again while another program's lock holds the open back,
    // nor when the open succeeds. A copy left meanwhile goes at the next launch.
    void leftoverCopiesAreRemovedOncePerRun()
    {
        const QString childDir = qEnvironmentVariable(kStoreClientDataDir);
        if (!childDir.isEmpty())
            return playStoreClient(childDir);
        TestEnvironment env;
        // A temporary folder of the test's own: other programs opening a store beside it remove
        // the leftovers they find in theirs. The clients inherit it.
        const QByteArray temporaryBefore = qgetenv("TMPDIR");
        QVERIFY(QDir().mkpath(env.root() + QStringLiteral("/tmp")));
        qputenv("TMPDIR", QFile::encodeName(env.root() + QStringLiteral("/tmp")));
        const auto restoreTemporary = qScopeGuard([&] {
            if (temporaryBefore.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", temporaryBefore);
        });
        const QString beforeLaunch = storeProcessesLeftoverCopy();
        QVERIFY(QFileInfo::exists(beforeLaunch + QStringLiteral("/store.db")));

        QVERIFY(QDir().mkpath(Paths::documents()));
        QVERIFY(StoreFixture::otherProgram().hold(StoreFixture::storePath(), "BEGIN IMMEDIATE"));
        auto client = std::make_unique<StoreClient>(env.dataDir(), "leftoverCopiesAreRemovedOncePerRun");
        QVERIFY(client->isReady()); // the lock held its first open back
        QVERIFY(!QFileInfo::exists(beforeLaunch));
        const QString duringRun = storeProcessesLeftoverCopy();
        QVERIFY(QFileInfo::exists(duringRun + QStringLiteral("/store.db")));
        QVERIFY(client->ask("write 3"));
        QVERIFY(StoreFixture::otherProgram().release());
        // The client's last refusal is older than its wait between two tries: the next write opens the store.
        QThread::msleep(StoreLockWait::kRetryMs + 50);
        QVERIFY(client->ask("write 2"));
        QCOMPARE(storeProcessesPayRows(), 5);
        QVERIFY(QFileInfo::exists(duringRun + QStringLiteral("/store.db")));

        client.reset();
        client = std::make_unique<StoreClient>(env.dataDir(), "leftoverCopiesAreRemovedOncePerRun");
        QVERIFY(client->isReady());
        QVERIFY(!QFileInfo::exists(duringRun));
    }
};

REGISTER_TEST(StoreProcessesTest);
#include "StoreProcessesTest.moc"

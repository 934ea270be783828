#include "LongPath.h"
#include "OtherProgram.h"
#include "RecoveryFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "store/DatabaseQueue.h"
#include "store/HomeMessageDBHelper.h"
#include "store/PayOrderDBHelper.h"
#include "store/StoreSalvage.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/syscall.h>

using namespace Recovery;
using StoreFixture::notification;

namespace {
// Points the middle branch of a table's root (an interior page) back at the root itself.
bool pointBranchAtRoot(const QString &path, qint64 root, qint64 size)
{
    const QByteArray bytes = page(path, root, size);
    if (bytes.size() != size || bytes.at(0) != 0x05)
        return false;
    const auto number = [&bytes](int at, int count) {
        qint64 value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | quint8(bytes.at(at + i));
        return value;
    };
    const qint64 cells = number(3, 2);
    const qint64 cell = number(12 + 2 * int(cells / 2), 2);
    QByteArray pointer(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        pointer[i] = char(root >> (24 - 8 * i));
    return cells > 2 && writeBytes(path, (root - 1) * size + cell, pointer);
}

// The id of a process that has ended.
qint64 endedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child ? child : -1;
}

// A free name in the temporary folder of the shape of the private copies' folders.
QString copyFolderName(qint64 pid)
{
    const QTemporaryDir taken(QDir::tempPath() + QStringLiteral("/notification-store-%1-XXXXXX").arg(pid));
    return taken.path();
}

// While set, in this process: the notification store's connection that SQLite makes the file
// for (a new store) takes a cap of its pages, or finds another program holding the store with
// `g_newStoreLockSql`.
// With `g_lockAfterFirstCommit`, the other program takes the store only once the store's first
// commit in its log is in (the first table of a carry made): between the open and the carry.
int g_newStorePages = 0;
QByteArray g_newStoreLockSql;
bool g_lockAfterFirstCommit = false;
QString g_newStorePath;

int holdAfterCommit(void *, sqlite3 *, const char *, int)
{
    if (!g_newStoreLockSql.isEmpty())
        StoreFixture::otherProgram().hold(g_newStorePath, std::exchange(g_newStoreLockSql, {}));
    return SQLITE_OK;
}

// Just before a commit; the hook after it is set here, since SQLite sets its own (the log's
// checkpoints) once the connection is made.
int watchNewStoreCommit(void *db)
{
    sqlite3_wal_hook(static_cast<sqlite3 *>(db), holdAfterCommit, nullptr);
    return 0;
}

int watchNewStore(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    const QByteArray file(sqlite3_db_filename(db, "main"));
    if (!file.endsWith("/RemotePushMessageV13.db") || QFileInfo(QFile::decodeName(file)).size() != 0)
        return SQLITE_OK;
    if (g_newStorePages > 0)
        sqlite3_exec(db, QByteArray("PRAGMA max_page_count=" + QByteArray::number(g_newStorePages)).constData(), nullptr,
                     nullptr, nullptr);
    g_newStorePath = QFile::decodeName(file);
    if (g_lockAfterFirstCommit)
        sqlite3_commit_hook(db, watchNewStoreCommit, db);
    else if (!g_newStoreLockSql.isEmpty())
        StoreFixture::otherProgram().hold(g_newStorePath, std::exchange(g_newStoreLockSql, {}));
    return SQLITE_OK;
}

// While set, in this process: the store's folder, and what its last sync made lasting. At each
// rename in it and each commit of the store, what the folder holds must have been synced: a
// step never relies on a rename that a power cut could still undo. The store's own names are
// SQLite's to sync.
struct FolderSyncWatch
{
    QString folder;
    dev_t device = 0;
    ino_t inode = 0;
    QMap<QString, ino_t> synced;
    QStringList unsynced; // the steps taken while the folder held what was not synced
};
FolderSyncWatch *g_syncWatch = nullptr;

QMap<QString, ino_t> watchedFolderEntries()
{
    QMap<QString, ino_t> entries;
    const QString store = QFileInfo(StoreFixture::storePath()).fileName();
    for (const QString &name : QDir(g_syncWatch->folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == store || name.endsWith(QLatin1String("-shm")) || name == store + QStringLiteral("-wal") ||
            name == store + QStringLiteral("-journal"))
            continue;
        struct stat info = {};
        if (::lstat(QFile::encodeName(g_syncWatch->folder + QLatin1Char('/') + name).constData(), &info) == 0)
            entries.insert(name, info.st_ino);
    }
    return entries;
}

void checkFolderSynced(const QString &step)
{
    if (!g_syncWatch)
        return;
    const QMap<QString, ino_t> now = watchedFolderEntries();
    if (now != g_syncWatch->synced)
        g_syncWatch->unsynced << QStringLiteral("%1 while the folder held %2, synced as %3")
                                     .arg(step, QStringList(now.keys()).join(QLatin1Char(',')),
                                          QStringList(g_syncWatch->synced.keys()).join(QLatin1Char(',')));
}

int checkSyncedAtCommit(void *)
{
    checkFolderSynced(QStringLiteral("a commit of the store"));
    return 0;
}

int watchStoreCommits(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    if (g_syncWatch && QByteArray(sqlite3_db_filename(db, "main")).endsWith("/RemotePushMessageV13.db"))
        sqlite3_commit_hook(db, checkSyncedAtCommit, nullptr);
    return SQLITE_OK;
}

// While set, in this process: the steps of a set-aside and the writes and syncs of the store's
// log, in their order ("write log", "sync log", "reserve <name>", "rename <name>").
QStringList *g_steps = nullptr;

QString descriptorName(int fd)
{
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget().section(QLatin1Char('/'), -1);
}

// While set, in this process: the rename of a file whose name matches fails as if the folder
// refused it (EPERM), after `g_beforeRefusal` has run. A launch that tries a refused rename
// again and again never ends: the program ends at once instead, with the reason.
QRegularExpression g_refusedRename;
std::function<void()> g_beforeRefusal;
int g_refusals = 0;
} // namespace

// Every rename of this program comes here: the sync watch checks it, a refused one fails.
extern "C" int rename(const char *from, const char *to) noexcept
{
    const QString name = QFile::decodeName(from).section(QLatin1Char('/'), -1);
    checkFolderSynced(QStringLiteral("the rename of %1").arg(name));
    if (g_steps)
        *g_steps << QStringLiteral("rename ") + name;
    if (!g_refusedRename.pattern().isEmpty() && g_refusedRename.match(name).hasMatch()) {
        if (g_beforeRefusal)
            std::exchange(g_beforeRefusal, {})();
        if (++g_refusals > 100) {
            std::fprintf(stderr, "FAIL: the launch tries the refused rename of %s again and again\n", qPrintable(name));
            std::abort();
        }
        errno = EPERM;
        return -1;
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

// And every sync: one of the watched folder makes what it holds lasting.
extern "C" int fsync(int fd)
{
    struct stat info = {};
    if (g_syncWatch && ::fstat(fd, &info) == 0 && info.st_dev == g_syncWatch->device && info.st_ino == g_syncWatch->inode)
        g_syncWatch->synced = watchedFolderEntries();
    if (g_steps && descriptorName(fd).endsWith(QLatin1String(".db-wal")))
        *g_steps << QStringLiteral("sync log");
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    if (g_steps && descriptorName(fd).endsWith(QLatin1String(".db-wal")))
        *g_steps << QStringLiteral("sync log");
    return int(::syscall(SYS_fdatasync, fd));
}

// And every write of the store's log (SQLite writes its files at an offset).
extern "C" ssize_t pwrite64(int fd, const void *bytes, size_t count, off_t offset)
{
    if (g_steps && (g_steps->isEmpty() || g_steps->constLast() != QLatin1String("write log")) &&
        descriptorName(fd).endsWith(QLatin1String(".db-wal")))
        *g_steps << QStringLiteral("write log");
    return ::syscall(SYS_pwrite64, fd, bytes, count, offset);
}

// And every file made: a set-aside name reserved.
extern "C" int open64(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    if (g_steps && (flags & O_EXCL) && QByteArray(path).contains(".db."))
        *g_steps << QStringLiteral("reserve ") + QFile::decodeName(path).section(QLatin1Char('/'), -1);
    return int(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

extern "C" int open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    return open64(path, flags, mode);
}

class StoreRecoveryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tables are made (and open their store) once, not inside a test's own transaction.
    void initTestCase()
    {
        TestEnvironment env;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
    }
    void cleanup()
    {
        // A failed check leaves no batch open for the next test.
        DatabaseQueue::endBatch();
        DatabaseQueue::endBatch();
        Paths::keepRunInMemory({});
    }

    void damagedPagesLoseOnlyTheirRows_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("pages overwritten while no client runs") << "at rest";
        QTest::newRow("pages overwritten during the run, rows written before the damage is found") << "during the run";
        QTest::newRow("pages overwritten during the run, found inside a batch") << "inside a batch";
    }
    // Two pages in the middle of a store of some 6,000 rows are overwritten: the store goes
    // aside untouched, and the new one holds every row of the other pages, those written after
    // the damage included; said once.
    void damagedPagesLoseOnlyTheirRows()
    {
        QFETCH(QString, when);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString store = StoreFixture::storePath();
        const bool running = when != QLatin1String("at rest");
        if (running) {
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                QVERIFY(t.table->theDataBaseQueue()->isUsable());
        }
        QHash<QString, QStringList> kept;
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma journal_mode=wal")), QStringList{"wal"});
            fillStore(raw, 1500);
            // The rows reach the file itself, where the pages are overwritten.
            QCOMPARE(raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)")), QStringList{"0|0|0"});
            const QList<LeafPage> leaves = leafPages(raw);
            QVERIFY(leaves.size() > 40);
            const qint64 size = pageSize(raw);
            QHash<QString, QList<std::pair<qint64, qint64>>> lost;
            for (const LeafPage &leaf : {leaves.at(leaves.size() / 2), leaves.at(leaves.size() / 2 + 7)}) {
                QVERIFY(overwriteWithRandomBytes(store, (leaf.page - 1) * size, size));
                lost[leaf.table].append(leaf.rowids);
            }
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                kept[t.name] = rowsOutside(tableRows(raw, t), lost.value(t.name));
        }
        const QByteArray damaged = fileBytes(store);

        int total = 0;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            total += kept.value(t.name).size();
        // Two pages of short rows hold a few hundred of them.
        QVERIFY2(total < 4 * 1500 && total > 4 * 1500 - 500, qPrintable(QString::number(total)));
        const QList<MessageModel> pushes{
            notification(QStringLiteral("A"), 1, QStringLiteral("push-1"), QStringLiteral("order")),
            notification(QStringLiteral("A"), 8, {}, QStringLiteral("push-2")),
            notification(QStringLiteral("A"), 13, {}, QStringLiteral("push-3"))};
        const QList<NotificationTable *> pushed{PayOrderDBHelper::shareInstance(), TakeOverOrderDBHelper::shareInstance(),
                                                HomeMessageDBHelper::shareInstance()};
        if (running) {
            // Written after the damage, before any statement reads a damaged page.
            if (when == QLatin1String("inside a batch"))
                DatabaseQueue::beginBatch();
            for (int i = 0; i < pushes.size(); ++i)
                pushed.at(i)->insertMessage(pushes.at(i));
            total += pushes.size();
        }
        // A batch's writes are not in the file set aside: they are made again in the new store.
        const int carried = when == QLatin1String("inside a batch") ? total - int(pushes.size()) : total;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kAsideLine.arg(carried)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        int read = 0;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            read += t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size();
        QCOMPARE(read, total);
        DatabaseQueue::endBatch();

        // With its log (which SQLite makes when it opens the store at rest).
        const QStringList aside = QDir(Paths::documents()).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                                     QDir::Files, QDir::Name);
        QCOMPARE(aside, (QStringList{aside.value(0), aside.value(0) + QStringLiteral("-wal")}));
        QCOMPARE(fileBytes(Paths::documents() + QLatin1Char('/') + aside.value(0)), damaged);
        QCOMPARE(leftToCarry(), QStringList());
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma quick_check")), QStringList{"ok"});
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
            QStringList rows = tableRows(raw, t);
            const int index = pushed.indexOf(t.table);
            if (running && index >= 0) {
                QVERIFY(!rows.isEmpty());
                const QString last = rows.takeLast();
                QVERIFY2(last.contains(QStringLiteral("push-%1").arg(index + 1)), qPrintable(last));
            }
            QCOMPARE(rows.size(), kept.value(t.name).size());
            QCOMPARE(rows, kept.value(t.name));
        }
    }

    // A store damaged inside, found with a journal that SQLite would play back into it on the
    // first read: the store goes aside with that journal as it was; the rows that can still
    // be read (as the journal leaves them) go into the new store.
    void aDamagedStoreGoesAsideWithItsHotJournal()
    {
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString store = StoreFixture::storePath();
        const QString scratch = env.root() + QStringLiteral("/scratch.db");
        const StoreFixture::StoreTable home = StoreFixture::storeTables().at(3);
        QStringList before;
        {
            // A store in the rollback mode, caught in the middle of a transaction that has
            // already written its journal and some pages: copied, that journal is hot.
            RawDatabase raw(scratch);
            fillStore(raw, 2000);
            before = tableRows(raw, home);
            QVERIFY(raw.run(QStringLiteral("pragma cache_size=2")));
            QVERIFY(raw.run(QStringLiteral("begin")));
            QVERIFY(raw.run(QStringLiteral("update HomeRemotePushMessage set theOrderId = 'changed' where userid <= 600")));
            QVERIFY(QFileInfo(scratch + QStringLiteral("-journal")).size() > 0);
            QVERIFY(QFile::copy(scratch, store));
            QVERIFY(QFile::copy(scratch + QStringLiteral("-journal"), store + QStringLiteral("-journal")));
            QVERIFY(raw.run(QStringLiteral("rollback")));
        }
        QList<LeafPage> leaves;
        qint64 size = 0;
        {
            RawDatabase raw(scratch);
            leaves = leafPages(raw);
            size = pageSize(raw);
        }
        // A page of rows the transaction did not change, so the journal cannot mend it.
        const auto damagedLeaf = std::find_if(leaves.begin(), leaves.end(), [&](const LeafPage &leaf) {
            return leaf.table == home.name && leaf.rowids.first > 1000;
        });
        QVERIFY(damagedLeaf != leaves.end());
        QVERIFY(overwriteWithRandomBytes(store, (damagedLeaf->page - 1) * size, size));
        const QByteArray damaged = fileBytes(store);
        const QByteArray journal = fileBytes(store + QStringLiteral("-journal"));
        const QStringList kept = rowsOutside(before, {damagedLeaf->rowids});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kAsideLine.arg(2000 * 3 + kept.size())));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(home.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), kept.size());

        const QStringList aside = QDir(Paths::documents()).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                                     QDir::Files, QDir::Name);
        QCOMPARE(aside, (QStringList{aside.value(0), aside.value(0) + QStringLiteral("-journal")}));
        const QString kept0 = Paths::documents() + QLatin1Char('/') + aside.value(0);
        QCOMPARE(fileBytes(kept0), damaged);
        QCOMPARE(fileBytes(kept0 + QStringLiteral("-journal")), journal);
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-journal")));
        RawDatabase raw;
        QCOMPARE(tableRows(raw, home), kept);
    }

    void aStoreThatStopsTakingWritesKeepsTheRunsRows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("batch");
        for (const bool batch : {false, true}) {
            const char *inside = batch ? ", inside a batch" : "";
            QTest::addRow("the store and its log made immutable%s", inside) << "immutable" << batch;
            QTest::addRow("the disk takes no more%s", inside) << "full" << batch;
        }
    }
    // Writes fail from some point of the run on: the store moves to memory with what it held,
    // said once; no notification of the run is lost, those of a batch open then included.
    void aStoreThatStopsTakingWritesKeepsTheRunsRows()
    {
        QFETCH(QString, how);
        QFETCH(bool, batch);
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        PayOrderDBHelper *pay = PayOrderDBHelper::shareInstance();
        TakeOverOrderDBHelper *takeOver = TakeOverOrderDBHelper::shareInstance();
        HomeMessageDBHelper *home = HomeMessageDBHelper::shareInstance();
        pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("R1"), QStringLiteral("O1")));
        takeOver->insertMessage(notification(QStringLiteral("A"), 8, {}, QStringLiteral("T1")));
        QVERIFY(home->theDataBaseQueue()->isUsable());

        std::unique_ptr<StoreFixture::ImmutableFile> lockedStore;
        std::unique_ptr<StoreFixture::ImmutableFile> lockedLog;
        if (how == QLatin1String("immutable")) {
            lockedStore = std::make_unique<StoreFixture::ImmutableFile>(store);
            lockedLog = std::make_unique<StoreFixture::ImmutableFile>(store + QStringLiteral("-wal"));
            if (!lockedStore->isImmutable() || !lockedLog->isImmutable())
                QSKIP("only root can make a file immutable here");
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^the notification store .*RemotePushMessageV13\\.db cannot be written "
                                               "any more \\(.+\\); notifications are kept for this run only$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        {
            std::unique_ptr<StoreFixture::FileSizeLimit> full;
            if (how == QLatin1String("full"))
                full = std::make_unique<StoreFixture::FileSizeLimit>(0);
            if (batch)
                DatabaseQueue::beginBatch();
            pay->insertMessage(notification(QStringLiteral("A"), 3, QStringLiteral("R2"), QStringLiteral("O2")));
            takeOver->insertMessage(notification(QStringLiteral("A"), 9, {}, QStringLiteral("T2")));
            home->insertMessage(notification(QStringLiteral("A"), 13, {}, QStringLiteral("1")));
            if (batch)
                DatabaseQueue::endBatch();
            if (full && !full->isLimited())
                QSKIP("no limit of the file size can be set here");
        }
        for (int round = 0; round < 2; ++round) {
            QVERIFY(pay->theDataBaseQueue()->isInMemory());
            QCOMPARE(pay->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 2 + round);
            QCOMPARE(takeOver->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 2);
            QCOMPARE(home->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
            pay->insertMessage(notification(QStringLiteral("A"), 1, QStringLiteral("R3"), QStringLiteral("O3")));
        }
        takeOver->synchronousMessageWithFatherOrderIdArray({QStringLiteral("T2")}, QStringLiteral("A"));
        QCOMPARE(takeOver->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), 1);
    }

    void aMisdirectedWriteIsCarriedToItsEnd_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a leaf overwritten with an earlier leaf of its table, the next leaf random") << "earlier";
        QTest::newRow("a leaf overwritten with a later leaf of its table, the next leaf random") << "later";
        QTest::newRow("a branch of the table's root leading back to the root") << "cycle";
    }
    // A page written where another belonged answers with rows out of order: the next launch
    // ends, and its new store holds every row that a read of each row by its id finds in a
    // copy of the damaged store, and no row that was never written; said once.
    void aMisdirectedWriteIsCarriedToItsEnd()
    {
        QFETCH(QString, damage);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString store = StoreFixture::storePath();
        const StoreFixture::StoreTable home = StoreFixture::storeTables().at(3);
        QSet<QString> written;
        QList<LeafPage> leaves;
        qint64 size = 0;
        qint64 root = 0;
        {
            RawDatabase raw;
            fillStore(raw, 3000);
            written = rowsOfAllTables(raw);
            for (const LeafPage &leaf : leafPages(raw)) {
                if (leaf.table == home.name)
                    leaves << leaf;
            }
            std::sort(leaves.begin(), leaves.end(),
                      [](const LeafPage &a, const LeafPage &b) { return a.rowids.first < b.rowids.first; });
            size = pageSize(raw);
            root = raw.rows(QStringLiteral("select rootpage from sqlite_master where name = ?"), {home.name})
                       .value(0)
                       .toLongLong();
        }
        QVERIFY(leaves.size() > 20);
        const qsizetype middle = leaves.size() / 2;
        if (damage == QLatin1String("cycle")) {
            QVERIFY(pointBranchAtRoot(store, root, size));
        } else {
            const qsizetype source = damage == QLatin1String("earlier") ? middle - 5 : middle + 5;
            QVERIFY(writeBytes(store, (leaves.at(middle).page - 1) * size, page(store, leaves.at(source).page, size)));
            QVERIFY(overwriteWithRandomBytes(store, (leaves.at(middle + 1).page - 1) * size, size));
        }
        // Each row read alone, by its id, from a copy; the reads that fail are skipped.
        const QSet<QString> readable = readableRowByRow(store, env.root() + QStringLiteral("/copy.db"), 3000);
        QVERIFY2(readable.size() < 4 * 3000 && readable.size() > 4 * 3000 - 500, qPrintable(QString::number(readable.size())));

        const std::optional<QString> output = launch(env.dataDir());
        QVERIFY2(output, "the next launch did not end within a minute");
        RawDatabase raw;
        const QSet<QString> carried = rowsOfAllTables(raw);
        QVERIFY2(carried.contains(readable),
                 qPrintable(QStringLiteral("%1 readable rows not carried").arg((readable - carried).size())));
        QVERIFY2(written.contains(carried),
                 qPrintable(QStringLiteral("%1 rows carried that were not written").arg((carried - written).size())));
        const QStringList said = storeLines(*output);
        QCOMPARE(said.size(), 1);
        QVERIFY2(QRegularExpression(kAsideLine.arg(carried.size())).match(said.first()).hasMatch(), qPrintable(said.first()));
    }

    // The rows of a store whose schema cannot be read are lost, and the log says so rather
    // than that the store was empty.
    void aStoreWhoseTablesCannotBeReadSaysItsNotificationsAreLost()
    {
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString store = StoreFixture::storePath();
        qint64 size = 0;
        {
            RawDatabase raw;
            fillStore(raw, 300);
            size = pageSize(raw);
        }
        // The schema's page, past the file's header.
        QVERIFY(overwriteWithRandomBytes(store, 100, size - 100));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^the notification store RemotePushMessageV13\\.db is damaged; it is kept as "
                                 ".*RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a new store is started; its "
                                 "notifications could not be read and are lost$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).isEmpty());
        QCOMPARE(leftToCarry(), QStringList());
    }

    // A carry that cannot be committed (the disk takes no more) leaves the new store its
    // tables, and says that rows were lost.
    void aCarryThatCannotBeCommittedLeavesTheTables()
    {
        TestEnvironment env;
        const QString damaged = env.root() + QStringLiteral("/damaged.db");
        const QString fresh = env.root() + QStringLiteral("/fresh.db");
        {
            RawDatabase raw(damaged);
            fillStore(raw, 3000);
        }
        sqlite3 *from = nullptr;
        sqlite3 *to = nullptr;
        const auto closed = qScopeGuard([&] {
            sqlite3_close_v2(from);
            sqlite3_close_v2(to);
        });
        QCOMPARE(sqlite3_open_v2(damaged.toUtf8().constData(), &from, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_open_v2(fresh.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                 SQLITE_OK);
        bool lost = false;
        int carried = -1;
        {
            const StoreFixture::FileSizeLimit full(64 * 1024);
            if (!full.isLimited())
                QSKIP("no limit of the file size can be set here");
            carried = StoreSalvage::carryReadableRows(from, to, NotificationTable::databaseTables(), &lost);
        }
        QCOMPARE(carried, 0);
        QVERIFY(lost);
        RawDatabase raw(fresh);
        QStringList tables;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            tables << t.name;
        tables.sort();
        QCOMPARE(raw.rows(QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                                         "'sqlite%' order by name")),
                 tables);
        QCOMPARE(raw.rows(QStringLiteral("pragma quick_check")), QStringList{"ok"});
    }

    void leftoverPrivateCopiesGoAtTheNextLaunch_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<bool>("removed");
        QTest::newRow("the copy of a run that was killed") << "killed" << true;
        QTest::newRow("the copy of a run that goes on") << "running" << false;
        QTest::newRow("a copy whose file is a link: the link goes, not what it points to") << "link inside" << true;
        QTest::newRow("a link of that name to a folder") << "link" << false;
        QTest::newRow("a folder of that name holding other files") << "other files" << false;
        QTest::newRow("a folder of that name of another user") << "other user" << false;
        QTest::newRow("a file of that name") << "file" << false;
    }
    // A private copy that a run left in the temporary folder, killed before it removed it,
    // goes at the next launch; nothing else of that shape is removed or followed.
    void leftoverPrivateCopiesGoAtTheNextLaunch()
    {
        QFETCH(QString, leftover);
        QFETCH(bool, removed);
        TestEnvironment env;
        // A temporary folder of this test's own: every client that opens a store removes the
        // leftovers it finds in its temporary folder, other test programs running beside this
        // one too.
        const QByteArray temporaryBefore = qgetenv("TMPDIR");
        const QString temporary = env.root() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(temporary));
        qputenv("TMPDIR", QFile::encodeName(temporary));
        const auto restoreTemporary = qScopeGuard([&] {
            if (temporaryBefore.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", temporaryBefore);
        });
        // What a link points to.
        const QString outside = env.root() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(writeFile(outside + QStringLiteral("/store.db"), "kept"));
        QProcess child;
        QString name;
        const auto removeLeftover = qScopeGuard([&] {
            child.kill();
            child.waitForFinished();
            if (QFileInfo(name).isSymLink() || QFileInfo(name).isFile())
                QFile::remove(name);
            else if (!name.isEmpty())
                QDir(name).removeRecursively();
        });
        if (leftover == QLatin1String("killed") || leftover == QLatin1String("running")) {
            const QString store = env.root() + QStringLiteral("/copied.db");
            {
                RawDatabase raw(store);
                fillStore(raw, 10);
            }
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QStringLiteral(STORE_LAUNCH_BINARY), {QStringLiteral("--copy"), store});
            QVERIFY(StoreFixture::waitForLine(child, "copied"));
            const QStringList made = QDir(QDir::tempPath())
                                         .entryList({QStringLiteral("notification-store-%1-*").arg(child.processId())},
                                                    QDir::Dirs | QDir::Hidden);
            QCOMPARE(made.size(), 1);
            name = QDir::tempPath() + QLatin1Char('/') + made.first();
            QVERIFY(QFileInfo::exists(name + QStringLiteral("/store.db")));
            if (leftover == QLatin1String("killed")) {
                child.kill();
                QVERIFY(child.waitForFinished());
            }
        } else {
            name = copyFolderName(endedPid());
            if (leftover == QLatin1String("link")) {
                QVERIFY(QFile::link(outside, name));
            } else if (leftover == QLatin1String("file")) {
                QVERIFY(writeFile(name, "a file"));
            } else {
                QVERIFY(QDir().mkdir(name));
                const QString copy = name + QStringLiteral("/store.db");
                QVERIFY(leftover == QLatin1String("link inside") ? QFile::link(outside + QStringLiteral("/store.db"), copy)
                                                                 : writeFile(copy, "copy"));
                if (leftover == QLatin1String("other files"))
                    QVERIFY(writeFile(name + QStringLiteral("/notes.txt"), "notes"));
                constexpr uid_t kNobody = 65534;
                if (leftover == QLatin1String("other user") &&
                    (::chown(QFile::encodeName(copy).constData(), kNobody, kNobody) != 0 ||
                     ::chown(QFile::encodeName(name).constData(), kNobody, kNobody) != 0))
                    QSKIP("only root can give a folder to another user here");
            }
        }

        // The next launch, a run of its own, opens the store.
        QVERIFY(launch(env.dataDir()).has_value());
        struct stat info = {};
        QCOMPARE(::lstat(QFile::encodeName(name).constData(), &info) == 0, !removed);
        if (!removed && S_ISDIR(info.st_mode))
            QVERIFY(QFileInfo::exists(name + QStringLiteral("/store.db")));
        QCOMPARE(fileBytes(outside + QStringLiteral("/store.db")), QByteArray("kept"));
        if (leftover == QLatin1String("running")) {
            // Once that run has ended, the next launch removes its copy.
            child.kill();
            QVERIFY(child.waitForFinished());
            QVERIFY(launch(env.dataDir()).has_value());
            QVERIFY(!QFileInfo::exists(name));
        }
    }

    void aCarryStoppedByAKillIsFinishedAtTheNextLaunch_data()
    {
        QTest::addColumn<int>("kills");
        QTest::addColumn<bool>("setAsideRemoved");
        QTest::newRow("killed during the carry") << 1 << false;
        QTest::newRow("killed during the carry and during the launch that takes it up") << 2 << false;
        QTest::newRow("killed during the carry, the set-aside file removed since") << 1 << true;
    }
    // A launch killed in the middle of the carry out of a damaged store of some 12,000 rows
    // leaves a new store without them; other programs store notifications in it. The next launch
    // that opens it holds every row that a read of each row of the set-aside file by its id
    // finds, once, beside those stored meanwhile; said once. A set-aside file that is gone by
    // then leaves nothing to carry, and nothing to say.
    void aCarryStoppedByAKillIsFinishedAtTheNextLaunch()
    {
        QFETCH(int, kills);
        QFETCH(bool, setAsideRemoved);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString store = StoreFixture::storePath();
        {
            RawDatabase raw;
            fillStore(raw, 3000);
            const QList<LeafPage> leaves = leafPages(raw);
            const qint64 size = pageSize(raw);
            // A leaf of the third table: the carry is stopped after the rows of the first two.
            const auto leaf = std::find_if(leaves.begin(), leaves.end(), [](const LeafPage &page) {
                return page.table == QLatin1String("TakeOverOrderDBHelperTable") && page.rowids.first > 1500;
            });
            QVERIFY(leaf != leaves.end());
            QVERIFY(overwriteWithRandomBytes(store, (leaf->page - 1) * size, size));
        }
        QStringList readable;
        QStringList meanwhile;
        for (int kill = 1; kill <= kills; ++kill) {
            QVERIFY2(killLaunchAt(env.dataDir(), QStringLiteral("inside the carry"), {}, 5000),
                     "the launch did not stop inside the carry");
            if (kill == 1) {
                const QStringList aside = setAsideFiles(QStringLiteral("uncarried"));
                QCOMPARE(aside.size(), 1);
                readable = withoutRowIds(readableRowByRow(aside.first(), env.root() + QStringLiteral("/copy.db"), 3000));
                QVERIFY2(readable.size() < 4 * 3000 && readable.size() > 4 * 3000 - 300,
                         qPrintable(QString::number(readable.size())));
            }
            RawDatabase raw;
            // Nothing of the carry was committed.
            QCOMPARE(carriedContents(raw), meanwhile);
            meanwhile += storeRowsMeanwhile(raw, QStringLiteral("meanwhile%1").arg(kill));
            meanwhile.sort();
            QCOMPARE(meanwhile.size(), 6 * kill);
        }
        if (setAsideRemoved) {
            const QStringList aside = setAsideFiles(QStringLiteral("uncarried"));
            QCOMPARE(aside.size(), 1);
            QVERIFY(QFile::remove(aside.first()));
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kResumedLine.arg(readable.size())));
        }
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());

        QStringList expected = setAsideRemoved ? meanwhile : readable + meanwhile;
        expected.sort();
        RawDatabase raw;
        const QStringList held = carriedContents(raw);
        QCOMPARE(held.size(), expected.size());
        QCOMPARE(held, expected);
        QCOMPARE(leftToCarry(), QStringList());
        QCOMPARE(setAsideFiles().size(), setAsideRemoved ? 0 : 1);

        // The next launch finds nothing left to carry.
        const std::optional<QString> again = launch(env.dataDir());
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(storeLines(*again), QStringList());
    }

    // A mark of an older client whose rows are partly in the store already (as a carry that had
    // committed some would leave it), beside rows stored meanwhile under row ids of the
    // set-aside file: each row of the set-aside file is there once, under its own row id, and
    // the rows stored meanwhile follow every carried row, in their order.
    void aMarkedCarryHoldsEachRowOnce()
    {
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString asideName = QStringLiteral("RemotePushMessageV13.db.damaged-20261214-020000");
        const QString aside = Paths::documents() + QLatin1Char('/') + asideName;
        QHash<QString, QStringList> asideRowsOfTable;
        {
            RawDatabase raw(aside);
            fillStore(raw, 300);
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                asideRowsOfTable[t.name] = tableRows(raw, t);
        }
        makeMarkedStore(asideName);
        QStringList meanwhile{QStringLiteral("HomeRemotePushMessage|B|13|kept")};
        {
            RawDatabase raw;
            QVERIFY(raw.run(QStringLiteral("attach database ? as aside"), {aside}));
            QVERIFY(raw.run(QStringLiteral("insert into main.PayOrderDBHelperTable select * from "
                                           "aside.PayOrderDBHelperTable where userid <= 50")));
            // Under row ids that rows of the set-aside file have.
            meanwhile += storeRowsMeanwhile(raw, QStringLiteral("meanwhile"));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kResumedLine.arg(4 * 300)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());

        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
            QStringList expected;
            for (const QString &row : std::as_const(meanwhile)) {
                if (row.startsWith(t.name + QLatin1Char('|')))
                    expected << row.mid(t.name.size() + 1);
            }
            QCOMPARE(rowsInOrder(raw, t, asideRowsOfTable.value(t.name)), expected);
        }
        QCOMPARE(leftToCarry(), QStringList());
    }

    void anOlderClientsStoreBringsItsMarks_data()
    {
        QTest::addColumn<bool>("heldAlready");
        QTest::addColumn<QString>("recordedAs");
        QTest::newRow("a file the set-aside store was still to take") << false << QString();
        QTest::newRow("a file the store holds already") << true << "RemotePushMessageV13.db.damaged-20261214-020000";
        QTest::newRow("a file the store holds already, recorded by the name it had before its set-aside name")
            << true << "RemotePushMessageV13.db.uncarried-20261214-020000";
    }
    // A file set aside by an older client, still to be carried, holds that client's mark of a
    // file set aside before it whose rows it was still to take: one launch carries both, each
    // once, each said in one line. Where the store holds that earlier file's rows already (its
    // record names it, by its set-aside name or the uncarried one it had before), the mark is not
    // followed again. A launch after it finds nothing left to carry.
    void anOlderClientsStoreBringsItsMarks()
    {
        QFETCH(bool, heldAlready);
        QFETCH(QString, recordedAs);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString firstName = QStringLiteral("RemotePushMessageV13.db.damaged-20261214-020000");
        const QString first = Paths::documents() + QLatin1Char('/') + firstName;
        QStringList expected;
        {
            RawDatabase raw(first);
            fillStore(raw, 100);
            expected = carriedContents(raw);
        }
        const QString second = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db.uncarried-20261215-010000");
        {
            RawDatabase raw(second);
            fillStore(raw, 0);
            QVERIFY(raw.run(QStringLiteral("create table PendingCarry (setAside text primary key not null)")));
            QVERIFY(raw.run(QStringLiteral("insert into PendingCarry (setAside) values (?)"), {firstName}));
            expected += storeRowsMeanwhile(raw, QStringLiteral("second"), 50);
        }
        if (heldAlready) {
            RawDatabase raw;
            fillStore(raw, 0);
            QVERIFY(raw.run(QStringLiteral("attach database ? as first"), {first}));
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                QVERIFY(raw.run(QStringLiteral("insert into main.%1 select * from first.%1").arg(t.name)));
            QVERIFY(raw.run(QStringLiteral("create table CarriedSetAside (name text primary key not null)")));
            QVERIFY(raw.run(QStringLiteral("insert into CarriedSetAside values (?)"), {recordedAs}));
        }
        expected.sort();
        const std::optional<QString> output = launch(env.dataDir());
        QVERIFY2(output, "the launch did not end within a minute");
        const QStringList said = storeLines(*output);
        QCOMPARE(said.size(), heldAlready ? 1 : 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db finishes the carry "
                                                   "from .*/RemotePushMessageV13\\.db\\.damaged-20261215-010000 that an "
                                                   "earlier run did not end: it now holds the 100 notifications that "
                                                   "could still be read from it$"))
                     .match(said.value(0))
                     .hasMatch(),
                 qPrintable(said.value(0)));
        if (!heldAlready)
            QCOMPARE(said.value(1), QStringLiteral("the notification store RemotePushMessageV13.db finishes the carry from "
                                                   "%1 that an earlier run did not end: it now holds the 400 "
                                                   "notifications that could still be read from it")
                                        .arg(first));
        QCOMPARE(carriedContents(RawDatabase()), expected);
        QCOMPARE(leftToCarry(), QStringList());
        const std::optional<QString> again = launch(env.dataDir());
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(storeLines(*again), QStringList());
        QCOMPARE(carriedContents(RawDatabase()), expected);
    }

    // A damaged store whose rows cannot be carried when it is set aside (the disk takes its new
    // tables, but no private copy of the old store) says that the next launch carries them, and
    // it does.
    void aCarryThatCannotBeMadeNowIsMadeAtTheNextLaunch()
    {
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        {
            RawDatabase raw;
            fillStore(raw, 3000);
            const qint64 size = pageSize(raw);
            const QList<LeafPage> leaves = leafPages(raw);
            QVERIFY(leaves.size() > 100);
            QVERIFY(overwriteWithRandomBytes(store, (leaves.at(leaves.size() / 2).page - 1) * size, size));
        }
        const QStringList readable = withoutRowIds(readableRowByRow(store, env.root() + QStringLiteral("/copy.db"), 3000));
        QVERIFY2(readable.size() < 4 * 3000 && readable.size() > 4 * 3000 - 300,
                 qPrintable(QString::number(readable.size())));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^the notification store RemotePushMessageV13\\.db is damaged; it is kept as "
                                 ".*RemotePushMessageV13\\.db\\.uncarried-\\d{8}-\\d{6} and a new store is started; "
                                 "its notifications could not be carried now, and the next launch carries them$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        {
            const StoreFixture::FileSizeLimit full(64 * 1024);
            if (!full.isLimited())
                QSKIP("no limit of the file size can be set here");
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                QVERIFY(t.table->theDataBaseQueue()->isUsable());
        }
        QCOMPARE(carriedContents(RawDatabase()), QStringList());
        QCOMPARE(leftToCarry().size(), 1);
        // This run leaves the store to the next launch.
        const QString dataDir = env.dataDir();
        env.replaceDataDir();
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());

        const std::optional<QString> output = launch(dataDir);
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList said = storeLines(*output);
        QCOMPARE(said.size(), 1);
        QVERIFY2(QRegularExpression(kResumedLine.arg(readable.size())).match(said.first()).hasMatch(),
                 qPrintable(said.first()));
        QCOMPARE(carriedContents(RawDatabase(store)), readable);
        QCOMPARE(leftToCarry(dataDir), QStringList());
    }

    void aMarkIsFollowedOnlyToAFileSetAsideBesideTheStore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a path out of the store's folder") << "../outside.db";
        QTest::newRow("a set-aside file's name leading out through a folder")
            << "RemotePushMessageV13.db.damaged-20261214-020000/../../outside.db";
        QTest::newRow("an absolute path") << "outside";
        QTest::newRow("the store itself") << "RemotePushMessageV13.db";
        QTest::newRow("a link of a set-aside file's name to a store elsewhere") << "link";
        QTest::newRow("a set-aside file's name that would break the log's line")
            << "RemotePushMessageV13.db.damaged-20261214-020000\nthe notification store is whole";
    }
    // An older client's mark that names anything but a file set aside beside the store is not
    // followed: said once and cleared; the store keeps its own rows and takes none.
    void aMarkIsFollowedOnlyToAFileSetAsideBesideTheStore()
    {
        QFETCH(QString, name);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString outside = QFileInfo(Paths::documents() + QStringLiteral("/../outside.db")).absoluteFilePath();
        {
            RawDatabase raw(outside);
            fillStore(raw, 100);
        }
        const QString asideName = QStringLiteral("RemotePushMessageV13.db.damaged-20261214-020000");
        const QString aside = Paths::documents() + QLatin1Char('/') + asideName;
        if (name == QLatin1String("outside")) {
            name = outside;
        } else if (name == QLatin1String("link")) {
            QVERIFY(QFile::link(outside, aside));
            name = asideName;
        } else if (name.startsWith(asideName)) {
            QVERIFY(QDir().mkpath(aside));
        }
        makeMarkedStore(name);
        QString shown;
        QDebug(&shown) << name;
        expectRefusedMarkLine(shown);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());

        RawDatabase raw;
        QCOMPARE(carriedContents(raw), QStringList{QStringLiteral("HomeRemotePushMessage|B|13|kept")});
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
        QCOMPARE(carriedContents(RawDatabase(outside)).size(), 4 * 100);
    }

    void aSetAsideWhoseNewStoreIsLockedIsCarriedWhenTheLockEnds_data()
    {
        QTest::addColumn<bool>("afterItsOpen");
        QTest::newRow("locked as SQLite makes it") << false;
        QTest::newRow("locked between its open and the carry") << true;
    }
    // A new store that another program holds locked as soon as SQLite makes it, or once the
    // client has opened it, before its carry: the other program stores notifications of its
    // own before it lets the lock go, and the client's notifications wait meanwhile. When the
    // lock ends, the store holds every readable row of the damaged store under its own row id,
    // then the other program's rows, then the client's, each once; the file is kept under its
    // uncarried name until then, and each step is said once.
    void aSetAsideWhoseNewStoreIsLockedIsCarriedWhenTheLockEnds()
    {
        QFETCH(bool, afterItsOpen);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, 1000);
        if (QTest::currentTestFailed())
            return;
        QByteArray sql("BEGIN IMMEDIATE;");
        for (const QByteArray &definition : NotificationTable::databaseTables())
            sql += definition + ';';
        sql += "insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) values ('B', 13, 'other-1'), "
               "('B', 13, 'other-2')";
        g_newStoreLockSql = sql;
        g_lockAfterFirstCommit = afterItsOpen;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchNewStore));
        const auto unwatched = qScopeGuard([] {
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchNewStore));
            g_newStoreLockSql.clear();
            g_lockAfterFirstCommit = false;
            StoreFixture::otherProgram().release();
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^the notification store RemotePushMessageV13\\.db is damaged; it is kept "
                                               "as .*/RemotePushMessageV13\\.db\\.uncarried-\\d{8}-\\d{6} and a new store "
                                               "is started$")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db now holds "
                                                               "the %1 notifications that could still be read from "
                                                               ".*/RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6}$")
                                                    .arg(rowCount(readable))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        HomeMessageDBHelper *home = HomeMessageDBHelper::shareInstance();
        QVERIFY(!home->theDataBaseQueue()->isUsable());
        QVERIFY(g_newStoreLockSql.isEmpty());
        QStringList stored{QStringLiteral("HomeRemotePushMessage|B|13|other-1"), QStringLiteral("HomeRemotePushMessage|B|13|other-2")};
        for (int i = 1; i <= 28; ++i) {
            home->insertMessage(notification(QStringLiteral("C"), 13, {}, QStringLiteral("pushed-%1").arg(i)));
            stored << QStringLiteral("HomeRemotePushMessage|C|13|pushed-%1").arg(i);
        }
        QCOMPARE(setAsideFiles(QStringLiteral("uncarried")).size(), 1);
        QVERIFY(StoreFixture::otherProgram().release());
        QTRY_COMPARE_WITH_TIMEOUT(home->queryAllMessagesWithMemberId(QStringLiteral("C")).size(), 28, 10000);

        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        QCOMPARE(orderDifferences(raw, readable, stored), QStringList());
        QCOMPARE(leftToCarry(), QStringList());
    }

    void aCarryWhoseWritesFailIsMadeByTheNextLaunch_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("the new store capped at 20 pages") << 20;
        QTest::newRow("the new store capped at 30 pages") << 30;
        QTest::newRow("the new store capped at 45 pages") << 45;
    }
    // The new store takes its tables but fills up in the middle of the carry: nothing of the
    // carry stays, the file keeps its uncarried name, and the line says that the next launch
    // carries the notifications; the run goes on storing its own. The next launch (with room)
    // holds every readable row under its own row id, then the run's, once each.
    void aCarryWhoseWritesFailIsMadeByTheNextLaunch()
    {
        QFETCH(int, pages);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, 1000);
        if (QTest::currentTestFailed())
            return;
        g_newStorePages = pages;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchNewStore));
        const auto unwatched = qScopeGuard([] {
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchNewStore));
            g_newStorePages = 0;
        });
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^the notification store RemotePushMessageV13\\.db is damaged; it is kept as "
                                 ".*/RemotePushMessageV13\\.db\\.uncarried-\\d{8}-\\d{6} and a new store is started; "
                                 "its notifications could not be carried now, and the next launch carries them$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
        HomeMessageDBHelper::shareInstance()->insertMessage(
            notification(QStringLiteral("C"), 13, {}, QStringLiteral("pushed-1")));
        PayOrderDBHelper::shareInstance()->insertMessage(
            notification(QStringLiteral("C"), 1, QStringLiteral("pushed-2"), QStringLiteral("order")));
        const QStringList stored{QStringLiteral("HomeRemotePushMessage|C|13|pushed-1"),
                                 QStringLiteral("PayOrderDBHelperTable|C|1|pushed-2|order")};
        {
            RawDatabase raw;
            QCOMPARE(carriedContents(raw), stored);
            QCOMPARE(leftToCarry().size(), 1);
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        }
        // This run leaves the store to the next launch.
        const QString dataDir = env.dataDir();
        env.replaceDataDir();
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());

        const std::optional<QString> output = launch(dataDir);
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList said = storeLines(*output);
        QCOMPARE(said.size(), 1);
        QVERIFY2(QRegularExpression(kResumedLine.arg(rowCount(readable))).match(said.first()).hasMatch(),
                 qPrintable(said.first()));
        RawDatabase raw(dataDir + QStringLiteral("/Documents/RemotePushMessageV13.db"));
        QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        QCOMPARE(orderDifferences(raw, readable, stored), QStringList());
        QCOMPARE(leftToCarry(dataDir), QStringList());
    }

    void aMarkThatCanNeverBeFollowedIsClearedWithItsLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("blob");
        const QByteArray name("RemotePushMessageV13.db.damaged-20261214-020000");
        QTest::newRow("a name too long for the file system") << name + QByteArray(300, 'x') << false;
        QTest::newRow("bytes that are not UTF-8, naming a set-aside file") << name + "\xff\xfe" << false;
        QTest::newRow("a blob holding a set-aside file's name") << name << true;
    }
    // An older client's mark that no file can ever answer is said once, in the line of a mark
    // that names no file set aside beside the store, and cleared: the next launch says nothing.
    // A set-aside file that a blob's bytes name is not read.
    void aMarkThatCanNeverBeFollowedIsClearedWithItsLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, blob);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        QVERIFY(QDir().mkpath(Paths::documents()));
        if (blob) {
            RawDatabase raw(Paths::documents() + QLatin1Char('/') + QString::fromLatin1(bytes));
            fillStore(raw, 10);
        }
        {
            RawDatabase raw;
            QVERIFY(raw.run(QStringLiteral("create table PendingCarry (setAside text primary key not null)")));
            const QString hex = QString::fromLatin1(bytes.toHex());
            QVERIFY(raw.run(blob ? QStringLiteral("insert into PendingCarry values (x'%1')").arg(hex)
                                 : QStringLiteral("insert into PendingCarry values (cast(x'%1' as text))").arg(hex)));
            QCOMPARE(raw.rows(QStringLiteral("select typeof(setAside) from PendingCarry")),
                     QStringList{blob ? "blob" : "text"});
        }
        QString shown;
        if (QString::fromUtf8(bytes).toUtf8() == bytes && !blob)
            QDebug(&shown) << QString::fromUtf8(bytes);
        else
            QDebug(&shown) << bytes;
        expectRefusedMarkLine(shown);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
            QCOMPARE(carriedContents(raw), QStringList());
        }
        const QString dataDir = env.dataDir();
        env.replaceDataDir();
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());
        const std::optional<QString> output = launch(dataDir);
        QVERIFY2(output, "the next launch did not end within a minute");
        QCOMPARE(storeLines(*output), QStringList());
    }

    // Each rename of a set-aside, and each commit of the store, happens only once the store's
    // folder holds lasting what came before it: the reservation before the journals move, the
    // journals before their file, the file before the new store's carry, the set-aside name's
    // reservation before the journals move again, and those before their file.
    void everySetAsideStepIsSyncedBeforeTheNext()
    {
        TestEnvironment env;
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, 1000);
        if (QTest::currentTestFailed())
            return;
        FolderSyncWatch watch;
        watch.folder = Paths::documents();
        struct stat folder = {};
        QCOMPARE(::stat(QFile::encodeName(watch.folder).constData(), &folder), 0);
        watch.device = folder.st_dev;
        watch.inode = folder.st_ino;
        g_syncWatch = &watch;
        watch.synced = watchedFolderEntries();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchStoreCommits));
        const auto unwatched = qScopeGuard([] {
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchStoreCommits));
            g_syncWatch = nullptr;
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kAsideLine.arg(rowCount(readable))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
        g_syncWatch = nullptr;
        // The last rename too is lasting before the run goes on.
        checkFolderSynced(QStringLiteral("the end of the set-aside"));
        QCOMPARE(watch.unsynced, QStringList());
        QVERIFY(!setAsideFile().isEmpty());
    }

    // The carry's commit reaches the disk (the store's log is synced with it) before the file it
    // carried takes its set-aside name, which relies on it; the store's own writes after it go
    // back to syncing only at checkpoints, as SQLite's default here does.
    void theCarrysCommitReachesTheDiskBeforeTheFileIsNamed()
    {
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, 500);
        if (QTest::currentTestFailed())
            return;
        QStringList steps;
        g_steps = &steps;
        const auto unwatched = qScopeGuard([] { g_steps = nullptr; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kAsideLine.arg(rowCount(readable))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(HomeMessageDBHelper::shareInstance()->theDataBaseQueue()->isUsable());
        // The log's last write before the reservation (the carry's commit) is synced before it.
        const qsizetype reserved = steps.indexOf(QRegularExpression(QStringLiteral("^reserve .*\\.damaged-.*")));
        QVERIFY2(reserved > 0, qPrintable(steps.join(QStringLiteral(", "))));
        const qsizetype written = steps.mid(0, reserved).lastIndexOf(QStringLiteral("write log"));
        QVERIFY2(written >= 0 && steps.mid(written, reserved - written).contains(QStringLiteral("sync log")),
                 qPrintable(steps.join(QStringLiteral(", "))));
        steps.clear();
        for (int i = 1; i <= 5; ++i)
            HomeMessageDBHelper::shareInstance()->insertMessage(
                notification(QStringLiteral("C"), 13, {}, QStringLiteral("pushed-%1").arg(i)));
        QCOMPARE(HomeMessageDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("C")).size(), 5);
        QVERIFY2(steps.contains(QStringLiteral("write log")) && !steps.contains(QStringLiteral("sync log")),
                 qPrintable(steps.join(QStringLiteral(", "))));
    }

    void aReservationThatAnotherFileTookIsLeftAlone_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("taken");
        const QString store = QStringLiteral("^RemotePushMessageV13\\.db-wal$");
        const QString uncarried = QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-[0-9-]+-wal$");
        QTest::newRow("the store's log cannot go aside") << store << false;
        QTest::newRow("the store's log cannot go aside, its name taken meanwhile") << store << true;
        QTest::newRow("the set-aside log cannot take its last name") << uncarried << false;
        QTest::newRow("the set-aside log cannot take its last name, taken meanwhile") << uncarried << true;
    }
    // A name reserved for a move that then fails before anything moved is removed again, but only
    // while it is still the empty file made for it: a file that another program put there
    // meanwhile stays as it is.
    void aReservationThatAnotherFileTookIsLeftAlone()
    {
        QFETCH(QString, refused);
        QFETCH(bool, taken);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, 500);
        if (QTest::currentTestFailed())
            return;
        g_refusedRename.setPattern(refused);
        QString reservation;
        g_beforeRefusal = [&] {
            const QStringList made =
                QDir(Paths::documents()).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("\\.(uncarried|damaged)-[0-9-]+$")));
            for (const QString &name : made) {
                const QString path = Paths::documents() + QLatin1Char('/') + name;
                if (QFileInfo(path).size() == 0)
                    reservation = path;
            }
            if (taken && !reservation.isEmpty()) {
                QFile::remove(reservation);
                writeFile(reservation, "another program's");
            }
        };
        const auto restored = qScopeGuard([] {
            g_refusedRename.setPattern({});
            g_beforeRefusal = {};
            g_refusals = 0;
        });
        const bool storeRefused = refused.contains(QLatin1String("db-wal"));
        if (storeRefused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                                   "^the notification store .*RemotePushMessageV13\\.db is damaged and "
                                                   "cannot be moved aside; .*notifications are kept for this run only$")));
        else
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral(
                                     "^the notification store RemotePushMessageV13\\.db is damaged; it is kept as "
                                     ".*/RemotePushMessageV13\\.db\\.uncarried-\\d{8}-\\d{6} and a new store is "
                                     "started, holding the %1 notifications that could still be read from it$")
                                     .arg(rowCount(readable))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(HomeMessageDBHelper::shareInstance()->theDataBaseQueue()->isUsable());
        QVERIFY2(!reservation.isEmpty(), "no name was reserved");
        if (taken)
            QCOMPARE(fileBytes(reservation), QByteArray("another program's"));
        else
            QVERIFY2(!QFileInfo::exists(reservation), qPrintable(reservation));
    }

    // A launch killed once its carry's commit is in, whose file then cannot take its set-aside
    // name (its folder refuses the rename): the next launch tries once, holds every row once,
    // goes on, and says nothing; a launch after it, where the rename goes through, gives the file
    // its name, again without a word or a row more.
    void aCarriedFileThatCannotTakeItsNameKeepsItsUncarriedOne()
    {
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        Readable readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, 500);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(killLaunchAt(env.dataDir(), QStringLiteral("after the carry's commit")), "the launch did not stop there");
        const QStringList uncarried = setAsideFiles(QStringLiteral("uncarried"));
        QCOMPARE(uncarried.size(), 1);
        g_refusedRename.setPattern(QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-[0-9-]+(-wal)?$"));
        const auto restored = qScopeGuard([] {
            g_refusedRename.setPattern({});
            g_refusals = 0;
        });
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
        QCOMPARE(g_refusals, 1);
        QCOMPARE(setAsideFiles(QStringLiteral("uncarried")), uncarried);
        QCOMPARE(orderDifferences(RawDatabase(), readable, {}), QStringList());
        g_refusedRename.setPattern({});
        const std::optional<QString> output = launch(env.dataDir());
        QVERIFY2(output, "the launch after did not end within a minute");
        QCOMPARE(storeLines(*output), QStringList());
        QCOMPARE(setAsideFiles(QStringLiteral("uncarried")), QStringList());
        QCOMPARE(setAsideFiles().size(), 1);
        QCOMPARE(orderDifferences(RawDatabase(), readable, {}), QStringList());
    }

    void aDataFolderThisRunDoesNotHoldIsOnlyRead_data()
    {
        QTest::addColumn<QString>("store");
        QTest::newRow("a store with its last rows in its log") << "log";
        QTest::newRow("a damaged store") << "damaged";
        QTest::newRow("a store beside a file set aside and not carried") << "uncarried";
    }
    // A run that could not take its data folder for itself reads the store by its bytes and
    // keeps what it reads, and every notification of its own, in memory: nothing in the folder
    // is made, written, renamed or removed, and the store says nothing (the run said why once).
    void aDataFolderThisRunDoesNotHoldIsOnlyRead()
    {
        QFETCH(QString, store);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        QStringList expected;
        if (store == QLatin1String("damaged")) {
            Readable readable;
            makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable, 500);
            expected = contentsOf(readable);
        } else {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma journal_mode=wal")), QStringList{"wal"});
            fillStore(raw, 50);
            raw.keepLogOnClose();
            expected = carriedContents(raw);
        }
        if (store == QLatin1String("uncarried")) {
            RawDatabase raw(Paths::documents() + QStringLiteral("/RemotePushMessageV13.db.uncarried-20261214-020000"));
            fillStore(raw, 10);
        }
        if (QTest::currentTestFailed())
            return;
        const QStringList names = QDir(Paths::documents()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        const QMap<QString, QByteArray> before = folderFiles();
        Paths::keepRunInMemory(QStringLiteral("the data folder's lock cannot be had"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QStringList shown;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
            QVERIFY(t.table->theDataBaseQueue()->isInMemory());
            shown << QString::number(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size());
        }
        int rows = 0;
        for (const QString &count : std::as_const(shown))
            rows += count.toInt();
        QCOMPARE(rows, expected.size());
        HomeMessageDBHelper::shareInstance()->insertMessage(
            notification(QStringLiteral("A"), 13, {}, QStringLiteral("pushed")));
        QCOMPARE(HomeMessageDBHelper::shareInstance()->queryAllMessagesWithMemberId(QStringLiteral("A")).size(),
                 shown.at(3).toInt() + 1);
        QCOMPARE(QDir(Paths::documents()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), names);
        QVERIFY(folderFiles() == before);
    }

    // A store of other bytes in a data folder whose path is so long that no set-aside name of
    // the store can be looked at (each is longer than a path may be): the search for a free name
    // ends at once, and the store, which cannot be moved aside, is read by its bytes, as a run
    // that does not hold its folder reads it; said once. Nothing in the folder changes, and the
    // next launch does the same.
    void aStoreThatCannotBeSetAsideIsReadByItsBytes()
    {
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString dataDir = pathOfLength(env.root() + QStringLiteral("/long"), 4030);
        QCOMPARE(QFile::encodeName(dataDir).size(), 4030);
        const QString documents = dataDir + QStringLiteral("/Documents");
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(writeFile(documents + QStringLiteral("/RemotePushMessageV13.db"), QByteArray(8192, 'x')));
        const QMap<QString, QByteArray> before = folderFiles(documents);
        for (int launches = 1; launches <= 2; ++launches) {
            const std::optional<QString> output = launch(dataDir);
            QVERIFY2(output, "the launch did not end within a minute");
            QCOMPARE(storeLines(*output),
                     QStringList{QStringLiteral("the notification store %1/RemotePushMessageV13.db is not a database and "
                                                "cannot be moved aside; the earlier notifications cannot be read and "
                                                "are not shown; notifications are kept for this run only")
                                     .arg(documents)});
            QVERIFY(folderFiles(documents) == before);
        }
    }

    void aFileCountsAsCarriedOnlyWhereARecordNamesIt_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("storeDamaged");
        QTest::newRow("names read as NULL: the record's root overwritten by a leaf of another table")
            << "misdirected" << true;
        QTest::newRow("a record that cannot be read") << "unreadable" << true;
        for (const bool damaged : {false, true}) {
            const char *store = damaged ? "the store damaged elsewhere" : "the store whole";
            QTest::addRow("an empty name, %s", store) << "empty" << damaged;
            QTest::addRow("the file's name held as bytes, %s", store) << "blob" << damaged;
            QTest::addRow("names of another shape, %s", store) << "other shape" << damaged;
            QTest::addRow("a table of another layout naming the file, %s", store) << "other layout" << damaged;
            QTest::addRow("a proper record of another file (the control), %s", store) << "other file" << damaged;
        }
    }
    // A store whose record of the files it holds is damaged or not this client's, beside a file
    // still under its uncarried name (kill came before its carry): that file counts as carried
    // only where a readable record names exactly it, so its rows are carried, and nothing that
    // is no record goes on into a new store. Two launches: every readable row of every file
    // once, nothing left uncarried, no line that a carry is left for later, and the second
    // launch says and changes nothing.
    void aFileCountsAsCarriedOnlyWhereARecordNamesIt()
    {
        QFETCH(QString, record);
        QFETCH(bool, storeDamaged);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString store = StoreFixture::storePath();
        const QString besideName = QStringLiteral("RemotePushMessageV13.db.uncarried-20261215-010000");
        const QString otherFile = QStringLiteral("RemotePushMessageV13.db.damaged-20200101-000000");
        QStringList expected;
        {
            RawDatabase raw(Paths::documents() + QLatin1Char('/') + besideName);
            fillStore(raw, 0);
            for (int i = 1; i <= 7; ++i) {
                const QString id = QStringLiteral("beside-%1").arg(i);
                QVERIFY(raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, "
                                               "theOrderId) values ('U', 13, ?)"),
                                {id}));
                expected << QStringLiteral("HomeRemotePushMessage|U|13|") + id;
            }
        }
        qint64 size = 0;
        QList<LeafPage> leaves;
        {
            RawDatabase raw;
            fillStore(raw, 300);
            if (record == QLatin1String("other layout")) {
                QVERIFY(raw.run(QStringLiteral("create table CarriedSetAside (file text, carriedAt integer)")));
                QVERIFY(raw.run(QStringLiteral("insert into CarriedSetAside values (?, 1)"), {besideName}));
            } else {
                QVERIFY(raw.run(QStringLiteral("create table CarriedSetAside (name text primary key not null)")));
                QVERIFY(raw.run(QStringLiteral("insert into CarriedSetAside values (?)"), {otherFile}));
            }
            if (record == QLatin1String("empty"))
                QVERIFY(raw.run(QStringLiteral("insert into CarriedSetAside values ('')")));
            if (record == QLatin1String("blob"))
                QVERIFY(raw.run(QStringLiteral("insert into CarriedSetAside values (cast(? as blob))"), {besideName}));
            if (record == QLatin1String("other shape")) {
                for (const QString &name : {QStringLiteral("../") + besideName, besideName + QStringLiteral("-wal"),
                                            QStringLiteral("notes.txt"), QStringLiteral("RemotePushMessageV13.db")})
                    QVERIFY(raw.run(QStringLiteral("insert into CarriedSetAside values (?)"), {name}));
            }
            leaves = leafPages(raw);
            size = pageSize(raw);
            if (record == QLatin1String("misdirected") || record == QLatin1String("unreadable")) {
                const qint64 root =
                    raw.rows(QStringLiteral("select rootpage from sqlite_master where name = 'CarriedSetAside'"))
                        .value(0)
                        .toLongLong();
                QVERIFY(root > 1);
                raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)"));
                if (record == QLatin1String("misdirected")) {
                    const auto home = std::find_if(leaves.begin(), leaves.end(), [](const LeafPage &leaf) {
                        return leaf.table == QLatin1String("HomeRemotePushMessage");
                    });
                    QVERIFY(home != leaves.end());
                    QVERIFY(writeBytes(store, (root - 1) * size, page(store, home->page, size)));
                    QCOMPARE(RawDatabase().rows(QStringLiteral("select distinct typeof(name) from CarriedSetAside")),
                             QStringList{"null"});
                } else {
                    QVERIFY(overwriteWithRandomBytes(store, (root - 1) * size, size));
                }
            }
        }
        if (storeDamaged) {
            const auto leaf = std::find_if(leaves.begin(), leaves.end(), [](const LeafPage &page) {
                return page.table == QLatin1String("GainOrderDBHelperTable") && page.rowids.first > 100;
            });
            QVERIFY(leaf != leaves.end());
            QVERIFY(overwriteWithRandomBytes(store, (leaf->page - 1) * size, size));
        }
        expected += withoutRowIds(readableRowByRow(store, env.root() + QStringLiteral("/copy.db"), 300));
        expected.sort();
        QVERIFY2(expected.size() > (storeDamaged ? 4 * 300 - 200 : 4 * 300), qPrintable(QString::number(expected.size())));

        const std::optional<QString> output = launch(env.dataDir());
        QVERIFY2(output, "the launch did not end within a minute");
        for (const QString &line : storeLines(*output))
            QVERIFY2(!line.contains(QLatin1String("tries again")) && !line.contains(QLatin1String("lost")), qPrintable(line));
        // A record that cannot be read is said once, with what may follow from it.
        const bool cannotTell = record == QLatin1String("unreadable") || record == QLatin1String("other layout");
        const QStringList told = storeLines(*output).filter(QRegularExpression(QStringLiteral(
            "^the notification store RemotePushMessageV13\\.db cannot tell which files set aside beside it (it holds|were "
            "held by .*) \\(its record of them (cannot be read|has another layout)\\): each of them is carried, none of "
            "their notifications twice, and notifications removed since may come back$")));
        QCOMPARE(told.size(), cannotTell ? 1 : 0);
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        const QStringList held = carriedContents(raw);
        QCOMPARE(held.size(), expected.size());
        QCOMPARE(held, expected);
        QCOMPARE(leftToCarry(), QStringList());
        // A new store takes on only records: names of files set aside beside it, as text.
        if (storeDamaged) {
            QStringList records = raw.rows(QStringLiteral("select typeof(name) || ':' || name from CarriedSetAside"));
            records.sort();
            QStringList wanted{QStringLiteral("text:") + besideName};
            if (record != QLatin1String("other layout") && record != QLatin1String("misdirected") &&
                record != QLatin1String("unreadable"))
                wanted << QStringLiteral("text:") + otherFile;
            for (const QString &line : storeLines(*output)) {
                const QRegularExpressionMatch aside =
                    QRegularExpression(QStringLiteral("kept as .*/(RemotePushMessageV13\\.db\\.)damaged-([0-9-]+) "))
                        .match(line);
                if (aside.hasMatch())
                    wanted << QStringLiteral("text:%1uncarried-%2").arg(aside.captured(1), aside.captured(2));
            }
            wanted.sort();
            QCOMPARE(records, wanted);
        }

        const QMap<QString, QByteArray> before = folderFiles();
        const std::optional<QString> again = launch(env.dataDir());
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(storeLines(*again), QStringList());
        QCOMPARE(carriedContents(RawDatabase()), expected);
        QCOMPARE(QStringList(folderFiles().keys()), QStringList(before.keys()));
    }

    void aStoreThatLosesEveryRowHoldsEachSetAsideRowOnce_data()
    {
        QTest::addColumn<int>("unreadable"); // files beside the store that hold no database; 0: the store's header is gone
        QTest::addColumn<QString>("heldByOther"); // the file another program holds in a transaction during the first launch
        QTest::addColumn<bool>("storeHoldsB");
        QTest::addColumn<bool>("otherLayoutKill");
        QTest::addColumn<QString>("stillToCarry"); // a file G, under its uncarried name, or marked by an older client
        QTest::addColumn<int>("waits"); // the carries of the first launch that wait for the next
        QTest::addColumn<bool>("others"); // beside them, a file of other bytes, a folder and a link under set-aside names
        QTest::newRow("the store's header gone") << 0 << "" << false << false << "" << 0 << false;
        QTest::newRow("the store's header gone, beside a file of other bytes, a folder and a link")
            << 0 << "" << false << false << "" << 0 << true;
        QTest::newRow("the store's header gone, B held by another program") << 0 << "B" << false << false << "" << 1 << false;
        QTest::newRow("two files that hold no database, in one launch") << 2 << "" << false << false << "" << 0 << false;
        QTest::newRow("one such file, the store holding B's rows") << 1 << "" << true << false << "" << 0 << false;
        QTest::newRow("one such file, the store holding B's rows, B held by another program") << 1 << "B" << true << false << "" << 1 << false;
        QTest::newRow("one such file, a record of another layout, killed after the carry's commit")
            << 1 << "" << false << true << "" << 0 << false;
        QTest::newRow("two such files, a record of another layout, killed after the first carry's commit")
            << 2 << "" << false << true << "" << 0 << false;
        QTest::newRow("one such file, beside a file still to be carried that another program holds")
            << 1 << "G" << false << false << "uncarried" << 1 << false;
        QTest::newRow("one such file, beside a marked file that another program holds, carried through a later file")
            << 1 << "G" << false << false << "marked" << 0 << false;
        QTest::newRow("one such file, beside a marked file carried through a later file") << 1 << "" << false << false << "marked" << 0 << false;
    }
    // A store from which no row can be read (its header gone, or a file under its uncarried name
    // that holds no database) beside two files set aside long ago, A and B, B having carried A's
    // rows (two of them of one content) but one: their rows are read again into the store, each
    // once, whatever the store holds already, in whatever order the files come and wherever a
    // kill came. A file that cannot be read now (in another program's exclusive transaction)
    // holds back the carry that needs it until a launch that can read it, which then holds every
    // row; a file still to be carried in the same launch (G) is left to its own carry, so it holds
    // back no other. The lines say how many rows the carries added, and the launch after says
    // nothing.
    void aStoreThatLosesEveryRowHoldsEachSetAsideRowOnce()
    {
        QFETCH(int, unreadable);
        QFETCH(QString, heldByOther);
        QFETCH(bool, storeHoldsB);
        QFETCH(bool, otherLayoutKill);
        QFETCH(QString, stillToCarry);
        QFETCH(int, waits);
        QFETCH(bool, others);
        TestEnvironment env(TestEnvironment::Folders::InMemory);
        const QString store = StoreFixture::storePath();
        const auto storeAt = [](const QString &path, const QList<std::pair<int, QString>> &rows) {
            RawDatabase raw(path);
            fillStore(raw, 0);
            for (const auto &[id, order] : rows)
                QVERIFY(raw.run(QStringLiteral("insert into HomeRemotePushMessage (userid, memberId, theMessageType, "
                                               "theOrderId) values (?, 'A', 13, ?)"),
                                {id, order}));
        };
        const auto besideStore = [](const QString &name) { return Paths::documents() + QStringLiteral("/RemotePushMessageV13.db.") + name; };
        const QList<std::pair<int, QString>> bRows{{1, "a1"}, {2, "twice"}, {3, "a3"}, {4, "twice"}, {6, "b6"}, {7, "b7"}};
        const QString b = besideStore(QStringLiteral("damaged-20261202-000000"));
        storeAt(besideStore(QStringLiteral("damaged-20261201-000000")), {{1, "a1"}, {2, "twice"}, {3, "a3"}, {4, "twice"}, {5, "a5"}});
        storeAt(b, bRows);
        QStringList expected;
        for (const char *order : {"a1", "twice", "twice", "a3", "a5", "b6", "b7"})
            expected << QStringLiteral("HomeRemotePushMessage|A|13|") + QLatin1String(order);
        // G, and where an older client marked it, H: the later store that carried G and was set
        // aside in turn, still to be carried too, which brings G's record.
        const QString g = besideStore(stillToCarry == QLatin1String("marked") ? QStringLiteral("damaged-20261205-000000")
                                                                              : QStringLiteral("uncarried-20261205-000000"));
        int carriedOwnRows = 0;
        if (!stillToCarry.isEmpty()) {
            storeAt(g, {{1, "g1"}, {2, "g2"}});
            expected << QStringLiteral("HomeRemotePushMessage|A|13|g1") << QStringLiteral("HomeRemotePushMessage|A|13|g2");
            carriedOwnRows = 2;
        }
        if (stillToCarry == QLatin1String("marked")) {
            const QString h = besideStore(QStringLiteral("uncarried-20261206-000000"));
            storeAt(h, {{1, "g1"}, {2, "g2"}, {3, "h3"}});
            QVERIFY(RawDatabase(h).run(QStringLiteral("create table CarriedSetAside (name text primary key not null)")));
            QVERIFY(RawDatabase(h).run(QStringLiteral("insert into CarriedSetAside values (?)"), {QFileInfo(g).fileName()}));
            expected << QStringLiteral("HomeRemotePushMessage|A|13|h3");
            carriedOwnRows = 3;
        }
        expected.sort();
        // None of them holds a row, and none holds the carry back: each counts as read, or is no file.
        if (others) {
            QVERIFY(writeFile(besideStore(QStringLiteral("damaged-20261130-000000")), QByteArray(8192, 'o')));
            QVERIFY(QDir().mkdir(besideStore(QStringLiteral("damaged-20261130-000001"))));
            QVERIFY(QFile::link(env.root() + QStringLiteral("/nowhere"), besideStore(QStringLiteral("damaged-20261130-000002"))));
        }
        if (unreadable == 0) {
            storeAt(store, {{1, "lost-1"}, {2, "lost-2"}});
            QVERIFY(overwriteWithRandomBytes(store, 0, 100));
        } else {
            for (int i = 1; i <= unreadable; ++i)
                QVERIFY(writeFile(besideStore(QStringLiteral("uncarried-2026120%1-000000").arg(2 + i)), QByteArray(8192, char('w' + i))));
            storeAt(store, storeHoldsB ? bRows : QList<std::pair<int, QString>>());
            RawDatabase raw;
            if (storeHoldsB) {
                QVERIFY(raw.run(QStringLiteral("create table CarriedSetAside (name text primary key not null)")));
                QVERIFY(raw.run(QStringLiteral("insert into CarriedSetAside values (?)"), {QFileInfo(b).fileName()}));
            }
            if (otherLayoutKill)
                QVERIFY(raw.run(QStringLiteral("create table CarriedSetAside (file text, carriedAt integer)")));
            if (stillToCarry == QLatin1String("marked")) {
                QVERIFY(raw.run(QStringLiteral("create table PendingCarry (setAside text primary key not null)")));
                QVERIFY(raw.run(QStringLiteral("insert into PendingCarry values (?)"), {QFileInfo(g).fileName()}));
            }
        }
        const auto rowsHeld = [] {
            return RawDatabase().rows(QStringLiteral("select count(*) from HomeRemotePushMessage")).value(0).toInt();
        };
        const int heldBefore = unreadable > 0 ? rowsHeld() : 0;
        // What the lines say the carries added again, to be set against what the store holds.
        int said = 0;
        const auto sayAdded = [&said](const QStringList &lines) {
            static const QRegularExpression kAgain(QStringLiteral("holds again the (\\d+) notifications of the files set aside"));
            for (const QString &line : lines) {
                if (const QRegularExpressionMatch match = kAgain.match(line); match.hasMatch())
                    said += match.captured(1).toInt();
            }
        };

        if (otherLayoutKill) {
            QVERIFY2(killLaunchAt(env.dataDir(), QStringLiteral("before rename"),
                                  QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-[0-9-]+$")),
                     "the launch did not stop before the file carried takes its set-aside name");
            QVERIFY(waitForNoStoreLock());
            // Its carry is in, with nothing recorded of it: the next launch carries the file again.
            said = rowsHeld() - heldBefore;
            QVERIFY(said > 0);
        }
        const QString held = heldByOther == QLatin1String("B") ? b : heldByOther == QLatin1String("G") ? g : QString();
        if (!held.isEmpty())
            QVERIFY(StoreFixture::otherProgram().hold(held, "begin exclusive"));
        std::optional<QString> output = launch(env.dataDir());
        if (!held.isEmpty())
            QVERIFY(StoreFixture::otherProgram().release());
        QVERIFY2(output, "the launch did not end within a minute");
        QStringList lines = storeLines(*output);
        for (const QString &line : std::as_const(lines))
            QVERIFY2(!line.contains(QLatin1String("lost")) && !line.contains(QLatin1String("is gone")), qPrintable(line));
        const QStringList later = lines.filter(QRegularExpression(QStringLiteral("the next launch (tries again|carries them)$")));
        QCOMPARE(later.size(), waits);
        if (waits > 0) {
            // Nothing is carried that needs the file held (but the file itself, where it is G).
            if (held == b) {
                QCOMPARE(lines.filter(QStringLiteral("holds again")), QStringList());
                QCOMPARE(rowsHeld(), heldBefore);
            } else {
                QVERIFY2(later.first().contains(QStringLiteral("cannot take the notifications of %1 that").arg(g)),
                         qPrintable(later.first()));
            }
            sayAdded(lines);
            output = launch(env.dataDir());
            QVERIFY2(output, "the launch after the lock did not end within a minute");
            lines = storeLines(*output);
            QVERIFY2(!lines.isEmpty(), "the launch after the lock carried nothing");
            for (const QString &line : std::as_const(lines))
                QVERIFY2(!line.contains(QLatin1String("cannot")), qPrintable(line));
        }
        sayAdded(lines);
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        QCOMPARE(carriedContents(raw), expected);
        QCOMPARE(leftToCarry(), QStringList());
        QCOMPARE(said, rowsHeld() - heldBefore - carriedOwnRows);

        const QMap<QString, QByteArray> before = folderFiles();
        const std::optional<QString> again = launch(env.dataDir());
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(storeLines(*again), QStringList());
        QCOMPARE(carriedContents(RawDatabase()), expected);
        QVERIFY(folderFiles() == before);
    }
};

REGISTER_TEST(StoreRecoveryTest);
#include "StoreRecoveryTest.moc"

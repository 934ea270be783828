#include "OtherProgram.h"
#include "RawDatabase.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "UnwritableFile.h"

#include "store/DatabaseQueue.h"
#include "store/HomeMessageDBHelper.h"
#include "store/PayOrderDBHelper.h"
#include "store/PrivateCopy.h"
#include "store/StoreSalvage.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using StoreFixture::notification;

namespace {
QByteArray recoveryFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every table of the store, each holding `rows` rows of member A with row ids 1, 2, 3…; from
// `first` on, rows added to the tables there already.
void fillRecoveryStore(const RawDatabase &raw, int rows, int first = 1)
{
    QVERIFY(raw.run(QStringLiteral("begin")));
    if (first == 1) {
        for (const QByteArray &definition : NotificationTable::databaseTables())
            QVERIFY(raw.run(QString::fromLatin1(definition)));
    }
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        const bool twoIds = t.columns.contains(QLatin1String("theFatherOrderId"));
        const QString insert =
            twoIds ? QStringLiteral("insert into %1 (memberId, theMessageType, theFatherOrderId, theChildOrderId) "
                                    "values ('A', 1, ?, 'order')")
                   : QStringLiteral("insert into %1 (memberId, theMessageType, theOrderId) values ('A', 8, ?)");
        for (int i = first; i <= rows; ++i)
            QVERIFY(raw.run(insert.arg(t.name), {QStringLiteral("%1-%2").arg(t.name).arg(i)}));
    }
    QVERIFY(raw.run(QStringLiteral("commit")));
}

QStringList recoveryRows(const RawDatabase &raw, const StoreFixture::StoreTable &t)
{
    return raw.rows(QStringLiteral("select %1 from %2 order by userid").arg(t.columns, t.name));
}

// The rows of a table whose row id lies in none of the ranges.
QStringList recoveryRowsOutside(const QStringList &rows, const QList<std::pair<qint64, qint64>> &ranges)
{
    QStringList kept;
    for (const QString &row : rows) {
        const qint64 id = row.section(QLatin1Char('|'), 0, 0).toLongLong();
        const bool inRange =
            std::any_of(ranges.begin(), ranges.end(),
                        [id](const auto &range) { return id >= range.first && id <= range.second; });
        if (!inRange)
            kept << row;
    }
    return kept;
}

struct RecoveryLeafPage
{
    QString table;
    qint64 page;
    std::pair<qint64, qint64> rowids;
};

// The leaf pages of the store's tables, with the row ids each holds (the rows were written
// with dense row ids and none was deleted, so a table's leaves hold them in order).
QList<RecoveryLeafPage> recoveryLeafPages(const RawDatabase &raw)
{
    QList<RecoveryLeafPage> pages;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        qint64 next = 1;
        for (const QString &leaf : raw.rows(QStringLiteral("select pageno, ncell from dbstat where name = ? and "
                                                           "pagetype = 'leaf' order by path"),
                                            {t.name})) {
            const qint64 cells = leaf.section(QLatin1Char('|'), 1, 1).toLongLong();
            pages.append({t.name, leaf.section(QLatin1Char('|'), 0, 0).toLongLong(), {next, next + cells - 1}});
            next += cells;
        }
    }
    std::sort(pages.begin(), pages.end(),
              [](const RecoveryLeafPage &a, const RecoveryLeafPage &b) { return a.page < b.page; });
    return pages;
}

const QString kRecoveryAsideLine = QStringLiteral("^the notification store RemotePushMessageV13\\.db is damaged; it is kept "
                                              "as .*RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a new store is "
                                              "started, holding the %1 notifications that could still be read from it$");

// Every row of every table, as "table|columns".
// The one line that says a mark naming `shown` (as the log quotes it) is not followed.
void expectRefusedMarkLine(const QString &shown)
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db was still "
                                                           "to take the notifications of %1, which names no file set "
                                                           "aside beside it; nothing is read from it$")
                                                .arg(QRegularExpression::escape(shown))));
}

QSet<QString> recoveryRowsOfAllTables(const RawDatabase &raw)
{
    QSet<QString> rows;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        for (const QString &row : recoveryRows(raw, t))
            rows << t.name + QLatin1Char('|') + row;
    }
    return rows;
}

QByteArray recoveryPage(const QString &path, qint64 page, qint64 pageSize)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.seek((page - 1) * pageSize) ? file.read(pageSize) : QByteArray();
}

bool writeRecoveryBytes(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(bytes) == bytes.size();
}

// Points the middle branch of a table's root (an interior page) back at the root itself.
bool pointRecoveryBranchAtRoot(const QString &path, qint64 root, qint64 pageSize)
{
    const QByteArray page = recoveryPage(path, root, pageSize);
    if (page.size() != pageSize || page.at(0) != 0x05)
        return false;
    const auto number = [&page](int at, int bytes) {
        qint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | quint8(page.at(at + i));
        return value;
    };
    const qint64 cells = number(3, 2);
    const qint64 cell = number(12 + 2 * int(cells / 2), 2);
    QByteArray pointer(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        pointer[i] = char(root >> (24 - 8 * i));
    return cells > 2 && writeRecoveryBytes(path, (root - 1) * pageSize + cell, pointer);
}

// Set in a child run of this program: the data folder over which it starts as the client's
// next launch does (every table opened), then ends.
const char kRecoveryLaunchDataDir[] = "STORE_RECOVERY_TEST_LAUNCH_DATA_DIR";
// Set in a child run of this program: the store of which it makes a private copy, then waits
// until it is killed.
const char kRecoveryCopiedStore[] = "STORE_RECOVERY_TEST_COPIED_STORE";

// Set in a child run of this program: the data folder over which it starts as the client's
// next launch does, until the carry into its store has written kStoppedCarryRows rows; then it
// says "carrying" and waits, inside the carry's transaction, until it is killed.
const char kRecoveryStoppedCarryDataDir[] = "STORE_RECOVERY_TEST_STOPPED_CARRY_DATA_DIR";
constexpr int kStoppedCarryRows = 5000;

void stopInsideTheCarry(void *db, int operation, const char *, const char *, sqlite3_int64)
{
    static int written = 0;
    const QByteArray file(sqlite3_db_filename(static_cast<sqlite3 *>(db), "main"));
    if (operation != SQLITE_INSERT || !file.endsWith("/RemotePushMessageV13.db") || ++written < kStoppedCarryRows)
        return;
    std::puts("carrying");
    std::fflush(stdout);
    QFile input;
    if (input.open(stdin, QIODevice::ReadOnly))
        input.readAll();
    std::_Exit(1); // never committed
}

int watchStoreInserts(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_update_hook(db, stopInsideTheCarry, db);
    return SQLITE_OK;
}

// Set in a child run of this program: the data folder over which it starts as the client's
// next launch does, until it comes to the point kRecoveryStopPoint names; there it says
// "stopped" and waits until it is killed, or, with kRecoveryStopGoesOn set, until it reads a
// line, and goes on. For a point at a rename, kRecoveryStopRenamed is a pattern of the name
// that the file renamed there had.
const char kRecoveryStopDataDir[] = "STORE_RECOVERY_TEST_STOP_DATA_DIR";
const char kRecoveryStopPoint[] = "STORE_RECOVERY_TEST_STOP_POINT";
const char kRecoveryStopRenamed[] = "STORE_RECOVERY_TEST_STOP_RENAMED";
const char kRecoveryStopGoesOn[] = "STORE_RECOVERY_TEST_STOP_GOES_ON";

// Where a child run stops, and what it has seen of the store's writes on the way.
struct RecoveryStop
{
    QString point;
    QRegularExpression renamed;
    bool marking = false;  // the mark was written; its transaction is not committed yet
    bool clearing = false; // the same for the mark's clearing
    int carriedRows = 0;
    bool locked = false; // the other program holds the new store
};
RecoveryStop *g_recoveryStop = nullptr;

// Says "stopped", then waits to be killed, or for a line to go on where the run was asked to.
void stopForTheKill()
{
    std::puts("stopped");
    std::fflush(stdout);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        std::_Exit(1);
    if (qEnvironmentVariableIsSet(kRecoveryStopGoesOn)) {
        input.readLine();
        return;
    }
    input.readAll();
    std::_Exit(1);
}

bool isRecoveryStop(const char *point)
{
    return g_recoveryStop && g_recoveryStop->point == QLatin1String(point);
}

void recoveryStopWrites(void *, int operation, const char *database, const char *table, sqlite3_int64)
{
    RecoveryStop &stop = *g_recoveryStop;
    if (qstrcmp(database, "main") != 0)
        return;
    if (qstrcmp(table, "PendingCarry") == 0) {
        stop.marking = stop.marking || operation == SQLITE_INSERT;
        stop.clearing = stop.clearing || operation == SQLITE_DELETE;
    } else if (operation == SQLITE_INSERT && isRecoveryStop("inside the carry") && ++stop.carriedRows == kStoppedCarryRows) {
        stopForTheKill();
    }
}

int recoveryStopCommitted(void *, sqlite3 *, const char *, int)
{
    RecoveryStop &stop = *g_recoveryStop;
    if ((stop.marking && isRecoveryStop("after the mark's commit")) ||
        (stop.clearing && isRecoveryStop("after the carry's commit")))
        stopForTheKill();
    stop.marking = stop.clearing = false;
    return SQLITE_OK;
}

// Just before a commit; the hook after it is set here, since SQLite sets its own (the log's
// checkpoints) once the connection is made.
int recoveryStopCommit(void *db)
{
    if (g_recoveryStop->marking && isRecoveryStop("before the mark's commit"))
        stopForTheKill();
    sqlite3_wal_hook(static_cast<sqlite3 *>(db), recoveryStopCommitted, nullptr);
    return 0;
}

// On every connection to the store: the hooks that stop the run at its point. For the lock's
// wait, the other program holds the new store (the file SQLite has just made) before the
// client's connection can use it.
int watchStoreForTheStop(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    const QByteArray file(sqlite3_db_filename(db, "main"));
    if (!file.endsWith("/RemotePushMessageV13.db"))
        return SQLITE_OK;
    sqlite3_update_hook(db, recoveryStopWrites, nullptr);
    sqlite3_commit_hook(db, recoveryStopCommit, db);
    if (isRecoveryStop("lock wait") && !g_recoveryStop->locked && QFileInfo(QFile::decodeName(file)).size() == 0)
        g_recoveryStop->locked = StoreFixture::otherProgram().hold(QFile::decodeName(file), "BEGIN IMMEDIATE");
    return SQLITE_OK;
}

// A launch of the client that stops at its point.
void playStoppedLaunch(const QString &dataDir)
{
    static RecoveryStop stop;
    stop.point = qEnvironmentVariable(kRecoveryStopPoint);
    stop.renamed.setPattern(qEnvironmentVariable(kRecoveryStopRenamed));
    g_recoveryStop = &stop;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchStoreForTheStop));
    Paths::setDataDir(dataDir);
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
        t.table->theDataBaseQueue()->isUsable();
    if (stop.locked) {
        // Notifications that come while the lock holds the new store: kept in memory, lost with the run.
        for (int i = 1; i <= 3; ++i)
            HomeMessageDBHelper::shareInstance()->insertMessage(
                notification(QStringLiteral("A"), 13, {}, QStringLiteral("pushed-%1").arg(i)));
        stopForTheKill();
    }
    std::puts("not stopped");
}

// What a child run of this program does; it never returns there.
void playRecoveryChild()
{
    const QString launch = qEnvironmentVariable(kRecoveryLaunchDataDir);
    const QString copied = qEnvironmentVariable(kRecoveryCopiedStore);
    const QString stopped = qEnvironmentVariable(kRecoveryStoppedCarryDataDir);
    const QString stopAt = qEnvironmentVariable(kRecoveryStopDataDir);
    if (!stopAt.isEmpty()) {
        playStoppedLaunch(stopAt);
    } else if (!stopped.isEmpty()) {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchStoreInserts));
        Paths::setDataDir(stopped);
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            t.table->theDataBaseQueue()->isUsable();
        std::puts("carried");
    } else if (!launch.isEmpty()) {
        Paths::setDataDir(launch);
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            t.table->theDataBaseQueue()->isUsable();
    } else if (!copied.isEmpty()) {
        const PrivateCopy copy(copied);
        std::puts(copy.db() ? "copied" : "not copied");
        std::fflush(stdout);
        QFile input;
        if (input.open(stdin, QIODevice::ReadOnly))
            input.readAll();
    } else {
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void startRecoveryChild(QProcess &child, const char *variable, const QString &value, const char *testFunction)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(variable), value);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-class"), QStringLiteral("StoreRecoveryTest"), QLatin1String(testFunction)});
}

// A launch over the data folder, in a child run of this program, that stops at `point` (see
// kRecoveryStopDataDir); true once it says it stopped there.
bool startStoppingLaunch(QProcess &child, const QString &dataDir, const QString &point, const QString &renamed,
                         const char *testFunction, bool goesOn = false)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kRecoveryStopDataDir), dataDir);
    environment.insert(QLatin1String(kRecoveryStopPoint), point);
    environment.insert(QLatin1String(kRecoveryStopRenamed), renamed);
    if (goesOn)
        environment.insert(QLatin1String(kRecoveryStopGoesOn), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-class"), QStringLiteral("StoreRecoveryTest"), QLatin1String(testFunction)});
    return StoreFixture::waitForLine(child, "stopped");
}

// A launch over the data folder killed at `point`; false when it did not stop there.
bool killLaunchAt(const QString &dataDir, const QString &point, const QString &renamed, const char *testFunction)
{
    QProcess child;
    const bool stopped = startStoppingLaunch(child, dataDir, point, renamed, testFunction);
    child.kill();
    child.waitForFinished();
    return stopped;
}

// The client's next launch over the data folder, in a child run of this program: what it
// wrote (its log included), or nothing when it has not ended within a minute.
std::optional<QString> launchRecoveryChild(const QString &dataDir, const char *testFunction)
{
    QProcess child;
    startRecoveryChild(child, kRecoveryLaunchDataDir, dataDir, testFunction);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    return QString::fromUtf8(child.readAll());
}

// The id of a process that has ended.
qint64 recoveryEndedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child ? child : -1;
}

// A free name in the temporary folder of the shape of the private copies' folders.
QString recoveryCopyFolderName(qint64 pid)
{
    const QTemporaryDir taken(QDir::tempPath() + QStringLiteral("/notification-store-%1-XXXXXX").arg(pid));
    return taken.path();
}

bool writeRecoveryFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The rows of a table, in row id order, as recoveryRows gives them: `first` must come first,
// each under its own row id (else the list says where it is not); the rows that follow are
// given without their row ids.
QStringList recoveryRowsInOrder(const RawDatabase &raw, const StoreFixture::StoreTable &t, const QStringList &first)
{
    const QStringList rows = recoveryRows(raw, t);
    if (rows.mid(0, first.size()) != first) {
        return {QStringLiteral("the first %1 rows are not the carried ones, in order: %2 of them missing")
                    .arg(first.size())
                    .arg(std::count_if(first.begin(), first.end(), [&rows](const QString &row) { return !rows.contains(row); }))};
    }
    QStringList after;
    for (const QString &row : rows.mid(first.size()))
        after << row.section(QLatin1Char('|'), 1);
    return after;
}

// Rows given as "table|rowid|columns", as "table|columns", sorted: a row carried under a new
// row id is the same row.
template <typename Rows>
QStringList withoutRowIds(const Rows &rows)
{
    QStringList contents;
    for (const QString &row : rows)
        contents << row.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + row.section(QLatin1Char('|'), 2);
    contents.sort();
    return contents;
}

// Every row of every table without its row id, sorted.
QStringList carriedContents(const RawDatabase &raw)
{
    return withoutRowIds(recoveryRowsOfAllTables(raw));
}

// The rows of each table that a read of each row alone, by its id (1 to `rows`), finds in a
// copy of the store at `path` (and its log), as recoveryRowsOfAllTables gives them; the reads
// that fail are skipped.
QSet<QString> readableRowByRow(const QString &path, const QString &scratch, int rows)
{
    for (const QString &end : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(scratch + end);
    if (!QFile::copy(path, scratch))
        return {};
    // With its log, where it has one.
    if (QFileInfo::exists(path + QStringLiteral("-wal")) &&
        !QFile::copy(path + QStringLiteral("-wal"), scratch + QStringLiteral("-wal")))
        return {};
    RawDatabase raw(scratch);
    QSet<QString> readable;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        const QString sql = QStringLiteral("select %1 from %2 where userid = ?").arg(t.columns, t.name);
        for (int id = 1; id <= rows; ++id) {
            for (const QString &row : raw.rows(sql, {id})) {
                if (!row.startsWith(QLatin1String("error: ")))
                    readable << t.name + QLatin1Char('|') + row;
            }
        }
    }
    return readable;
}

// Notifications that another program (an older client, say) stores in the new store while its
// carry waits: their row ids are those the first rows of the set-aside file have.
QStringList storeRowsMeanwhile(const RawDatabase &raw, const QString &tag)
{
    QStringList stored;
    for (int i = 1; i <= 3; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(tag).arg(i);
        if (raw.run(QStringLiteral("insert into PayOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, "
                                   "theChildOrderId) values ('B', 3, ?, 'meanwhile')"),
                    {id}))
            stored << QStringLiteral("PayOrderDBHelperTable|B|3|%1|meanwhile").arg(id);
        if (raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) values "
                                   "('B', 13, ?)"),
                    {id}))
            stored << QStringLiteral("HomeRemotePushMessage|B|13|%1").arg(id);
    }
    return stored;
}

// The one file set aside beside the store (its journals aside).
QString recoverySetAsideFile()
{
    static const QRegularExpression kSetAside(
        QStringLiteral("^RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6}(-\\d+)?$"));
    const QStringList names =
        QDir(Paths::documents()).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")}, QDir::AllEntries);
    const QStringList files = names.filter(kSetAside);
    return files.size() == 1 ? Paths::documents() + QLatin1Char('/') + files.first() : QString();
}

// A new store whose mark says it is still to take the rows of `setAsideName`, as the tables'
// transaction of a carry leaves it, holding one notification of member B.
void makeMarkedStore(const QString &setAsideName)
{
    RawDatabase raw;
    QVERIFY(raw.run(QStringLiteral("begin")));
    for (const QByteArray &definition : NotificationTable::databaseTables())
        QVERIFY(raw.run(QString::fromLatin1(definition)));
    QVERIFY(raw.run(QStringLiteral("create table PendingCarry (setAside text primary key not null)")));
    QVERIFY(raw.run(QStringLiteral("insert into PendingCarry (setAside) values (?)"), {setAsideName}));
    QVERIFY(raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) values "
                                   "('B', 13, 'kept')")));
    QVERIFY(raw.run(QStringLiteral("commit")));
}

const QString kRecoveryResumedLine =
    QStringLiteral("^the notification store RemotePushMessageV13\\.db finishes the carry from "
                   ".*/RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} that an earlier run did not end: it now "
                   "holds the %1 notifications that could still be read from it$");
// A damaged store in WAL mode, as a run leaves it that ended without closing it: every table
// holds 3,000 rows of member A in the file, with a leaf in the middle of the second table
// overwritten, and 200 more in the log. `readable` gets the rows of each table that a read of
// each row alone finds in a copy of both (in `scratch`), in row id order, as recoveryRows
// gives them.
void makeDamagedWalStore(const QString &scratch, QHash<QString, QStringList> *readable)
{
    const QString store = StoreFixture::storePath();
    QList<RecoveryLeafPage> leaves;
    qint64 pageSize = 0;
    {
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma journal_mode=wal")), QStringList{"wal"});
        fillRecoveryStore(raw, 3000);
        QCOMPARE(raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)")), QStringList{"0|0|0"});
        leaves = recoveryLeafPages(raw);
        pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
        // Only the last leaves of each table and the pages above them go into the log.
        fillRecoveryStore(raw, 3200, 3001);
        raw.keepLogOnClose();
    }
    const auto leaf = std::find_if(leaves.begin(), leaves.end(), [](const RecoveryLeafPage &page) {
        return page.table == QLatin1String("GainOrderDBHelperTable") && page.rowids.first > 1500;
    });
    QVERIFY(leaf != leaves.end());
    QVERIFY(overwriteWithRandomBytes(store, (leaf->page - 1) * pageSize, pageSize));
    QVERIFY(QFileInfo(store + QStringLiteral("-wal")).size() > 0);
    readable->clear();
    for (const QString &row : readableRowByRow(store, scratch, 3200)) {
        const qsizetype bar = row.indexOf(QLatin1Char('|'));
        (*readable)[row.left(bar)] << row.mid(bar + 1);
    }
    for (QStringList &rows : *readable) {
        std::sort(rows.begin(), rows.end(), [](const QString &a, const QString &b) {
            return a.section(QLatin1Char('|'), 0, 0).toLongLong() < b.section(QLatin1Char('|'), 0, 0).toLongLong();
        });
    }
    qsizetype count = 0;
    for (const QStringList &rows : std::as_const(*readable))
        count += rows.size();
    // A leaf of short rows holds some hundred of them.
    QVERIFY2(count < 4 * 3200 && count > 4 * 3200 - 300, qPrintable(QString::number(count)));
}

qsizetype recoveryRowCount(const QHash<QString, QStringList> &rows)
{
    qsizetype count = 0;
    for (const QStringList &table : rows)
        count += table.size();
    return count;
}

// The store's log lines in what a child run wrote, each from "the notification store" on.
QStringList recoveryStoreLines(const QString &output)
{
    static const QString kStart = QStringLiteral("the notification store ");
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (const qsizetype at = line.indexOf(kStart); at >= 0)
            lines << line.mid(at).trimmed();
    }
    return lines;
}

// Every table's rows as `carried` then `meanwhile` ("table|columns", no row id) must be, in
// row id order: the first under their own row ids. Each table's difference, or nothing.
QStringList recoveryOrderDifferences(const RawDatabase &raw, const QHash<QString, QStringList> &carried,
                                     const QStringList &meanwhile)
{
    QStringList differences;
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
        QStringList expected;
        for (const QString &row : meanwhile) {
            if (row.startsWith(t.name + QLatin1Char('|')))
                expected << row.mid(t.name.size() + 1);
        }
        const QStringList found = recoveryRowsInOrder(raw, t, carried.value(t.name));
        if (found != expected) {
            differences << QStringLiteral("%1: %2 rows after the carried ones, expected %3 (%4)")
                               .arg(t.name)
                               .arg(found.size())
                               .arg(expected.size())
                               .arg(found.mid(0, 3).join(QStringLiteral(", ")));
        }
    }
    return differences;
}

// A file of the uncarried names' shape beside the store that a launch must neither follow nor
// rename: a link to a store elsewhere, which holds one notification of member Z.
struct UncarriedDecoys
{
    QString outside;
    QString link;
};

void placeUncarriedDecoys(const QString &root, UncarriedDecoys *decoys)
{
    decoys->outside = root + QStringLiteral("/outside.db");
    decoys->link = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db.uncarried-20200101-000000");
    {
        RawDatabase raw(decoys->outside);
        QVERIFY(raw.run(QString::fromLatin1(NotificationTable::databaseTables().constLast())));
        QVERIFY(raw.run(QStringLiteral("insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) "
                                       "values ('Z', 13, 'outside')")));
    }
    QVERIFY(QFile::link(decoys->outside, decoys->link));
}

void checkUncarriedDecoys(const UncarriedDecoys &decoys)
{
    QVERIFY(QFileInfo(decoys.link).isSymLink());
    QCOMPARE(RawDatabase(decoys.outside).rows(QStringLiteral("select memberId, theOrderId from HomeRemotePushMessage")),
             QStringList{"Z|outside"});
    QCOMPARE(RawDatabase().rows(QStringLiteral("select count(*) from HomeRemotePushMessage where memberId = 'Z'")),
             QStringList{"0"});
}

// A member's backup of the store's folder made with hard links (cp -l, rsync --link-dest): the
// store and its log get a second name each, in a folder of their own.
struct StoreBackup
{
    QString folder;
    QStringList names; // the file names linked, as they are under the store's folder
};

void linkStoreBackup(const QString &root, StoreBackup *backup)
{
    backup->folder = root + QStringLiteral("/backup");
    QVERIFY(QDir().mkpath(backup->folder));
    for (const QString &name : QDir(Paths::documents()).entryList(QDir::Files)) {
        const QString from = Paths::documents() + QLatin1Char('/') + name;
        const QString to = backup->folder + QLatin1Char('/') + name;
        QCOMPARE(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
        backup->names << name;
    }
    QVERIFY(backup->names.contains(QStringLiteral("RemotePushMessageV13.db")));
}

// The backup's names still lead to the files as they were (`bytes`; the log's index is
// SQLite's own while the store is in use), and nothing came beside them.
void checkStoreBackup(const StoreBackup &backup, const QMap<QString, QByteArray> &bytes)
{
    QCOMPARE(QDir(backup.folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), backup.names);
    for (auto file = bytes.begin(); file != bytes.end(); ++file)
        QVERIFY2(recoveryFileBytes(backup.folder + QLatin1Char('/') + file.key()) == file.value(), qPrintable(file.key()));
}

// Waits until no other program holds the store's lock (one that a killed run made goes soon
// after it); false when it is still held after ten seconds.
bool waitForNoStoreLock()
{
    for (int tries = 0; tries < 5; ++tries) {
        const RawDatabase raw;
        if (raw.run(QStringLiteral("begin immediate")) && raw.run(QStringLiteral("commit")))
            return true;
    }
    return false;
}

// In this process, while set: the notification store's connection that SQLite makes the file
// for (a new store) takes a cap of its pages, or finds another program holding the store with
// `g_newStoreLockSql`.
int g_newStorePages = 0;
QByteArray g_newStoreLockSql;

int watchNewStore(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    const QByteArray file(sqlite3_db_filename(db, "main"));
    if (!file.endsWith("/RemotePushMessageV13.db") || QFileInfo(QFile::decodeName(file)).size() != 0)
        return SQLITE_OK;
    if (g_newStorePages > 0)
        sqlite3_exec(db, QByteArray("PRAGMA max_page_count=" + QByteArray::number(g_newStorePages)).constData(), nullptr,
                     nullptr, nullptr);
    if (!g_newStoreLockSql.isEmpty())
        StoreFixture::otherProgram().hold(QFile::decodeName(file), std::exchange(g_newStoreLockSql, {}));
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
} // namespace

// Every rename of this program comes here: a child run that stops at a rename stops before or
// after the one whose file has the name it looks for.
extern "C" int rename(const char *from, const char *to) noexcept
{
    const bool watched = g_recoveryStop && !g_recoveryStop->renamed.pattern().isEmpty() &&
                         g_recoveryStop->renamed.match(QFile::decodeName(from).section(QLatin1Char('/'), -1)).hasMatch();
    if (watched && isRecoveryStop("before rename"))
        stopForTheKill();
    checkFolderSynced(QStringLiteral("the rename of %1").arg(QFile::decodeName(from).section(QLatin1Char('/'), -1)));
    const int renamed = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (watched && renamed == 0 && isRecoveryStop("after rename"))
        stopForTheKill();
    return renamed;
}

// And every sync: one of the watched folder makes what it holds lasting.
extern "C" int fsync(int fd)
{
    struct stat info = {};
    if (g_syncWatch && ::fstat(fd, &info) == 0 && info.st_dev == g_syncWatch->device && info.st_ino == g_syncWatch->inode)
        g_syncWatch->synced = watchedFolderEntries();
    return int(::syscall(SYS_fsync, fd));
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
    }

    void damagedPagesLoseOnlyTheirRows_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("pages overwritten while no client runs") << "at rest";
        QTest::newRow("pages overwritten during the run, rows written before the damage is found") << "during the run";
        QTest::newRow("pages overwritten during the run, found inside a batch") << "inside a batch";
    }
    // Two pages in the middle of a store of some 12,000 rows are overwritten: the store goes
    // aside untouched, and the new one holds every row of the other pages, those written after
    // the damage included; said once.
    void damagedPagesLoseOnlyTheirRows()
    {
        QFETCH(QString, when);
        TestEnvironment env;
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
            fillRecoveryStore(raw, 3000);
            // The rows reach the file itself, where the pages are overwritten.
            QCOMPARE(raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)")), QStringList{"0|0|0"});
            const QList<RecoveryLeafPage> leaves = recoveryLeafPages(raw);
            QVERIFY(leaves.size() > 100);
            const qint64 pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
            QHash<QString, QList<std::pair<qint64, qint64>>> lost;
            for (const RecoveryLeafPage &leaf : {leaves.at(leaves.size() / 2), leaves.at(leaves.size() / 2 + 7)}) {
                QVERIFY(overwriteWithRandomBytes(store, (leaf.page - 1) * pageSize, pageSize));
                lost[leaf.table].append(leaf.rowids);
            }
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                kept[t.name] = recoveryRowsOutside(recoveryRows(raw, t), lost.value(t.name));
        }
        const QByteArray damaged = recoveryFileBytes(store);

        int total = 0;
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            total += kept.value(t.name).size();
        // Two pages of short rows hold a few hundred of them.
        QVERIFY2(total < 4 * 3000 && total > 4 * 3000 - 500, qPrintable(QString::number(total)));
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
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kRecoveryAsideLine.arg(carried)));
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
        QCOMPARE(recoveryFileBytes(Paths::documents() + QLatin1Char('/') + aside.value(0)), damaged);
        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma quick_check")), QStringList{"ok"});
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables()) {
            QStringList rows = recoveryRows(raw, t);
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
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        const QString scratch = env.root() + QStringLiteral("/scratch.db");
        const StoreFixture::StoreTable home = StoreFixture::storeTables().at(3);
        QStringList before;
        {
            // A store in the rollback mode, caught in the middle of a transaction that has
            // already written its journal and some pages: copied, that journal is hot.
            RawDatabase raw(scratch);
            fillRecoveryStore(raw, 2000);
            before = recoveryRows(raw, home);
            QVERIFY(raw.run(QStringLiteral("pragma cache_size=2")));
            QVERIFY(raw.run(QStringLiteral("begin")));
            QVERIFY(raw.run(QStringLiteral("update HomeRemotePushMessage set theOrderId = 'changed' where userid <= 600")));
            QVERIFY(QFileInfo(scratch + QStringLiteral("-journal")).size() > 0);
            QVERIFY(QFile::copy(scratch, store));
            QVERIFY(QFile::copy(scratch + QStringLiteral("-journal"), store + QStringLiteral("-journal")));
            QVERIFY(raw.run(QStringLiteral("rollback")));
        }
        QList<RecoveryLeafPage> leaves;
        qint64 pageSize = 0;
        {
            RawDatabase raw(scratch);
            leaves = recoveryLeafPages(raw);
            pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
        }
        // A page of rows the transaction did not change, so the journal cannot mend it.
        const auto damagedLeaf = std::find_if(leaves.begin(), leaves.end(), [&](const RecoveryLeafPage &leaf) {
            return leaf.table == home.name && leaf.rowids.first > 1000;
        });
        QVERIFY(damagedLeaf != leaves.end());
        QVERIFY(overwriteWithRandomBytes(store, (damagedLeaf->page - 1) * pageSize, pageSize));
        const QByteArray damaged = recoveryFileBytes(store);
        const QByteArray journal = recoveryFileBytes(store + QStringLiteral("-journal"));
        const QStringList kept = recoveryRowsOutside(before, {damagedLeaf->rowids});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kRecoveryAsideLine.arg(2000 * 3 + kept.size())));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(home.table->queryAllMessagesWithMemberId(QStringLiteral("A")).size(), kept.size());

        const QStringList aside = QDir(Paths::documents()).entryList({QStringLiteral("RemotePushMessageV13.db.damaged-*")},
                                                                     QDir::Files, QDir::Name);
        QCOMPARE(aside, (QStringList{aside.value(0), aside.value(0) + QStringLiteral("-journal")}));
        const QString kept0 = Paths::documents() + QLatin1Char('/') + aside.value(0);
        QCOMPARE(recoveryFileBytes(kept0), damaged);
        QCOMPARE(recoveryFileBytes(kept0 + QStringLiteral("-journal")), journal);
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-journal")));
        RawDatabase raw;
        QCOMPARE(recoveryRows(raw, home), kept);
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
        playRecoveryChild();
        QFETCH(QString, damage);
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        const StoreFixture::StoreTable home = StoreFixture::storeTables().at(3);
        QSet<QString> written;
        QList<RecoveryLeafPage> leaves;
        qint64 pageSize = 0;
        qint64 root = 0;
        {
            RawDatabase raw;
            fillRecoveryStore(raw, 3000);
            written = recoveryRowsOfAllTables(raw);
            for (const RecoveryLeafPage &leaf : recoveryLeafPages(raw)) {
                if (leaf.table == home.name)
                    leaves << leaf;
            }
            std::sort(leaves.begin(), leaves.end(), [](const RecoveryLeafPage &a, const RecoveryLeafPage &b) {
                return a.rowids.first < b.rowids.first;
            });
            pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
            root = raw.rows(QStringLiteral("select rootpage from sqlite_master where name = ?"), {home.name})
                       .value(0)
                       .toLongLong();
        }
        QVERIFY(leaves.size() > 20);
        const qsizetype middle = leaves.size() / 2;
        if (damage == QLatin1String("cycle")) {
            QVERIFY(pointRecoveryBranchAtRoot(store, root, pageSize));
        } else {
            const qsizetype source = damage == QLatin1String("earlier") ? middle - 5 : middle + 5;
            QVERIFY(writeRecoveryBytes(store, (leaves.at(middle).page - 1) * pageSize,
                                       recoveryPage(store, leaves.at(source).page, pageSize)));
            QVERIFY(overwriteWithRandomBytes(store, (leaves.at(middle + 1).page - 1) * pageSize, pageSize));
        }
        // Each row read alone, by its id, from a copy; the reads that fail are skipped.
        const QSet<QString> readable = readableRowByRow(store, env.root() + QStringLiteral("/copy.db"), 3000);
        QVERIFY2(readable.size() < 4 * 3000 && readable.size() > 4 * 3000 - 500, qPrintable(QString::number(readable.size())));

        const std::optional<QString> output = launchRecoveryChild(env.dataDir(), "aMisdirectedWriteIsCarriedToItsEnd");
        QVERIFY2(output, "the next launch did not end within a minute");
        RawDatabase raw;
        const QSet<QString> carried = recoveryRowsOfAllTables(raw);
        QVERIFY2(carried.contains(readable),
                 qPrintable(QStringLiteral("%1 readable rows not carried").arg((readable - carried).size())));
        QVERIFY2(written.contains(carried),
                 qPrintable(QStringLiteral("%1 rows carried that were not written").arg((carried - written).size())));
        const QRegularExpression said(kRecoveryAsideLine.arg(carried.size()).mid(1), QRegularExpression::MultilineOption);
        QCOMPARE(output->count(said), 1);
    }

    // The rows of a store whose schema cannot be read are lost, and the log says so rather
    // than that the store was empty.
    void aStoreWhoseTablesCannotBeReadSaysItsNotificationsAreLost()
    {
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        qint64 pageSize = 0;
        {
            RawDatabase raw;
            fillRecoveryStore(raw, 300);
            pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
        }
        // The schema's page, past the file's header.
        QVERIFY(overwriteWithRandomBytes(store, 100, pageSize - 100));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^the notification store RemotePushMessageV13\\.db is damaged; it is kept as "
                                 ".*RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a new store is started; its "
                                 "notifications could not be read and are lost$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->queryAllMessagesWithMemberId(QStringLiteral("A")).isEmpty());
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
            fillRecoveryStore(raw, 3000);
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
        playRecoveryChild();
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
        QVERIFY(writeRecoveryFile(outside + QStringLiteral("/store.db"), "kept"));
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
                fillRecoveryStore(raw, 10);
            }
            startRecoveryChild(child, kRecoveryCopiedStore, store, "leftoverPrivateCopiesGoAtTheNextLaunch");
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
            name = recoveryCopyFolderName(recoveryEndedPid());
            if (leftover == QLatin1String("link")) {
                QVERIFY(QFile::link(outside, name));
            } else if (leftover == QLatin1String("file")) {
                QVERIFY(writeRecoveryFile(name, "a file"));
            } else {
                QVERIFY(QDir().mkdir(name));
                const QString copy = name + QStringLiteral("/store.db");
                QVERIFY(leftover == QLatin1String("link inside") ? QFile::link(outside + QStringLiteral("/store.db"), copy)
                                                                 : writeRecoveryFile(copy, "copy"));
                if (leftover == QLatin1String("other files"))
                    QVERIFY(writeRecoveryFile(name + QStringLiteral("/notes.txt"), "notes"));
                constexpr uid_t kNobody = 65534;
                if (leftover == QLatin1String("other user") &&
                    (::chown(QFile::encodeName(copy).constData(), kNobody, kNobody) != 0 ||
                     ::chown(QFile::encodeName(name).constData(), kNobody, kNobody) != 0))
                    QSKIP("only root can give a folder to another user here");
            }
        }

        // The next launch, a run of its own, opens the store.
        QVERIFY(launchRecoveryChild(env.dataDir(), "leftoverPrivateCopiesGoAtTheNextLaunch").has_value());
        struct stat info = {};
        QCOMPARE(::lstat(QFile::encodeName(name).constData(), &info) == 0, !removed);
        if (!removed && S_ISDIR(info.st_mode))
            QVERIFY(QFileInfo::exists(name + QStringLiteral("/store.db")));
        QCOMPARE(recoveryFileBytes(outside + QStringLiteral("/store.db")), QByteArray("kept"));
        if (leftover == QLatin1String("running")) {
            // Once that run has ended, the next launch removes its copy.
            child.kill();
            QVERIFY(child.waitForFinished());
            QVERIFY(launchRecoveryChild(env.dataDir(), "leftoverPrivateCopiesGoAtTheNextLaunch").has_value());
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
    // then is said to be lost.
    void aCarryStoppedByAKillIsFinishedAtTheNextLaunch()
    {
        playRecoveryChild();
        QFETCH(int, kills);
        QFETCH(bool, setAsideRemoved);
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        {
            RawDatabase raw;
            fillRecoveryStore(raw, 3000);
            const QList<RecoveryLeafPage> leaves = recoveryLeafPages(raw);
            const qint64 pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
            // A leaf of the third table: the carry is stopped after the rows of the first two.
            const auto leaf = std::find_if(leaves.begin(), leaves.end(), [](const RecoveryLeafPage &page) {
                return page.table == QLatin1String("TakeOverOrderDBHelperTable") && page.rowids.first > 1500;
            });
            QVERIFY(leaf != leaves.end());
            QVERIFY(overwriteWithRandomBytes(store, (leaf->page - 1) * pageSize, pageSize));
        }
        QStringList readable;
        QStringList meanwhile;
        for (int kill = 1; kill <= kills; ++kill) {
            QProcess child;
            startRecoveryChild(child, kRecoveryStoppedCarryDataDir, env.dataDir(),
                               "aCarryStoppedByAKillIsFinishedAtTheNextLaunch");
            QVERIFY2(StoreFixture::waitForLine(child, "carrying"), "the launch did not stop inside the carry");
            child.kill();
            QVERIFY(child.waitForFinished());
            if (kill == 1) {
                const QString aside = recoverySetAsideFile();
                QVERIFY(!aside.isEmpty());
                readable = withoutRowIds(readableRowByRow(aside, env.root() + QStringLiteral("/copy.db"), 3000));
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
        const QString aside = recoverySetAsideFile();
        if (setAsideRemoved) {
            QVERIFY(QFile::remove(aside));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral(
                                     "^the notification store RemotePushMessageV13\\.db was still to take the "
                                     "notifications of .*/RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6}, which "
                                     "is gone; they are lost$")));
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kRecoveryResumedLine.arg(readable.size())));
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
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
        QCOMPARE(QFileInfo::exists(aside), !setAsideRemoved);

        // The next launch finds nothing left to carry.
        env.replaceDataDir();
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());
    }

    // A mark whose rows are partly in the store already (as a carry that had committed some
    // would leave it), beside rows stored meanwhile under row ids of the set-aside file: each
    // row of the set-aside file is there once, under its own row id, and the rows stored
    // meanwhile follow every carried row, in their order.
    void aMarkedCarryHoldsEachRowOnce()
    {
        TestEnvironment env;
        const QString asideName = QStringLiteral("RemotePushMessageV13.db.damaged-20261214-020000");
        const QString aside = Paths::documents() + QLatin1Char('/') + asideName;
        QSet<QString> asideRows;
        QHash<QString, QStringList> asideRowsOfTable;
        {
            RawDatabase raw(aside);
            fillRecoveryStore(raw, 300);
            asideRows = recoveryRowsOfAllTables(raw);
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                asideRowsOfTable[t.name] = recoveryRows(raw, t);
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
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kRecoveryResumedLine.arg(4 * 300)));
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
            QCOMPARE(recoveryRowsInOrder(raw, t, asideRowsOfTable.value(t.name)), expected);
        }
    }

    // A damaged store whose rows cannot be carried when it is set aside (the disk takes its new
    // tables, but no private copy of the old store) says that the next launch carries them, and
    // it does.
    void aCarryThatCannotBeMadeNowIsMadeAtTheNextLaunch()
    {
        playRecoveryChild();
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        {
            RawDatabase raw;
            fillRecoveryStore(raw, 3000);
            const qint64 pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
            const QList<RecoveryLeafPage> leaves = recoveryLeafPages(raw);
            QVERIFY(leaves.size() > 100);
            QVERIFY(overwriteWithRandomBytes(store, (leaves.at(leaves.size() / 2).page - 1) * pageSize, pageSize));
        }
        const QStringList readable =
            withoutRowIds(readableRowByRow(store, env.root() + QStringLiteral("/copy.db"), 3000));
        QVERIFY2(readable.size() < 4 * 3000 && readable.size() > 4 * 3000 - 300,
                 qPrintable(QString::number(readable.size())));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^the notification store RemotePushMessageV13\\.db is damaged; it is kept as "
                                 ".*RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a new store is started; "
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
        // This run leaves the store to the next launch.
        const QString dataDir = env.dataDir();
        env.replaceDataDir();
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());

        const std::optional<QString> output =
            launchRecoveryChild(dataDir, "aCarryThatCannotBeMadeNowIsMadeAtTheNextLaunch");
        QVERIFY2(output, "the next launch did not end within a minute");
        const QRegularExpression said(kRecoveryResumedLine.arg(readable.size()).mid(1),
                                      QRegularExpression::MultilineOption);
        QCOMPARE(output->count(said), 1);
        QCOMPARE(carriedContents(RawDatabase(store)), readable);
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
    // A mark that names anything but a file set aside beside the store is not followed: said
    // once and cleared; the store keeps its own rows and takes none.
    void aMarkIsFollowedOnlyToAFileSetAsideBesideTheStore()
    {
        QFETCH(QString, name);
        TestEnvironment env;
        const QString outside = QFileInfo(Paths::documents() + QStringLiteral("/../outside.db")).absoluteFilePath();
        {
            RawDatabase raw(outside);
            fillRecoveryStore(raw, 100);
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

    void aSetAsideStoppedByAKillIsCarriedOnceByTheNextLaunch_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<bool>("meanwhile");
        QTest::addColumn<bool>("unwritable");
        const QString storeLog = QStringLiteral("^RemotePushMessageV13\\.db-wal$");
        const QString store = QStringLiteral("^RemotePushMessageV13\\.db$");
        const QString uncarriedLog = QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-[0-9-]+-wal$");
        const QString uncarried = QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-[0-9-]+$");
        QTest::newRow("before the store's log goes aside") << "before rename" << storeLog << false << false;
        QTest::newRow("after the store's log goes aside") << "after rename" << storeLog << false << false;
        QTest::newRow("after the store's log goes aside, its folder unwritable at the launch after")
            << "after rename" << storeLog << false << true;
        QTest::newRow("after the store goes aside") << "after rename" << store << true << false;
        QTest::newRow("before the new store's tables and mark are committed")
            << "before the mark's commit" << QString() << true << false;
        QTest::newRow("after the new store's tables and mark are committed")
            << "after the mark's commit" << QString() << true << false;
        QTest::newRow("after the set-aside log takes its last name") << "after rename" << uncarriedLog << true << false;
        QTest::newRow("after the set-aside store takes its last name") << "after rename" << uncarried << true << false;
        QTest::newRow("inside the carry") << "inside the carry" << QString() << true << false;
        QTest::newRow("after the carry's commit") << "after the carry's commit" << QString() << true << false;
        QTest::newRow("while another program's lock holds the new store back") << "lock wait" << QString() << true << false;
    }
    // A launch finds a damaged store in WAL mode (its last rows in its log) and is killed at a
    // point of its set-aside; another program stores notifications in the new store where there
    // is one. The next launch holds every row that a read of each row of the damaged store and
    // its log by its id finds, once, each under its own row id and before those stored
    // meanwhile; said in one line. The damaged store and its log are kept together, as they
    // were, under the set-aside name, with nothing made beside them; the new store is whole.
    // Both have a second name in a member's backup (hard links), which changes none of this.
    // A file of the uncarried names' shape that is a link is neither followed nor renamed. A
    // launch after it changes nothing.
    // A launch that cannot move the store after its log (its folder unwritable) leaves every
    // file as it is, reads none, and keeps the run in memory, said once.
    void aSetAsideStoppedByAKillIsCarriedOnceByTheNextLaunch()
    {
        playRecoveryChild();
        QFETCH(QString, point);
        QFETCH(QString, renamed);
        QFETCH(bool, meanwhile);
        QFETCH(bool, unwritable);
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        QHash<QString, QStringList> readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable);
        if (QTest::currentTestFailed())
            return;
        const QByteArray damaged = recoveryFileBytes(store);
        const QByteArray log = recoveryFileBytes(store + QStringLiteral("-wal"));
        StoreBackup backup;
        linkStoreBackup(env.root(), &backup);
        UncarriedDecoys decoys;
        placeUncarriedDecoys(env.root(), &decoys);
        if (QTest::currentTestFailed())
            return;

        QVERIFY2(killLaunchAt(env.dataDir(), point, renamed, "aSetAsideStoppedByAKillIsCarriedOnceByTheNextLaunch"),
                 "the launch did not stop there");
        // The damaged store's log is under the store's name only beside the damaged store.
        if (recoveryFileBytes(store + QStringLiteral("-wal")) == log)
            QVERIFY2(recoveryFileBytes(store) == damaged, "the damaged store's log is left beside another store");
        if (point == QLatin1String("lock wait"))
            QVERIFY2(waitForNoStoreLock(), "the killed run's lock outlives it");
        if (unwritable) {
            const auto folderFiles = [] {
                QMap<QString, QByteArray> files;
                for (const QString &name : QDir(Paths::documents()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                    files.insert(name, recoveryFileBytes(Paths::documents() + QLatin1Char('/') + name));
                return files;
            };
            const QMap<QString, QByteArray> before = folderFiles();
            const UnwritableFile folder(Paths::documents());
            if (!folder.isReadOnly())
                QSKIP("a folder cannot be made read-only here");
            const std::optional<QString> output =
                launchRecoveryChild(env.dataDir(), "aSetAsideStoppedByAKillIsCarriedOnceByTheNextLaunch");
            QVERIFY2(output, "the launch did not end within a minute");
            QCOMPARE(recoveryStoreLines(*output),
                     QStringList{QStringLiteral("the notification store %1 is damaged, and its journals went aside "
                                                "without it (it cannot follow them); the earlier notifications cannot "
                                                "be read and are not shown; notifications are kept for this run only")
                                     .arg(QDir::toNativeSeparators(store))});
            QVERIFY(folderFiles() == before);
        }
        QStringList stored;
        if (meanwhile) {
            RawDatabase raw;
            for (const QByteArray &definition : NotificationTable::databaseTables())
                QVERIFY(raw.run(QString::fromLatin1(definition)));
            stored = storeRowsMeanwhile(raw, QStringLiteral("meanwhile"));
            QCOMPARE(stored.size(), 6);
        }

        const std::optional<QString> output =
            launchRecoveryChild(env.dataDir(), "aSetAsideStoppedByAKillIsCarriedOnceByTheNextLaunch");
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList said = recoveryStoreLines(*output);
        if (point == QLatin1String("after the carry's commit")) {
            QCOMPARE(said, QStringList());
        } else {
            QCOMPARE(said.size(), 1);
            QVERIFY2(QRegularExpression(kRecoveryResumedLine.arg(recoveryRowCount(readable))).match(said.first()).hasMatch(),
                     qPrintable(said.first()));
        }
        QSet<QString> held;
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            QCOMPARE(recoveryOrderDifferences(raw, readable, stored), QStringList());
            QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
            held = recoveryRowsOfAllTables(raw);
        }
        const QStringList setAside = QDir(Paths::documents())
                                         .entryList({QStringLiteral("RemotePushMessageV13.db.*")}, QDir::AllEntries | QDir::System)
                                         .filter(QRegularExpression(QStringLiteral("damaged|uncarried")));
        QVERIFY2(setAside.size() >= 2 && QRegularExpression(QStringLiteral("^RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6}$"))
                                             .match(setAside.first())
                                             .hasMatch(),
                 qPrintable(setAside.join(QStringLiteral(", "))));
        // Beside the link, the set-aside store and its log, read without anything made beside them.
        QCOMPARE(setAside, (QStringList{setAside.first(), setAside.first() + QStringLiteral("-wal"),
                                        QFileInfo(decoys.link).fileName()}));
        const QString aside = Paths::documents() + QLatin1Char('/') + setAside.first();
        QVERIFY(recoveryFileBytes(aside) == damaged);
        QVERIFY(recoveryFileBytes(aside + QStringLiteral("-wal")) == log);
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-journal")));
        // The backup's second names of both are followed like their first, and stay as they were.
        struct stat info = {};
        QCOMPARE(::lstat(QFile::encodeName(aside).constData(), &info), 0);
        QCOMPARE(info.st_nlink, nlink_t(2));
        checkStoreBackup(backup, {{QStringLiteral("RemotePushMessageV13.db"), damaged},
                                  {QStringLiteral("RemotePushMessageV13.db-wal"), log}});
        checkUncarriedDecoys(decoys);
        if (QTest::currentTestFailed())
            return;

        // The next launch finds nothing left to do.
        const std::optional<QString> again =
            launchRecoveryChild(env.dataDir(), "aSetAsideStoppedByAKillIsCarriedOnceByTheNextLaunch");
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(recoveryStoreLines(*again), QStringList());
        QCOMPARE(recoveryRowsOfAllTables(RawDatabase()), held);
    }

    // A new store that another program holds locked as soon as SQLite makes it, and in which it
    // stores notifications of its own before it lets the lock go: the client's notifications
    // wait meanwhile. When the lock ends, the store holds every readable row of the damaged
    // store under its own row id, then the other program's rows, then the client's, each once;
    // the file is kept under its uncarried name until then, and each step is said once.
    void aSetAsideWhoseNewStoreIsLockedIsCarriedWhenTheLockEnds()
    {
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        QHash<QString, QStringList> readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable);
        if (QTest::currentTestFailed())
            return;
        QByteArray sql("BEGIN IMMEDIATE;");
        for (const QByteArray &definition : NotificationTable::databaseTables())
            sql += definition + ';';
        sql += "insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) values ('B', 13, 'other-1'), "
               "('B', 13, 'other-2')";
        g_newStoreLockSql = sql;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchNewStore));
        const auto unwatched = qScopeGuard([] {
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchNewStore));
            g_newStoreLockSql.clear();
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
                                                    .arg(recoveryRowCount(readable))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        HomeMessageDBHelper *home = HomeMessageDBHelper::shareInstance();
        QVERIFY(!home->theDataBaseQueue()->isUsable());
        QVERIFY(g_newStoreLockSql.isEmpty());
        QStringList stored{QStringLiteral("HomeRemotePushMessage|B|13|other-1"), QStringLiteral("HomeRemotePushMessage|B|13|other-2")};
        for (int i = 1; i <= 28; ++i) {
            home->insertMessage(notification(QStringLiteral("C"), 13, {}, QStringLiteral("pushed-%1").arg(i)));
            stored << QStringLiteral("HomeRemotePushMessage|C|13|pushed-%1").arg(i);
        }
        QVERIFY(StoreFixture::otherProgram().release());
        QTRY_COMPARE_WITH_TIMEOUT(home->queryAllMessagesWithMemberId(QStringLiteral("C")).size(), 28, 10000);

        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        QCOMPARE(recoveryOrderDifferences(raw, readable, stored), QStringList());
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
        QCOMPARE(QDir(Paths::documents()).entryList({QStringLiteral("*uncarried*")}, QDir::AllEntries | QDir::System),
                 QStringList());
    }

    void aCarryWhoseWritesFailKeepsItsMark_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("the new store capped at 40 pages") << 40;
        QTest::newRow("the new store capped at 60 pages") << 60;
        QTest::newRow("the new store capped at 100 pages") << 100;
    }
    // The new store takes its tables and mark but fills up in the middle of the carry: nothing
    // of the carry stays, its mark does, and the line says that the next launch carries the
    // notifications; the run goes on storing its own. The next launch (with room) holds every
    // readable row under its own row id, then the run's, once each.
    void aCarryWhoseWritesFailKeepsItsMark()
    {
        playRecoveryChild();
        QFETCH(int, pages);
        TestEnvironment env;
        QHash<QString, QStringList> readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable);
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
                                 ".*/RemotePushMessageV13\\.db\\.damaged-\\d{8}-\\d{6} and a new store is started; "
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
            QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"1"});
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        }
        // This run leaves the store to the next launch.
        const QString dataDir = env.dataDir();
        env.replaceDataDir();
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());

        const std::optional<QString> output = launchRecoveryChild(dataDir, "aCarryWhoseWritesFailKeepsItsMark");
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList said = recoveryStoreLines(*output);
        QCOMPARE(said.size(), 1);
        QVERIFY2(QRegularExpression(kRecoveryResumedLine.arg(recoveryRowCount(readable))).match(said.first()).hasMatch(),
                 qPrintable(said.first()));
        RawDatabase raw(dataDir + QStringLiteral("/Documents/RemotePushMessageV13.db"));
        QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        QCOMPARE(recoveryOrderDifferences(raw, readable, stored), QStringList());
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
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
    // A mark that no file can ever answer is said once, in the line of a mark that names no
    // file set aside beside the store, and cleared: the next launch says nothing. A set-aside
    // file that a blob's bytes name is not read.
    void aMarkThatCanNeverBeFollowedIsClearedWithItsLine()
    {
        playRecoveryChild();
        QFETCH(QByteArray, bytes);
        QFETCH(bool, blob);
        TestEnvironment env;
        QVERIFY(QDir().mkpath(Paths::documents()));
        if (blob) {
            RawDatabase raw(Paths::documents() + QLatin1Char('/') + QString::fromLatin1(bytes));
            fillRecoveryStore(raw, 10);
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
        const std::optional<QString> output = launchRecoveryChild(dataDir, "aMarkThatCanNeverBeFollowedIsClearedWithItsLine");
        QVERIFY2(output, "the next launch did not end within a minute");
        QCOMPARE(recoveryStoreLines(*output), QStringList());
    }
    void aSecondDamageCarriesTheFirstStoreToo_data()
    {
        QTest::addColumn<bool>("header");
        QTest::newRow("a leaf of the new store's own notifications overwritten") << false;
        QTest::newRow("the new store's header overwritten: no database any more") << true;
    }
    // A launch killed once the damaged store has its last name (its carry marked only in the
    // new store), and the new store, which holds notifications of its own by then, damaged in
    // turn: the next launch sets the new store aside and carries its readable rows, and with
    // them the carry it was still to make, which it makes too; each said in one line. Every
    // readable row of both is held once, and a launch after it finds nothing left to carry. A
    // new store that is no database any more holds no mark that can be read: the line that
    // sets it aside is followed by one that says the files set aside before it may hold
    // notifications not carried.
    void aSecondDamageCarriesTheFirstStoreToo()
    {
        playRecoveryChild();
        QFETCH(bool, header);
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        QHash<QString, QStringList> readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable);
        if (QTest::currentTestFailed())
            return;
        QStringList expected;
        for (auto table = readable.cbegin(); table != readable.cend(); ++table) {
            for (const QString &row : table.value())
                expected << table.key() + QLatin1Char('|') + row.section(QLatin1Char('|'), 1);
        }
        const qsizetype first = expected.size();
        QVERIFY2(killLaunchAt(env.dataDir(), QStringLiteral("after rename"),
                              QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-[0-9-]+$"),
                              "aSecondDamageCarriesTheFirstStoreToo"),
                 "the launch did not stop there");
        const QString firstAside = recoverySetAsideFile();
        QVERIFY(!firstAside.isEmpty());
        // Notifications of the new store's own, in the file itself, where a leaf of them is
        // overwritten.
        qint64 damagedPage = 0;
        qint64 pageSize = 0;
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"1"});
            QVERIFY(raw.run(QStringLiteral("begin")));
            for (int i = 1; i <= 2000; ++i)
                QVERIFY(raw.run(QStringLiteral("insert into PayOrderDBHelperTable (memberId, theMessageType, "
                                               "theFatherOrderId, theChildOrderId) values ('B', 3, ?, 'second')"),
                                {QStringLiteral("second-%1").arg(i)}));
            QVERIFY(raw.run(QStringLiteral("commit")));
            QCOMPARE(raw.rows(QStringLiteral("pragma wal_checkpoint(truncate)")), QStringList{"0|0|0"});
            const QStringList leaves = raw.rows(QStringLiteral("select pageno from dbstat where name = "
                                                               "'PayOrderDBHelperTable' and pagetype = 'leaf' order by path"));
            QVERIFY(leaves.size() > 10);
            damagedPage = leaves.at(leaves.size() / 2).toLongLong();
            pageSize = raw.rows(QStringLiteral("pragma page_size")).value(0).toLongLong();
        }
        if (header) {
            QVERIFY(overwriteWithRandomBytes(store, 0, 100));
            const std::optional<QString> output =
                launchRecoveryChild(env.dataDir(), "aSecondDamageCarriesTheFirstStoreToo");
            QVERIFY2(output, "the next launch did not end within a minute");
            const QStringList said = recoveryStoreLines(*output);
            QCOMPARE(said.size(), 2);
            const QString asideLine = QStringLiteral("^the notification store RemotePushMessageV13\\.db is not a database; "
                                                     "it is kept as (.*/RemotePushMessageV13\\.db\\.damaged-[0-9-]+) and "
                                                     "a new store is started$");
            const QRegularExpressionMatch aside = QRegularExpression(asideLine).match(said.at(0));
            QVERIFY2(aside.hasMatch(), qPrintable(said.at(0)));
            QCOMPARE(said.at(1), QStringLiteral("the notification store RemotePushMessageV13.db cannot read every carry "
                                                "that %1 was still to make when it was damaged; files set aside before "
                                                "it may hold notifications that are not carried")
                                     .arg(aside.captured(1)));
            QVERIFY(QFileInfo::exists(firstAside));
            return;
        }
        QVERIFY(overwriteWithRandomBytes(store, (damagedPage - 1) * pageSize, pageSize));
        const QStringList second = withoutRowIds(readableRowByRow(store, env.root() + QStringLiteral("/second.db"), 2000));
        QVERIFY2(second.size() < 2000 && second.size() > 1800, qPrintable(QString::number(second.size())));
        expected += second;
        expected.sort();

        const std::optional<QString> output = launchRecoveryChild(env.dataDir(), "aSecondDamageCarriesTheFirstStoreToo");
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList said = recoveryStoreLines(*output);
        QCOMPARE(said.size(), 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db is damaged; it is "
                                                   "kept as .*/RemotePushMessageV13\\.db\\.damaged-[0-9-]+ and a new "
                                                   "store is started, holding the %1 notifications that could still be "
                                                   "read from it$")
                                        .arg(second.size()))
                     .match(said.at(0))
                     .hasMatch(),
                 qPrintable(said.at(0)));
        QVERIFY2(QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db finishes the carry "
                                                   "from %1 that an earlier run did not end: it now holds the %2 "
                                                   "notifications that could still be read from it$")
                                        .arg(QRegularExpression::escape(firstAside))
                                        .arg(first))
                     .match(said.at(1))
                     .hasMatch(),
                 qPrintable(said.at(1)));
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
            const QStringList held = carriedContents(raw);
            QCOMPARE(held.size(), expected.size());
            QCOMPARE(held, expected);
        }
        const std::optional<QString> again = launchRecoveryChild(env.dataDir(), "aSecondDamageCarriesTheFirstStoreToo");
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(recoveryStoreLines(*again), QStringList());
        QCOMPARE(carriedContents(RawDatabase()), expected);
    }

    // Two launches at once over a damaged store: the first stops between the reservation of
    // the set-aside name and its first rename. The second (this process) leaves the set-aside
    // to it and keeps its notification waiting; once the first has set the store aside and
    // carried it, the second stores its notification after every carried row. The damaged
    // store and its log are kept as they were; only the first launch says anything.
    void twoLaunchesAtOnceSetAStoreAsideOnce()
    {
        playRecoveryChild();
        TestEnvironment env;
        const QString store = StoreFixture::storePath();
        QHash<QString, QStringList> readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable);
        if (QTest::currentTestFailed())
            return;
        const QByteArray damaged = recoveryFileBytes(store);
        const QByteArray log = recoveryFileBytes(store + QStringLiteral("-wal"));
        QProcess first;
        const auto ended = qScopeGuard([&first] {
            first.kill();
            first.waitForFinished();
        });
        QVERIFY2(startStoppingLaunch(first, env.dataDir(), QStringLiteral("before rename"),
                                     QStringLiteral("^RemotePushMessageV13\\.db-wal$"),
                                     "twoLaunchesAtOnceSetAStoreAsideOnce", true),
                 "the first launch did not stop there");

        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        HomeMessageDBHelper *home = HomeMessageDBHelper::shareInstance();
        QVERIFY(!home->theDataBaseQueue()->isUsable());
        home->insertMessage(notification(QStringLiteral("C"), 13, {}, QStringLiteral("pushed-1")));
        QVERIFY(recoveryFileBytes(store) == damaged);
        QVERIFY(recoveryFileBytes(store + QStringLiteral("-wal")) == log);

        first.write("\n");
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        const QStringList said = recoveryStoreLines(QString::fromUtf8(first.readAll()));
        QCOMPARE(said.size(), 1);
        QVERIFY2(QRegularExpression(kRecoveryAsideLine.arg(recoveryRowCount(readable))).match(said.first()).hasMatch(),
                 qPrintable(said.first()));
        QTRY_COMPARE_WITH_TIMEOUT(home->queryAllMessagesWithMemberId(QStringLiteral("C")).size(), 1, 10000);

        RawDatabase raw;
        QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        QCOMPARE(recoveryOrderDifferences(raw, readable, {QStringLiteral("HomeRemotePushMessage|C|13|pushed-1")}),
                 QStringList());
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
        const QString aside = recoverySetAsideFile();
        QVERIFY(!aside.isEmpty());
        QVERIFY(recoveryFileBytes(aside) == damaged);
        QVERIFY(recoveryFileBytes(aside + QStringLiteral("-wal")) == log);
    }

    // Each rename of a set-aside, and each commit of the store, happens only once the store's
    // folder holds lasting what came before it: the reservation before the journals move, the
    // journals before their file, the file before the new store's mark, and the last name
    // before the carry.
    void everySetAsideStepIsSyncedBeforeTheNext()
    {
        TestEnvironment env;
        QHash<QString, QStringList> readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable);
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
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kRecoveryAsideLine.arg(recoveryRowCount(readable))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
            QVERIFY(t.table->theDataBaseQueue()->isUsable());
        g_syncWatch = nullptr;
        QCOMPARE(watch.unsynced, QStringList());
        QVERIFY(!recoverySetAsideFile().isEmpty());
    }

    // A launch killed once the damaged store has gone aside under its uncarried name, whose
    // set-aside name a stray log of that name then blocks: the next launch gives the file the
    // first free name ("….damaged-<time>.2") and carries it, said once; the stray is left as
    // it is, and a launch after it finds nothing to do.
    void aSetAsideWhoseLastNameIsTakenTakesAFreeOne()
    {
        playRecoveryChild();
        TestEnvironment env;
        QHash<QString, QStringList> readable;
        makeDamagedWalStore(env.root() + QStringLiteral("/copy.db"), &readable);
        if (QTest::currentTestFailed())
            return;
        const QString store = StoreFixture::storePath();
        const QByteArray damaged = recoveryFileBytes(store);
        const QByteArray log = recoveryFileBytes(store + QStringLiteral("-wal"));
        QVERIFY2(killLaunchAt(env.dataDir(), QStringLiteral("after rename"), QStringLiteral("^RemotePushMessageV13\\.db$"),
                              "aSetAsideWhoseLastNameIsTakenTakesAFreeOne"),
                 "the launch did not stop there");
        const QStringList uncarried = QDir(Paths::documents())
                                          .entryList({QStringLiteral("RemotePushMessageV13.db.uncarried-*")}, QDir::Files)
                                          .filter(QRegularExpression(QStringLiteral("-[0-9]{6}(-[0-9]+)?$")));
        QCOMPARE(uncarried.size(), 1);
        const QString taken = Paths::documents() + QLatin1Char('/') +
                              QString(uncarried.first()).replace(QStringLiteral(".uncarried-"), QStringLiteral(".damaged-"));
        QVERIFY(writeRecoveryFile(taken + QStringLiteral("-wal"), "stray"));

        const std::optional<QString> output = launchRecoveryChild(env.dataDir(), "aSetAsideWhoseLastNameIsTakenTakesAFreeOne");
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList said = recoveryStoreLines(*output);
        QCOMPARE(said.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db finishes the carry "
                                                   "from %1\\.2 that an earlier run did not end: it now holds the %2 "
                                                   "notifications that could still be read from it$")
                                        .arg(QRegularExpression::escape(taken))
                                        .arg(recoveryRowCount(readable)))
                     .match(said.first())
                     .hasMatch(),
                 qPrintable(said.first()));
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            QCOMPARE(recoveryOrderDifferences(raw, readable, {}), QStringList());
            QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
        }
        QVERIFY(recoveryFileBytes(taken + QStringLiteral(".2")) == damaged);
        QVERIFY(recoveryFileBytes(taken + QStringLiteral(".2-wal")) == log);
        QCOMPARE(recoveryFileBytes(taken + QStringLiteral("-wal")), QByteArray("stray"));
        QVERIFY(!QFileInfo::exists(taken));
        QCOMPARE(QDir(Paths::documents()).entryList({QStringLiteral("*uncarried*")}, QDir::AllEntries | QDir::System),
                 QStringList());

        const std::optional<QString> again = launchRecoveryChild(env.dataDir(), "aSetAsideWhoseLastNameIsTakenTakesAFreeOne");
        QVERIFY2(again, "the launch after did not end within a minute");
        QCOMPARE(recoveryStoreLines(*again), QStringList());
    }

    // A carry whose write fails inside its transaction, which SQLite keeps open (a trigger of
    // the store refuses one row of the last table): nothing of it is committed, the store's
    // own notification stays as it was, and so does the mark, said in one line. Once the store
    // takes that row, the next launch carries every row.
    void aCarryWhoseWriteFailsInsideItsTransactionKeepsItsMark()
    {
        playRecoveryChild();
        TestEnvironment env;
        const QString asideName = QStringLiteral("RemotePushMessageV13.db.damaged-20261214-020000");
        const QString aside = Paths::documents() + QLatin1Char('/') + asideName;
        QHash<QString, QStringList> asideRows;
        {
            RawDatabase raw(aside);
            fillRecoveryStore(raw, 300);
            for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
                asideRows[t.name] = recoveryRows(raw, t);
        }
        makeMarkedStore(asideName);
        const QString store = StoreFixture::storePath();
        QVERIFY(RawDatabase().run(QStringLiteral("create trigger refuseOne before insert on HomeRemotePushMessage when "
                                                 "new.theOrderId = 'HomeRemotePushMessage-150' begin select "
                                                 "raise(abort, 'refused'); end")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^the notification store RemotePushMessageV13\\.db cannot "
                                                               "take the notifications of .*/%1 that an earlier run did "
                                                               "not carry yet; the next launch tries again$")
                                                    .arg(QRegularExpression::escape(asideName))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());
        {
            RawDatabase raw;
            QCOMPARE(raw.rows(QStringLiteral("pragma integrity_check")), QStringList{"ok"});
            QCOMPARE(carriedContents(raw), QStringList{QStringLiteral("HomeRemotePushMessage|B|13|kept")});
            QCOMPARE(raw.rows(QStringLiteral("select setAside from PendingCarry")), QStringList{asideName});
        }
        // This run leaves the store to the next launch, once the store takes the row.
        const QString dataDir = env.dataDir();
        env.replaceDataDir();
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());
        QVERIFY(RawDatabase(store).run(QStringLiteral("drop trigger refuseOne")));
        const std::optional<QString> output =
            launchRecoveryChild(dataDir, "aCarryWhoseWriteFailsInsideItsTransactionKeepsItsMark");
        QVERIFY2(output, "the next launch did not end within a minute");
        const QStringList said = recoveryStoreLines(*output);
        QCOMPARE(said.size(), 1);
        QVERIFY2(QRegularExpression(kRecoveryResumedLine.arg(4 * 300)).match(said.first()).hasMatch(),
                 qPrintable(said.first()));
        RawDatabase raw(store);
        QCOMPARE(recoveryOrderDifferences(raw, asideRows, {QStringLiteral("HomeRemotePushMessage|B|13|kept")}),
                 QStringList());
        QCOMPARE(raw.rows(QStringLiteral("select count(*) from PendingCarry")), QStringList{"0"});
    }
};

REGISTER_TEST(StoreRecoveryTest);
#include "StoreRecoveryTest.moc"

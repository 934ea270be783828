/*
 * Gives each table class its file's shared SQLite connection. connection() first attaches the
 * queue to the StoreFile record for the current Documents path, then openConnection() opens the
 * file if need be and runs the table's create statement once per connection epoch. StoreFile
 * records live in a never-freed hash keyed by path, and every live queue sits in a never-freed
 * list, so queuesOf can find all tables of a file. inDatabase runs work and, when reportFailure
 * recorded damage or an unwritable file, recovers the file and runs the work again, while
 * inTransaction hands writes to StoreBatch. The last queue to leave a file commits its batch and
 * closes it.
 */
#include "DatabaseQueue.h"

#include "DamagedStore.h"
#include "MemoryStore.h"
#include "StoreBatch.h"
#include "StoreCallWatch.h"
#include "StoreConnection.h"
#include "StoreFailure.h"
#include "StoreFile.h"
#include "StoreLockWait.h"
#include "StoreLog.h"
#include "StoreOpener.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <sqlite3.h>
#include <utility>

namespace {
// Never destroyed: the tables, which hold the queues, go at exit in any order.
QList<DatabaseQueue *> &openQueues()
{
    static auto *const queues = new QList<DatabaseQueue *>;
    return *queues;
}
} // namespace

DatabaseQueue::DatabaseQueue(const QString &fileName, const QByteArray &createStatement,
                             const QList<QByteArray> &fileTables)
    : m_fileName(fileName)
    , m_createStatement(createStatement)
    , m_fileTables(fileTables)
{
    // The table's own definition joins the list given, once, so the file always carries this
    // table; a definition already listed is not added twice.
    if (!m_fileTables.contains(m_createStatement))
        m_fileTables.append(m_createStatement);
    // Registered at once, so queuesOf finds this queue as soon as attach sets m_file.
    openQueues().append(this);
    lcStore(); // made before the tables, so it outlives them: they may still log as they go at exit
}

DatabaseQueue::~DatabaseQueue()
{
    // Finalizes this table's statements and, if it was the file's last table, commits and closes
    // the file; leave clears m_file before counting, so this queue, still listed, is not counted.
    leave();
    openQueues().removeOne(this);
}

StoreFile &DatabaseQueue::storeFile(const QString &path)
{
    // Never destroyed, as the list of queues: what a file went through holds for the run.
    static auto *const files = new QHash<QString, StoreFile *>;
    // operator[] inserts a null entry for a new path, and the reference lets the new record fill
    // that same slot; a path seen again returns the same record, with its state kept for the rest
    // of the run.
    StoreFile *&file = (*files)[path];
    if (!file) {
        file = new StoreFile;
        file->path = path;
    }
    return *file;
}

QList<DatabaseQueue *> DatabaseQueue::queuesOf(const StoreFile &file)
{
    QList<DatabaseQueue *> queues;
    for (DatabaseQueue *queue : std::as_const(openQueues())) {
        // Matched by the record's address: storeFile gives one record per path.
        if (queue->m_file == &file)
            queues.append(queue);
    }
    return queues;
}

bool DatabaseQueue::isUsable()
{
    const StoreCallWatch::Scope call;
    // connection() may attach to a new path, open the file and create the table as a side effect.
    return connection() != nullptr;
}

bool DatabaseQueue::isInMemory()
{
    const StoreCallWatch::Scope call;
    // connection() runs first, so m_file is set whenever it returns non-null; a null connection
    // stops the && before m_file is read.
    return connection() != nullptr && m_file->inMemory;
}

sqlite3 *DatabaseQueue::connection()
{
    attach();
    return openConnection();
}

void DatabaseQueue::attach()
{
    // Rebuilt on each call, so a moved Documents folder is seen at the next statement: with
    // Documents at D and m_fileName "x.db" the path is "D/x.db", and once Documents becomes E the
    // comparison below fails and the queue leaves the old file.
    const QString path = Paths::documents() + QLatin1Char('/') + m_fileName;
    if (m_file && path == m_path)
        return;
    // Finalizes statements made on the old file's connection and closes that file if no other
    // table uses it.
    leave();
    m_path = path;
    m_file = &storeFile(path);
    // The file's list gathers the definitions of every queue that attaches to it, without
    // duplicates.
    for (const QByteArray &table : std::as_const(m_fileTables)) {
        if (!m_file->tables.contains(table))
            m_file->tables.append(table);
    }
}

sqlite3 *DatabaseQueue::openConnection()
{
    StoreFile &file = *m_file;
    // Loops only after recover replaced the store; every other branch returns.
    for (int attempt = 1;; ++attempt) {
        // Opens only when no connection exists, the file is not marked unusable and StoreLockWait
        // allows a try now.
        if (!file.db && !file.unusable && StoreLockWait::mayTry(file))
            StoreOpener::open(file);
        if (!file.db)
            return nullptr;
        // Same epoch: the create statement already ran on this connection and the cached
        // statements belong to it.
        if (m_epoch == file.epoch)
            return file.db;
        // A lock still held is not asked again at once, unless this connection holds it.
        if (m_tableWaiting && !file.batchOpen && !StoreLockWait::mayTry(file))
            return file.db;
        // The connection changed since this queue's statements were prepared, so they are
        // finalized before the create statement runs.
        finalizeStatements();
        if (StoreConnection::execute(file.db, m_createStatement.constData()) == SQLITE_OK) {
            // Recording the epoch stops the create statement from running again on this
            // connection.
            m_epoch = file.epoch;
            m_tableWaiting = false;
            return file.db;
        }
        const int code = sqlite3_extended_errcode(file.db);
        // A lock refused the create: the connection is returned, but m_tableWaiting makes
        // inDatabase answer false, and the create is retried only when StoreLockWait allows it.
        if (StoreFailure::isLock(code)) {
            m_tableWaiting = true;
            StoreLockWait::refused(file);
            return file.db;
        }
        // A table that cannot be made: the file cannot be written (or is damaged), like one
        // that a statement finds so.
        if (file.inMemory || attempt == kStoreAttempts) {
            qCWarning(lcStore).noquote() << "cannot create a table in"
                                         << (file.inMemory ? QStringLiteral("memory") : QFileInfo(file.path).fileName())
                                         << ":" << sqlite3_errmsg(file.db);
            // The epoch is recorded even though the table is missing, so later calls return this
            // connection without trying the create again.
            m_epoch = file.epoch;
            return file.db;
        }
        // Damage sets the file aside, anything else moves it to memory; the loop then tries the
        // create on the new store. With kStoreAttempts 3, the third failing attempt takes the
        // warning branch above instead.
        recover(file, StoreFailure::isDamage(code) ? Found::Damage : Found::Unwritable,
                QString::fromUtf8(sqlite3_errmsg(file.db)));
    }
}

// The table stops using its file (it goes, or the Documents folder moved); the last table
// to leave closes the file's connection, committing a batch still open on it.
void DatabaseQueue::leave()
{
    // This queue's part in the file's lock wait is dropped first, while m_file still names the
    // file.
    if (m_file)
        StoreLockWait::leave(*m_file, *this);
    finalizeStatements();
    m_epoch = -1;
    if (!m_file)
        return;
    StoreFile &file = *m_file;
    // Batch writes that name this queue are dropped, since each holds a pointer to it.
    file.batchWrites.removeIf([this](const BatchWrite &kept) { return kept.queue == this; });
    // Cleared before queuesOf, so this queue is not counted among the file's tables.
    m_file = nullptr;
    if (queuesOf(file).isEmpty()) {
        if (file.batchOpen)
            StoreBatch::commit(file);
        // Checkpoint asked for; closeStore drops it for a store in memory.
        closeStore(file, true);
    }
}

void DatabaseQueue::finalizeStatements()
{
    // Only this queue's statements; other tables of the file keep theirs.
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
}

sqlite3 *DatabaseQueue::detachConnection(StoreFile &file)
{
    // Every table of the file loses its prepared statements before the connection is taken from
    // them, since they belong to it.
    for (DatabaseQueue *queue : queuesOf(file))
        queue->finalizeStatements();
    // The file keeps no connection, so the next openConnection opens a new one.
    sqlite3 *db = std::exchange(file.db, nullptr);
    // Bumping the epoch makes every queue's m_epoch stale, so each runs its create statement on
    // the next connection.
    ++file.epoch;
    file.inMemory = false;
    file.batchOpen = false;
    return db;
}

void DatabaseQueue::closeStore(StoreFile &file, bool checkpoint)
{
    // Read before detachConnection resets the flag to false.
    const bool inMemory = file.inMemory;
    StoreConnection::closeStoreConnection(detachConnection(file), checkpoint && !inMemory);
}

QByteArray DatabaseQueue::placeholders(qsizetype count)
{
    QByteArray marks;
    // Each mark after the first takes two bytes: count 3 gives "?,?,?", five of the six reserved;
    // count 0 gives an empty list.
    marks.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i)
        marks += i == 0 ? "?" : ",?";
    return marks;
}

void DatabaseQueue::recover(StoreFile &file, Found found, const QString &cause)
{
    const bool batch = file.batchOpen;
    // The kept writes move out of the file, so they are replayed exactly once, below, on the store
    // that replaces it.
    QList<BatchWrite> writes = std::exchange(file.batchWrites, {});
    // Rolls back only when a transaction is really open on the connection (autocommit off).
    if (batch && file.db && !sqlite3_get_autocommit(file.db))
        StoreConnection::execute(file.db, "ROLLBACK TRANSACTION");
    file.batchOpen = false;
    if (found == Found::Damage)
        DamagedStore::replace(file, StoreOpener::OpenResult::Damaged);
    else
        MemoryStore::moveTo(file, cause);
    // Each write kept from the batch runs again on the new store.
    for (BatchWrite &kept : writes)
        StoreBatch::writeAttached(std::move(kept));
}

void DatabaseQueue::reportFailure(sqlite3 *db, const char *what)
{
    // Set whatever the cause; inDatabase clears it before each run.
    m_failed = true;
    const int code = sqlite3_extended_errcode(db);
    // Inside a batch's transaction the client holds the write lock: a lock met there is none of
    // another program's, and fails the statement as any other failure does.
    if (m_file && m_file->db == db && !m_file->batchOpen && StoreFailure::isLock(code)) {
        // A lock on this file's own connection outside a batch is another program's: inDatabase
        // still answers true and asks for a later read.
        m_found = Found::Lock;
        return;
    }
    // A store already in memory is not replaced again: its failures fall through to the log.
    if (m_file && m_file->db == db && !m_file->inMemory) {
        if (StoreFailure::isDamage(code)) {
            m_found = Found::Damage;
            return;
        }
        if (StoreFailure::isUnwritable(code)) {
            m_found = Found::Unwritable;
            // The message is kept to go with the move to memory once the work returns.
            m_foundCause = QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
    }
    // Any other failure, including one on another connection, is only logged, the caller's label
    // before SQLite's message.
    qCWarning(lcStore).noquote()
        << QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db)));
}

void DatabaseQueue::run(const std::function<void(sqlite3 *)> &work, sqlite3 *db)
{
    // The flag lets inDatabase and inTransaction assert that work never starts another statement
    // on the same queue.
    m_running = true;
    work(db);
    m_running = false;
}

bool DatabaseQueue::inDatabase(const std::function<void(sqlite3 *)> &work)
{
    Q_ASSERT_X(!m_running, "DatabaseQueue", "a statement was started from inside another one");
    const StoreCallWatch::Scope call;
    for (int attempt = 1;; ++attempt) {
        sqlite3 *db = connection();
        // No connection, or the table still waiting on a lock: the work is not run, and a lock
        // wait records the missed read so the table is read again when the lock ends.
        if (!db || m_tableWaiting) {
            if (m_file && (m_file->openWaiting || m_tableWaiting))
                StoreLockWait::readMissed(*m_file);
            return false;
        }
        // What waits for a lock is not in the file yet: the table is read again once it is.
        if (!m_file->keptWrites.isEmpty())
            StoreLockWait::readMissed(*m_file);
        // Cleared before each run, so only this run's report decides a retry.
        m_found = Found::Nothing;
        m_failed = false;
        run(work, db);
        if (m_found == Found::Lock)
            StoreLockWait::readMissed(*m_file);
        // Nothing found, a lock, or the last attempt ends with true, since the work did run;
        // damage or an unwritable file on attempts 1 and 2 goes to recover, and the loop runs the
        // work again on the new store.
        if (m_found == Found::Nothing || m_found == Found::Lock || attempt == kStoreAttempts)
            return true;
        const QString cause = m_foundCause;
        // std::exchange hands the finding to recover and clears it in one step.
        recover(*m_file, std::exchange(m_found, Found::Nothing), cause);
    }
}

bool DatabaseQueue::inTransaction(std::function<void(sqlite3 *)> work, StoreChange change)
{
    Q_ASSERT_X(!m_running, "DatabaseQueue", "a statement was started from inside another one");
    const StoreCallWatch::Scope call;
    // A lone write takes the same batch path as one inside an outer batch; the result is
    // StoreBatch::write's.
    beginBatch();
    const bool written = StoreBatch::write({this, std::move(work), change});
    endBatch();
    return written;
}

void DatabaseQueue::beginBatch()
{
    StoreBatch::begin();
}

void DatabaseQueue::endBatch()
{
    const StoreCallWatch::Scope call;
    StoreBatch::end();
}

sqlite3_stmt *DatabaseQueue::cachedStatement(const char *sql)
{
    // Uses the file's current connection without opening one, so it returns null while no
    // connection exists.
    sqlite3 *db = m_file ? m_file->db : nullptr;
    if (!db)
        return nullptr;
    const QByteArray key(sql);
    // Keyed by SQL text; QHash::value gives null for an unknown key, so a miss prepares the
    // statement.
    if (sqlite3_stmt *statement = m_statements.value(key))
        return statement;
    sqlite3_stmt *statement = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        reportFailure(db, "cannot prepare a statement");
        // Finalizing the null a failed prepare leaves is a no-op in SQLite.
        sqlite3_finalize(statement);
        return nullptr;
    }
    // Stored only on success; finalizeStatements frees it when the connection changes or the queue
    // leaves.
    m_statements.insert(key, statement);
    return statement;
}

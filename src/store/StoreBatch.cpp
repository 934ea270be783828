#include "StoreBatch.h"

#include "DatabaseQueue.h"
#include "StoreConnection.h"
#include "StoreFailure.h"
#include "StoreFile.h"
#include "StoreLockWait.h"
#include "StoreLog.h"

#include <sqlite3.h>
#include <utility>

namespace {
int &storeBatchDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace

QList<StoreFile *> &StoreBatch::openBatches()
{
    static auto *const files = new QList<StoreFile *>;
    return *files;
}

void StoreBatch::begin()
{
    ++storeBatchDepth();
}

void StoreBatch::end()
{
    int &depth = storeBatchDepth();
    if (depth == 0 || --depth > 0)
        return;
    QList<StoreFile *> &files = openBatches();
    while (!files.isEmpty())
        commit(*files.takeFirst());
}

bool StoreBatch::write(BatchWrite write)
{
    write.queue->attach();
    return writeAttached(std::move(write));
}

void StoreBatch::writeHeldBack(StoreFile &file)
{
    begin();
    for (DatabaseQueue *queue : DatabaseQueue::queuesOf(file)) {
        writeAttached({queue, nullptr, StoreChange::Other});
        if (!file.batchOpen)
            break; // still held back: the other tables would only wait on the lock again
    }
    end();
}

// The batch's transaction is begun on the file's connection when its first write comes, the
// writes that waited for a lock first.
bool StoreBatch::writeAttached(BatchWrite write)
{
    using StoreConnection::execute;
    DatabaseQueue &queue = *write.queue;
    const std::function<void(sqlite3 *)> &work = write.work;
    bool keptWritten = false;
    for (int attempt = 1;;) {
        sqlite3 *db = queue.openConnection();
        if (!db) {
            if (!queue.m_file || !queue.m_file->openWaiting)
                return false;
            if (work)
                StoreLockWait::keep(*queue.m_file, std::move(write));
            return true;
        }
        StoreFile &file = *queue.m_file;
        // Behind writes that wait, a write waits too: they are stored in their order.
        if (!file.keptWrites.isEmpty() && (file.batchOpen || keptWritten)) {
            if (work)
                StoreLockWait::keep(file, std::move(write));
            return true;
        }
        queue.m_found = DatabaseQueue::Found::Nothing;
        queue.m_failed = false;
        if (!file.batchOpen) {
            const bool tried = StoreLockWait::mayTry(file);
            if (tried && execute(db, "BEGIN IMMEDIATE TRANSACTION") == SQLITE_OK) {
                file.batchOpen = true;
                if (!openBatches().contains(&file))
                    openBatches().append(&file);
                if (!file.keptWrites.isEmpty()) {
                    writeKept(file);
                    keptWritten = true;
                }
                continue; // on the connection the kept writes leave, the table made under the lock
            }
            if (!tried || StoreFailure::isLock(sqlite3_extended_errcode(db))) {
                if (tried)
                    StoreLockWait::refused(file);
                if (work)
                    StoreLockWait::keep(file, std::move(write));
                return true;
            }
            queue.reportFailure(db, "cannot begin a transaction");
            if (queue.m_found == DatabaseQueue::Found::Nothing)
                file.keptWrites.clear(); // lost as this write is, with its line, not retried for ever
        }
        if (file.batchOpen && work) {
            if (execute(db, "SAVEPOINT storeWrite") != SQLITE_OK)
                queue.reportFailure(db, "cannot begin a write");
            else
                queue.run(work, db);
        }
        if (queue.m_found != DatabaseQueue::Found::Nothing && attempt < DatabaseQueue::kStoreAttempts) {
            const QString cause = queue.m_foundCause;
            DatabaseQueue::recover(file, std::exchange(queue.m_found, DatabaseQueue::Found::Nothing), cause);
            ++attempt;
            continue;
        }
        if (!file.batchOpen || !work)
            return true;
        // SQLite rolls the whole transaction back after some failures: the batch is made
        // again, and this write with it unless it failed itself.
        if (sqlite3_get_autocommit(db)) {
            const bool failed = queue.m_failed;
            QList<BatchWrite> writes = std::exchange(file.batchWrites, {});
            file.batchOpen = false;
            for (BatchWrite &kept : writes)
                writeAttached(std::move(kept));
            if (failed || attempt == DatabaseQueue::kStoreAttempts)
                return true;
            ++attempt;
            continue;
        }
        if (queue.m_failed)
            execute(db, "ROLLBACK TO SAVEPOINT storeWrite");
        execute(db, "RELEASE SAVEPOINT storeWrite");
        if (!queue.m_failed)
            file.batchWrites.append(std::move(write));
        return true;
    }
}

// The writes that waited for a lock, in their order, into the transaction just begun; a long
// lock's are taken a part at a time, the rest waiting still.
void StoreBatch::writeKept(StoreFile &file)
{
    QList<BatchWrite> kept = std::exchange(file.keptWrites, {});
    const QList<BatchWrite> later = kept.mid(StoreLockWait::kKeptPerTransaction);
    kept.resize(qMin(kept.size(), StoreLockWait::kKeptPerTransaction));
    for (BatchWrite &write : kept)
        writeAttached(std::move(write));
    file.keptWrites += later;
}

void StoreBatch::commit(StoreFile &file)
{
    for (int attempt = 1; file.batchOpen && file.db; ++attempt) {
        if (StoreConnection::execute(file.db, "COMMIT TRANSACTION") == SQLITE_OK) {
            file.batchOpen = false;
            file.batchWrites.clear();
            StoreLockWait::committed(file);
            return;
        }
        const int code = sqlite3_extended_errcode(file.db);
        const bool replace = !file.inMemory && (StoreFailure::isDamage(code) || StoreFailure::isUnwritable(code));
        if (!replace || attempt == DatabaseQueue::kStoreAttempts) {
            qCWarning(lcStore).noquote() << QStringLiteral("cannot commit a transaction: %1")
                                                .arg(QString::fromUtf8(sqlite3_errmsg(file.db)));
            if (!sqlite3_get_autocommit(file.db))
                StoreConnection::execute(file.db, "ROLLBACK TRANSACTION");
            file.batchOpen = false;
            file.batchWrites.clear();
            return;
        }
        DatabaseQueue::recover(file, StoreFailure::isDamage(code) ? DatabaseQueue::Found::Damage
                                                                  : DatabaseQueue::Found::Unwritable,
                               QString::fromUtf8(sqlite3_errmsg(file.db)));
    }
}

#include "StoreBatch.h"

#include "DatabaseQueue.h"
#include "StoreConnection.h"
#include "StoreFailure.h"
#include "StoreFile.h"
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

// The batch's transaction is begun on the file's connection when its first write comes.
bool StoreBatch::write(DatabaseQueue &queue, std::function<void(sqlite3 *)> work)
{
    using StoreConnection::execute;
    for (int attempt = 1;; ++attempt) {
        sqlite3 *db = queue.connection();
        if (!db)
            return false;
        StoreFile &file = *queue.m_file;
        queue.m_found = DatabaseQueue::Found::Nothing;
        queue.m_failed = false;
        if (!file.batchOpen) {
            if (execute(db, "BEGIN IMMEDIATE TRANSACTION") != SQLITE_OK) {
                queue.reportFailure(db, "cannot begin a transaction");
            } else {
                file.batchOpen = true;
                if (!openBatches().contains(&file))
                    openBatches().append(&file);
            }
        }
        if (file.batchOpen && execute(db, "SAVEPOINT storeWrite") != SQLITE_OK)
            queue.reportFailure(db, "cannot begin a write");
        else if (file.batchOpen)
            queue.run(work, db);
        if (queue.m_found != DatabaseQueue::Found::Nothing && attempt < DatabaseQueue::kStoreAttempts) {
            const QString cause = queue.m_foundCause;
            DatabaseQueue::recover(file, std::exchange(queue.m_found, DatabaseQueue::Found::Nothing), cause);
            continue;
        }
        if (!file.batchOpen)
            return true;
        // SQLite rolls the whole transaction back after some failures: the batch is made
        // again, and this write with it unless it failed itself.
        if (sqlite3_get_autocommit(db)) {
            const bool failed = queue.m_failed;
            QList<BatchWrite> writes = std::exchange(file.batchWrites, {});
            file.batchOpen = false;
            for (BatchWrite &kept : writes)
                write(*kept.queue, std::move(kept.work));
            if (failed || attempt == DatabaseQueue::kStoreAttempts)
                return true;
            continue;
        }
        if (queue.m_failed)
            execute(db, "ROLLBACK TO SAVEPOINT storeWrite");
        execute(db, "RELEASE SAVEPOINT storeWrite");
        if (!queue.m_failed)
            file.batchWrites.append({&queue, std::move(work)});
        return true;
    }
}

void StoreBatch::commit(StoreFile &file)
{
    for (int attempt = 1; file.batchOpen && file.db; ++attempt) {
        if (StoreConnection::execute(file.db, "COMMIT TRANSACTION") == SQLITE_OK) {
            file.batchOpen = false;
            file.batchWrites.clear();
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

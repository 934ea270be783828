/*
 * Moves a notification file that can no longer be written into an SQLite store in memory. The rows
 * are first copied whole through the given connection, then through a private copy of the file and
 * its journals, and only when neither works are the readable rows salvaged. A failed half copy is
 * dropped by opening a fresh memory store. The result sets the StoreFile's db and inMemory, or
 * unusable when no memory store opens.
 */
#include "MemoryStore.h"

#include "DatabaseQueue.h"
#include "PrivateCopy.h"
#include "StoreConnection.h"
#include "StoreFile.h"
#include "StoreLog.h"
#include "StoreOpener.h"
#include "StoreSalvage.h"

#include <QDir>
#include <QSet>
#include <optional>
#include <sqlite3.h>

namespace {
// The four tables share one file: what follows from its state is said once per file.
void reportOnce(const QString &path, const QString &reason, const QString &what)
{
    // Lives for the whole process: once a path has been reported, later moves of the same file say
    // nothing more.
    static QSet<QString> reported;
    if (reason.isEmpty() || reported.contains(path))
        return;
    reported.insert(path);
    qCWarning(lcStore).noquote() << "the notification store" << QDir::toNativeSeparators(path) << reason + what;
}
} // namespace

void MemoryStore::open(StoreFile &file, const QString &reason, sqlite3 *from, PrivateCopy *copy, bool readFile)
{
    using namespace StoreConnection;
    const QString &path = file.path;
    sqlite3 *memory = openMemoryStore();
    // Earlier rows are assumed whenever a connection or copy is handed in; with none at all, the
    // empty memory store already shows everything, so it counts as shown.
    const bool earlier = from || copy || StoreOpener::hasEarlierRows(path) ||
                         StoreOpener::hasEarlierRows(path + QStringLiteral("-wal"));
    bool shown = !earlier;
    int carried = 0;
    if (memory && from) {
        shown = copyStore(from, memory) && isWholeStore(memory);
        if (!shown) { // nothing half copied
            sqlite3_close_v2(memory);
            memory = openMemoryStore();
        }
    }
    // The file's own connection is closed before any private copy reads the file.
    closeStoreConnection(from, false);
    if (memory && !shown && earlier && readFile) {
        // No connection of ours has the file open any more.
        std::optional<PrivateCopy> own;
        if (!copy)
            copy = &own.emplace(path);
        if (copy->db() && copy->isWhole() && copyStore(copy->db(), memory)) {
            shown = true;
        } else if (copy->db()) {
            sqlite3_close_v2(memory);
            memory = openMemoryStore();
            // Salvage starts again in a fresh memory store, so nothing from the failed whole copy
            // stays mixed in with the rows carried one by one.
            carried = StoreSalvage::carryReadableRows(copy->db(), memory, file.tables);
        }
    }
    QString earlierRows;
    if (carried > 0)
        earlierRows = QStringLiteral("; only the %1 earlier notifications that could still be read are shown").arg(carried);
    else if (!shown)
        earlierRows = QStringLiteral("; the earlier notifications cannot be read and are not shown");
    if (!memory) {
        file.unusable = true;
        reportOnce(path, reason, earlierRows + QStringLiteral("; notifications are not kept"));
        return;
    }
    file.db = memory;
    file.inMemory = true;
    reportOnce(path, reason, earlierRows + QStringLiteral("; notifications are kept for this run only"));
}

void MemoryStore::moveTo(StoreFile &file, const QString &cause)
{
    file.keptInMemory = true;
    file.memoryReason = QStringLiteral("cannot be written any more (%1)").arg(cause);
    // The memory reason is stored on the file before opening, and the queue's connection is
    // detached and handed over as the source of the copy.
    open(file, file.memoryReason, DatabaseQueue::detachConnection(file));
}

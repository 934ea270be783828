#include "DamagedStore.h"

#include "DatabaseQueue.h"
#include "MemoryStore.h"
#include "PendingCarry.h"
#include "PrivateCopy.h"
#include "StoreConnection.h"
#include "StoreFile.h"
#include "StoreLockWait.h"
#include "StoreLog.h"
#include "StoreSalvage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <sqlite3.h>

using OpenResult = StoreOpener::OpenResult;

// Every connection to the damaged file is closed first (none may later remove journals by the
// names the new store's will have), then the file goes aside with its journals as they are,
// and the rows that can still be read from a private copy go into the new store (or into
// memory, when the file cannot be moved).
void DamagedStore::replace(StoreFile &file, OpenResult damage, PrivateCopy *checked)
{
    const QString &path = file.path;
    const QString what = damage == OpenResult::NotADatabase ? QStringLiteral("is not a database")
                                                            : QStringLiteral("is damaged");
    DatabaseQueue::closeStore(file, false);
    file.checked = false;
    std::optional<PrivateCopy> own;
    PrivateCopy *copy = checked;
    // Bytes of another kind hold no rows to carry.
    if (!copy && damage == OpenResult::Damaged)
        copy = &own.emplace(path);
    const QString aside = setAside(path);
    if (aside.isEmpty()) {
        file.keptInMemory = true;
        file.memoryReason = what + QStringLiteral(" and cannot be moved aside");
        MemoryStore::open(file, file.memoryReason, nullptr, copy);
        return;
    }
    QString reason;
    sqlite3 *db = nullptr;
    const OpenResult result = StoreOpener::tryOpen(file, &db, &reason);
    bool lost = false;
    // The new store names the file it takes the rows of, until they are in.
    const QString asideName = QFileInfo(aside).fileName();
    const int carried = result == OpenResult::Opened && copy
                            ? StoreSalvage::carryReadableRows(copy->db(), db, file.tables, &lost, asideName)
                            : 0;
    QString holding;
    if (carried > 0)
        holding = QStringLiteral(", holding the %1 notifications that could still be read from it").arg(carried);
    else if (lost && result == OpenResult::Opened && PendingCarry::isMarked(db, asideName) == true)
        holding = QStringLiteral("; its notifications could not be carried now, and the next launch carries them");
    else if (lost)
        holding = QStringLiteral("; its notifications could not be read and are lost");
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 %2; it is kept as %3 and a new store is started%4")
               .arg(QFileInfo(path).fileName(), what, aside, holding);
    if (result == OpenResult::Opened) {
        file.db = db;
        file.inMemory = false;
        return;
    }
    // Another program's lock on the new store: it opens later, and takes the rows then.
    if (result == OpenResult::Locked) {
        if (copy)
            file.carryFrom = aside;
        file.openWaiting = true;
        StoreLockWait::refused(file);
        return;
    }
    if (result == OpenResult::ReadOnly)
        StoreConnection::closeStoreConnection(db, false);
    MemoryStore::open(file, StoreOpener::unopenedReason(path, result, reason), nullptr, copy);
}

// A rename, never a copy: the file stays as it was.
QString DamagedStore::setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
    const auto moved = [](const QString &from, const QString &to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    if (!moved(path, aside))
        return {};
    for (const char *journal : {"-wal", "-journal"}) {
        const QString from = path + QLatin1String(journal);
        if (QFileInfo::exists(from) && !moved(from, aside + QLatin1String(journal)))
            QFile::remove(from); // a journal left beside a new store would be replayed into it
    }
    QFile::remove(path + QStringLiteral("-shm")); // only an index of the journal, rebuilt from it
    return aside;
}

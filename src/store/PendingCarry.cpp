#include "PendingCarry.h"

#include "DamagedStore.h"
#include "PrivateCopy.h"
#include "StoreConnection.h"
#include "StoreFailure.h"
#include "StoreFile.h"
#include "StoreLog.h"
#include "StoreSalvage.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {
// Steps one statement with the set-aside file's name bound to it once; SQLite's result code.
int stepWithName(sqlite3 *db, const char *sql, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc;
}

// Runs one statement with the name bound to it; SQLITE_OK once it has run.
int runWithName(sqlite3 *db, const char *sql, const QString &name)
{
    const int rc = stepWithName(db, sql, name);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// One mark as the store holds it: its bytes, and whether SQLite holds them as text.
struct StoreMark
{
    qint64 rowid;
    QByteArray bytes;
    bool text;
};

// The store's marks; none when it never had their table.
QList<StoreMark> storeMarks(sqlite3 *db)
{
    QList<StoreMark> marks;
    sqlite3_stmt *select = nullptr;
    if (sqlite3_prepare_v2(db, "select rowid, setAside from PendingCarry order by setAside", -1, &select, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const bool text = sqlite3_column_type(select, 1) == SQLITE_TEXT;
            const auto *bytes = static_cast<const char *>(text ? static_cast<const void *>(sqlite3_column_text(select, 1))
                                                               : sqlite3_column_blob(select, 1));
            marks.append({sqlite3_column_int64(select, 0), QByteArray(bytes, sqlite3_column_bytes(select, 1)), text});
        }
    }
    sqlite3_finalize(select);
    return marks;
}

// Clears one mark, whatever it holds.
void clearMark(sqlite3 *db, qint64 rowid)
{
    sqlite3_stmt *remove = nullptr;
    if (sqlite3_prepare_v2(db, "delete from PendingCarry where rowid = ?", -1, &remove, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(remove, 1, rowid);
        sqlite3_step(remove);
    }
    sqlite3_finalize(remove);
}

// Only a file of the name a set-aside store gets, beside the store, a regular file of one link:
// a mark that names anything else (a path, the store itself, a link, a hard link, a name too
// long to be a file's) is not followed, nor is a name that would break the log's line.
DamagedStore::Entry findSetAside(const QFileInfo &store, const QString &name)
{
    const bool control =
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (!name.startsWith(store.fileName() + QStringLiteral(".damaged-")) || name.contains(QLatin1Char('/')) || control)
        return DamagedStore::Entry::Refused;
    return DamagedStore::entry(store.absolutePath() + QLatin1Char('/') + name);
}

// A name read from the file (a text, or bytes that are none), quoted, with any control
// character escaped.
template <typename Name>
QString shown(const Name &name)
{
    QString text;
    QDebug(&text) << name;
    return text;
}

// What the log says of the rows a finished carry left in the store.
QString heldRows(int carried, bool lost)
{
    if (carried > 0)
        return QStringLiteral("it now holds the %1 notifications that could still be read from it").arg(carried);
    if (lost)
        return QStringLiteral("its notifications could not be read and are lost");
    return QStringLiteral("it held no notifications");
}

void sayLater(const QString &storeName, const QString &aside)
{
    qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 cannot take the notifications of %2 "
                                                   "that an earlier run did not carry yet; the next launch tries again")
                                        .arg(storeName, aside);
}

void sayFinished(const QString &storeName, const QString &aside, int carried, bool lost)
{
    qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 finishes the carry from %2 that an "
                                                   "earlier run did not end: %3")
                                        .arg(storeName, aside, heldRows(carried, lost));
}
} // namespace

int PendingCarry::mark(sqlite3 *db, const QString &setAsideName)
{
    const int rc = sqlite3_exec(db, "create table if not exists PendingCarry (setAside text primary key not null)",
                                nullptr, nullptr, nullptr);
    return rc != SQLITE_OK ? rc
                           : runWithName(db, "insert or ignore into PendingCarry (setAside) values (?)", setAsideName);
}

int PendingCarry::clear(sqlite3 *db, const QString &setAsideName)
{
    return runWithName(db, "delete from PendingCarry where setAside = ?", setAsideName);
}

std::optional<bool> PendingCarry::isMarked(sqlite3 *db, const QString &setAsideName)
{
    const int rc = stepWithName(db, "select 1 from PendingCarry where setAside = ?", setAsideName);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return std::nullopt;
    return rc == SQLITE_ROW;
}

PendingCarry::Carry PendingCarry::carry(StoreFile &file, const QString &uncarriedPath, PrivateCopy *copy)
{
    using StoreConnection::execute;
    Carry result;
    result.path = uncarriedPath;
    result.lost = true;
    const QFileInfo uncarried(uncarriedPath);
    const QString name = DamagedStore::setAsideName(uncarried.fileName());
    const QString setAside = uncarried.absolutePath() + QLatin1Char('/') + name;
    if (name.isEmpty() || !DamagedStore::isFree(setAside))
        return result;
    // The mark first: from its commit on, the store names the file whose rows it is still to take.
    int rc = execute(file.db, "BEGIN IMMEDIATE TRANSACTION");
    for (const QByteArray &definition : std::as_const(file.tables)) {
        if (rc == SQLITE_OK)
            rc = execute(file.db, definition.constData());
    }
    if (rc == SQLITE_OK)
        rc = mark(file.db, name);
    if (rc == SQLITE_OK)
        rc = execute(file.db, "COMMIT TRANSACTION");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(file.db))
            execute(file.db, "ROLLBACK TRANSACTION");
        if (StoreFailure::isLock(rc))
            result.state = Carry::State::Locked;
        return result;
    }
    // Marked: a launch that follows a kill from here on names the file (resume) and carries it.
    if (!DamagedStore::name(uncarriedPath, setAside))
        return result;
    result.path = setAside;
    std::optional<PrivateCopy> own;
    if (!copy)
        copy = &own.emplace(setAside);
    if (!copy->db())
        return result;
    result.carried = StoreSalvage::carryReadableRows(copy->db(), file.db, file.tables, &result.lost, name);
    // The mark goes only with the carry's commit; one that cannot be read is taken as still
    // there (the next launch finds out, and carries no row twice).
    if (isMarked(file.db, name) != false) {
        result.carried = 0;
        result.lost = true;
        return result;
    }
    result.state = Carry::State::Carried;
    return result;
}

bool PendingCarry::resume(StoreFile &file)
{
    const QFileInfo store(file.path);
    const QString storeName = store.fileName();
    const QString folder = store.absolutePath() + QLatin1Char('/');
    const QStringList uncarried = DamagedStore::uncarried(file.path);
    for (const StoreMark &mark : storeMarks(file.db)) {
        const QString name = QString::fromUtf8(mark.bytes);
        // A mark that is no text, or whose bytes are no UTF-8, names no file that this program set aside.
        const bool text = mark.text && name.toUtf8() == mark.bytes;
        const QString aside = folder + name;
        using Entry = DamagedStore::Entry;
        Entry found = text ? findSetAside(store, name) : Entry::Refused;
        // Marked before a kill stopped the file from taking its set-aside name: it takes it now.
        const QString before = folder + DamagedStore::uncarriedName(name);
        if (found == Entry::Gone && uncarried.contains(before) && DamagedStore::name(before, aside))
            found = findSetAside(store, name);
        switch (found) {
        case Entry::Gone:
            clearMark(file.db, mark.rowid);
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 was still to take the "
                                                           "notifications of %2, which is gone; they are lost")
                                                .arg(storeName, aside);
            continue;
        case Entry::Refused:
            clearMark(file.db, mark.rowid);
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 was still to take the "
                                                           "notifications of %2, which names no file set aside beside "
                                                           "it; nothing is read from it")
                                                .arg(storeName, text ? shown(name) : shown(mark.bytes));
            continue;
        case Entry::Unknown:
            sayLater(storeName, aside);
            continue;
        case Entry::File:
            break;
        }
        PrivateCopy copy(aside);
        bool lost = false;
        const int carried =
            copy.db() ? StoreSalvage::carryReadableRows(copy.db(), file.db, file.tables, &lost, name) : 0;
        // The mark goes only with the carry's commit; one that cannot be read is taken as still
        // there (the next launch finds out, and carries no row twice).
        if (!copy.db() || isMarked(file.db, name) != false) {
            sayLater(storeName, aside);
            continue;
        }
        sayFinished(storeName, aside, carried, lost);
    }
    // Files still under their uncarried name: set aside by this run while another program's
    // lock held the new store back, or by a run that a kill stopped before their mark.
    const QString own = std::exchange(file.carryFrom, {});
    for (const QString &path : DamagedStore::uncarried(file.path)) {
        const Carry carried = carry(file, path);
        if (carried.state == Carry::State::Locked) {
            file.carryFrom = own;
            return false;
        }
        if (own.isEmpty() || QFileInfo(path).absoluteFilePath() != QFileInfo(own).absoluteFilePath()) {
            if (carried.state == Carry::State::Carried)
                sayFinished(storeName, carried.path, carried.carried, carried.lost);
            else
                sayLater(storeName, carried.path);
        } else if (carried.state == Carry::State::Later) {
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 cannot take the notifications "
                                                           "of %2 now; the next launch carries them")
                                                .arg(storeName, carried.path);
        } else if (carried.carried > 0) {
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 now holds the %2 notifications "
                                                           "that could still be read from %3")
                                                .arg(storeName)
                                                .arg(carried.carried)
                                                .arg(carried.path);
        }
    }
    return true;
}

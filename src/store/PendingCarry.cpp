#include "PendingCarry.h"

#include "DamagedStore.h"
#include "PrivateCopy.h"
#include "SetAsideLock.h"
#include "StoreConnection.h"
#include "StoreFailure.h"
#include "StoreFile.h"
#include "StoreLog.h"
#include "StoreSalvage.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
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

// Whether other files set aside lie beside the store, whose carries a store's lost marks may
// have named.
bool othersSetAside(const QFileInfo &store, const QString &aside)
{
    const QString own = QFileInfo(aside).fileName();
    const QStringList names = QDir(store.absolutePath())
                                  .entryList({store.fileName() + QStringLiteral(".damaged-*")},
                                             QDir::Files | QDir::System | QDir::Hidden);
    return std::any_of(names.begin(), names.end(), [&own](const QString &name) {
        return name != own && !name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-journal")) &&
               !name.endsWith(QLatin1String("-shm"));
    });
}

// The file's rows, and its own marks, into the store, from a copy of it (made here when none
// is given): the commit clears the file's mark. What the carry did; its state stays Later
// unless the mark is gone with the commit.
PendingCarry::Carry carryFile(StoreFile &file, const QString &aside, const QString &name, PrivateCopy *copy)
{
    PendingCarry::Carry result;
    result.path = aside;
    result.marked = name;
    result.lost = true;
    std::optional<PrivateCopy> own;
    if (!copy)
        copy = &own.emplace(aside, PrivateCopy::Source::SetAside);
    if (!copy->db())
        return result;
    StoreSalvage::CarriedMarks marks;
    result.carried = StoreSalvage::carryReadableRows(copy->db(), file.db, file.tables, &result.lost, name, &marks);
    // The mark goes only with the carry's commit; one that cannot be read is taken as still
    // there (the next launch finds out, and carries no row twice).
    if (PendingCarry::isMarked(file.db, name) != false) {
        result.carried = 0;
        result.lost = true;
        return result;
    }
    result.state = PendingCarry::Carry::State::Carried;
    result.marks = marks.carried;
    if (marks.unread)
        PendingCarry::sayCarriesUnread(file, aside);
    return result;
}
} // namespace

void PendingCarry::sayCarriesUnread(const StoreFile &file, const QString &aside)
{
    if (!othersSetAside(QFileInfo(file.path), aside))
        return;
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 cannot read every carry that %2 was still to make when it was "
                          "damaged; files set aside before it may hold notifications that are not carried")
               .arg(QFileInfo(file.path).fileName(), aside);
}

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

int PendingCarry::carryMarks(sqlite3 *from, sqlite3 *to, const QString &setAsideName, int *carried, bool *unread)
{
    *carried = 0;
    // Whether the file has marks at all; a schema that cannot be read may hide some.
    int rc = stepWithName(from, "select 1 from main.sqlite_master where type = 'table' and name = ?",
                          QLatin1String(kTable));
    if (rc == SQLITE_DONE)
        return SQLITE_OK;
    if (rc != SQLITE_ROW) {
        *unread = true;
        return SQLITE_OK;
    }
    sqlite3_stmt *select = nullptr;
    sqlite3_stmt *insert = nullptr;
    // `to` holds the mark of the file carried, and so the marks' table.
    rc = sqlite3_prepare_v2(to, "insert or ignore into PendingCarry (setAside) values (?)", -1, &insert, nullptr);
    if (rc == SQLITE_OK && sqlite3_prepare_v2(from, "select setAside from main.PendingCarry", -1, &select, nullptr) !=
                               SQLITE_OK)
        *unread = true;
    const QByteArray own = setAsideName.toUtf8();
    int read = SQLITE_DONE;
    while (rc == SQLITE_OK && select && (read = sqlite3_step(select)) == SQLITE_ROW) {
        // Its own name: the carry that clears it is this one.
        const bool text = sqlite3_column_type(select, 0) == SQLITE_TEXT;
        if (text && QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)),
                               sqlite3_column_bytes(select, 0)) == own)
            continue;
        // Whatever else a mark holds is judged where it is followed.
        sqlite3_bind_value(insert, 1, sqlite3_column_value(select, 0));
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(to);
        if (rc == SQLITE_OK && sqlite3_changes(to) > 0)
            ++*carried;
        sqlite3_reset(insert);
    }
    if (rc == SQLITE_OK && select && read != SQLITE_DONE)
        *unread = true;
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    return rc;
}

PendingCarry::Carry PendingCarry::carry(StoreFile &file, const QString &uncarriedPath, PrivateCopy *copy)
{
    using StoreConnection::execute;
    Carry result;
    result.path = uncarriedPath;
    result.lost = true;
    const QString name = DamagedStore::freeSetAsideName(uncarriedPath);
    if (name.isEmpty())
        return result;
    const QString setAside = QFileInfo(uncarriedPath).absolutePath() + QLatin1Char('/') + name;
    // The mark first: from its commit on, the store names the file whose rows it is still to
    // take. The file's rename relies on it, so the commit reaches the disk before it.
    execute(file.db, "PRAGMA synchronous=FULL");
    int rc = execute(file.db, "BEGIN IMMEDIATE TRANSACTION");
    for (const QByteArray &definition : std::as_const(file.tables)) {
        if (rc == SQLITE_OK)
            rc = execute(file.db, definition.constData());
    }
    if (rc == SQLITE_OK)
        rc = mark(file.db, name);
    if (rc == SQLITE_OK)
        rc = execute(file.db, "COMMIT TRANSACTION");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(file.db))
        execute(file.db, "ROLLBACK TRANSACTION");
    execute(file.db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) {
        if (StoreFailure::isLock(rc))
            result.state = Carry::State::Locked;
        return result;
    }
    result.marked = name;
    // Marked: a launch that follows a kill from here on names the file (resume) and carries it.
    if (!DamagedStore::name(uncarriedPath, setAside))
        return result;
    return carryFile(file, setAside, name, copy);
}

bool PendingCarry::resume(StoreFile &file)
{
    const QFileInfo store(file.path);
    const QString storeName = store.fileName();
    const QString folder = store.absolutePath() + QLatin1Char('/');
    QList<StoreMark> marks = storeMarks(file.db);
    if (marks.isEmpty() && !DamagedStore::hasSetAsideWork(file.path)) {
        file.carryFrom.clear();
        return true;
    }
    // Another launch is at this work: this one looks again once it is done.
    const SetAsideLock lock(file.path);
    if (!lock.isHeld())
        return false;
    // Files still under their uncarried name: set aside by this run while another program's
    // lock held the new store back, or by a run that a kill stopped before their mark.
    const QString own = std::exchange(file.carryFrom, {});
    // Each mark and file is taken once per launch; a carry that brings the marks of its file
    // has them taken in a further round.
    QSet<QByteArray> seenMarks;
    QSet<QString> seenFiles;
    for (bool more = true; more;) {
        more = false;
        const QStringList uncarried = DamagedStore::uncarried(file.path);
        for (const StoreMark &mark : std::as_const(marks)) {
            if (seenMarks.contains(mark.bytes))
                continue;
            seenMarks.insert(mark.bytes);
            const QString name = QString::fromUtf8(mark.bytes);
            // A mark that is no text, or whose bytes are no UTF-8, names no file that this program set aside.
            const bool text = mark.text && name.toUtf8() == mark.bytes;
            const QString aside = folder + name;
            using Entry = DamagedStore::Entry;
            Entry found = text ? findSetAside(store, name) : Entry::Refused;
            // Marked before a kill stopped the file from taking its set-aside name: it takes it
            // now, or, where it cannot, the next launch tries again.
            const QString before = folder + DamagedStore::uncarriedName(name);
            if (found == Entry::Gone && uncarried.contains(before)) {
                found = DamagedStore::name(before, aside) ? findSetAside(store, name) : Entry::Unknown;
                seenFiles.insert(before);
            }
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
                                                               "notifications of %2, which names no file set aside "
                                                               "beside it; nothing is read from it")
                                                    .arg(storeName, text ? shown(name) : shown(mark.bytes));
                continue;
            case Entry::Unknown:
                sayLater(storeName, aside);
                continue;
            case Entry::File:
                break;
            }
            const Carry carried = carryFile(file, aside, name, nullptr);
            if (carried.state != Carry::State::Carried) {
                sayLater(storeName, aside);
                continue;
            }
            sayFinished(storeName, aside, carried.carried, carried.lost);
            more = more || carried.marks > 0;
        }
        for (const QString &path : DamagedStore::uncarried(file.path)) {
            if (seenFiles.contains(path))
                continue;
            seenFiles.insert(path);
            const Carry carried = carry(file, path);
            if (carried.state == Carry::State::Locked) {
                file.carryFrom = own;
                return false;
            }
            if (!carried.marked.isEmpty())
                seenMarks.insert(carried.marked.toUtf8());
            more = more || carried.marks > 0;
            if (own.isEmpty() || QFileInfo(path).absoluteFilePath() != QFileInfo(own).absoluteFilePath()) {
                if (carried.state == Carry::State::Carried)
                    sayFinished(storeName, carried.path, carried.carried, carried.lost);
                else
                    sayLater(storeName, carried.path);
            } else if (carried.state == Carry::State::Later) {
                qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 cannot take the "
                                                               "notifications of %2 now; the next launch carries them")
                                                    .arg(storeName, carried.path);
            } else if (carried.carried > 0) {
                qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 now holds the %2 "
                                                               "notifications that could still be read from %3")
                                                    .arg(storeName)
                                                    .arg(carried.carried)
                                                    .arg(carried.path);
            }
        }
        if (more)
            marks = storeMarks(file.db);
    }
    return true;
}

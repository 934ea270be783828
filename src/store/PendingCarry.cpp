#include "PendingCarry.h"

#include "DamagedStore.h"
#include "PrivateCopy.h"
#include "StoreConnection.h"
#include "StoreFailure.h"
#include "StoreFile.h"
#include "StoreLog.h"
#include "StoreSalvage.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {
using Entry = DamagedStore::Entry;
using OpenResult = StoreOpener::OpenResult;

// Steps one statement with a text bound to it once; SQLite's result code.
int stepWithText(sqlite3 *db, const char *sql, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc;
}

// Runs one statement with a text bound to it; SQLITE_OK once it has run.
int runWithText(sqlite3 *db, const char *sql, const QString &text)
{
    const int rc = stepWithText(db, sql, text);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Whether the store has the table; nothing when its schema cannot be read.
std::optional<bool> hasTable(sqlite3 *db, const char *table)
{
    const int rc = stepWithText(db, "select 1 from main.sqlite_master where type = 'table' and name = ?",
                                QLatin1String(table));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return std::nullopt;
    return rc == SQLITE_ROW;
}

// What a store records of the files whose rows it holds. A record is a name, held as text, that
// exactly one file set aside beside the store has (DamagedStore::isSetAsideName); anything else
// in the table (a NULL, an empty name, bytes, a name of another shape: a misdirected write, say)
// is no record. Where the table cannot be read, or has another layout (another version of the
// client may make one), the store cannot tell which files it holds, and names none.
struct Records
{
    QSet<QString> names;
    QString unreadable;   // why the store cannot tell which files it holds; empty where it can
    bool writable = true; // no table, or one of this client's layout: a carry records into it
};

Records readRecords(sqlite3 *db, const QString &store)
{
    Records records;
    // No columns: no table.
    QStringList columns;
    sqlite3_stmt *select = nullptr;
    int rc = sqlite3_prepare_v2(db, "select name from pragma_table_info('CarriedSetAside', 'main')", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (rc == SQLITE_DONE && columns.isEmpty())
        return records;
    if (rc == SQLITE_DONE && columns != QStringList{QStringLiteral("name")}) {
        records.unreadable = QStringLiteral("its record of them has another layout");
        records.writable = false;
        return records;
    }
    select = nullptr;
    if (rc == SQLITE_DONE)
        rc = sqlite3_prepare_v2(db, "select name from main.CarriedSetAside", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        // The type first: reading a value as text converts it.
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT)
            continue;
        const QByteArray bytes(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)), sqlite3_column_bytes(select, 0));
        const QString name = QString::fromUtf8(bytes);
        if (name.toUtf8() == bytes && DamagedStore::isSetAsideName(store, name))
            records.names << name;
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        records.names.clear();
        records.unreadable = QStringLiteral("its record of them cannot be read");
    }
    return records;
}

// Whether the records name the file of that name, under it or, for a set-aside name, under
// the uncarried name it had before.
bool records(const QSet<QString> &carried, const QString &name)
{
    return carried.contains(name) || carried.contains(DamagedStore::uncarriedName(name));
}

// One mark of an older client as the store holds it: its bytes, and whether SQLite holds them
// as text.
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
    if (sqlite3_prepare_v2(db, "select rowid, setAside from main.PendingCarry order by setAside", -1, &select,
                           nullptr) == SQLITE_OK) {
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

// Clears one mark, whatever it holds; SQLite's result code.
int clearMark(sqlite3 *db, qint64 rowid)
{
    sqlite3_stmt *remove = nullptr;
    int rc = sqlite3_prepare_v2(db, "delete from main.PendingCarry where rowid = ?", -1, &remove, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(remove, 1, rowid);
        rc = sqlite3_step(remove) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(remove);
    return rc;
}

// A mark is followed only to a file of the name a set-aside store gets, beside the store, a
// regular file: a mark that names anything else (a path, the store itself, a link, a name too
// long to be a file's) is not followed, nor is a name that would break the log's line.
Entry findSetAside(const QFileInfo &store, const QString &name)
{
    const bool control =
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (!name.startsWith(store.fileName() + QStringLiteral(".damaged-")) || name.contains(QLatin1Char('/')) || control)
        return Entry::Refused;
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

// Whether the file at `path` is under its uncarried name.
bool isUncarried(const QString &path)
{
    return QFileInfo(path).fileName().contains(QLatin1String(".uncarried-"));
}

// One file still to be carried.
struct Pending
{
    QString path; // where it is now
    QString key;  // the name its carry is recorded under: its own, when carried
    std::optional<qint64> mark; // the older client's mark that its carry answers
};

// What became of one carry.
enum class Outcome { Carried, Later, Locked };

// What a carry brought: the file's own rows, and, where none of them could be read, those of the
// files set aside beside it, carried again.
struct Brought
{
    int rows = 0;
    bool lost = true;
    int againFiles = 0;
    int againRows = 0; // the rows those added to the store
};

class Resume final
{
public:
    Resume(StoreFile &file, const PendingCarry::SetAsideNow *now)
        : m_file(file)
        , m_store(file.path)
        , m_folder(m_store.absolutePath() + QLatin1Char('/'))
        , m_now(now)
        , m_earlier(std::exchange(file.carryFrom, {}))
    {
    }

    bool run();

private:
    QList<Pending> pendingFiles();
    PrivateCopy *copyOf(const QString &path);
    const Records &recordsOf(const Pending &item);
    int carryAgain(sqlite3 *db, const QList<Pending> &items, Brought *brought);
    Outcome carry(const Pending &item, const QList<Pending> &items, Brought *brought);
    void say(const Pending &item, Outcome outcome, const QString &path, const Brought &brought);
    void sayNow(Outcome outcome, const QString &path, const Brought &brought);
    void sayLater(const QString &path);
    void sayMark(const QString &what);
    void sayCannotTell(const QString &whose, const QString &why);

    StoreFile &m_file;
    const QFileInfo m_store;
    const QString m_folder;
    const PendingCarry::SetAsideNow *m_now;
    const QString m_earlier; // set aside by this run while another program's lock held the store back
    // Each file is copied once per launch, and its records read once (by its path then).
    std::map<QString, std::unique_ptr<PrivateCopy>> m_copies;
    QHash<QString, Records> m_records;
    Records m_held; // the store's own records, as they stand
    QSet<QString> m_settled; // the files taken up in this launch, by path (both, once named), whatever became of them
    QSet<QString> m_told;    // whose records this launch said it cannot read
    bool m_nowSaid = false;
};

// The files still to be carried, as the store's folder and marks stand now (those taken up in
// this launch among them): a mark that can never be followed is cleared with its line.
QList<Pending> Resume::pendingFiles()
{
    QStringList files = DamagedStore::uncarried(m_file.path);
    QList<Pending> items;
    for (const StoreMark &mark : storeMarks(m_file.db)) {
        const QString name = QString::fromUtf8(mark.bytes);
        // A mark that is no text, or whose bytes are no UTF-8, names no file that a client set aside.
        const bool text = mark.text && name.toUtf8() == mark.bytes;
        const QString aside = m_folder + name;
        if (m_settled.contains(aside))
            continue;
        Entry found = text ? findSetAside(m_store, name) : Entry::Refused;
        // Marked by an older client before a kill stopped the file from taking its set-aside
        // name (its journals may have): it takes it now, or the next launch tries again.
        const QString before = m_folder + DamagedStore::uncarriedName(name);
        if (found == Entry::Gone && files.removeAll(before) > 0) {
            if (!DamagedStore::nameAs(before, aside)) {
                m_settled << aside << before;
                sayLater(before);
                continue;
            }
            found = findSetAside(m_store, name);
        }
        switch (found) {
        case Entry::Gone:
            clearMark(m_file.db, mark.rowid);
            sayMark(QStringLiteral("%1, which is gone; they are lost").arg(aside));
            continue;
        case Entry::Refused:
            clearMark(m_file.db, mark.rowid);
            sayMark(QStringLiteral("%1, which names no file set aside beside it; nothing is read from it")
                        .arg(text ? shown(name) : shown(mark.bytes)));
            continue;
        case Entry::Unknown:
            m_settled << aside;
            sayLater(aside);
            continue;
        case Entry::File:
            items.append({aside, name, mark.rowid});
            continue;
        }
    }
    // Those taken up already stay in the list: a file that failed still holds the files it records.
    for (const QString &path : std::as_const(files))
        items.append({path, QFileInfo(path).fileName(), std::nullopt});
    return items;
}

PrivateCopy *Resume::copyOf(const QString &path)
{
    auto &copy = m_copies[path];
    if (!copy) {
        if (m_now && path == m_now->path && m_now->copy)
            return m_now->copy;
        const DamagedStore::Journals journals = DamagedStore::journalsOf(path);
        copy = std::make_unique<PrivateCopy>(path, journals.wal, journals.journal);
    }
    return copy.get();
}

const Records &Resume::recordsOf(const Pending &item)
{
    if (!m_records.contains(item.path)) {
        PrivateCopy *copy = copyOf(item.path);
        Records records;
        if (copy->db())
            records = readRecords(copy->db(), m_file.path);
        else
            records.unreadable = QStringLiteral("it cannot be read");
        m_records.insert(item.path, records);
    }
    return m_records[item.path];
}

// A file from which no row can be read may be the store that held the rows of the files set
// aside beside it (which are never read once named): their readable rows go into the store
// again, inside the carry's transaction, none twice (StoreSalvage::carryAgainWithin). Those
// still to be carried, or carried in this launch, are left to their own carries. A file that
// cannot be read now (another program's lock on it, no room or no access for its copy, an error
// while copying it) holds the whole carry back, as the file being carried does when it cannot be
// copied: counted as read, its rows would never be read again. One that is read but holds no
// readable row (no database at all) has been read.
int Resume::carryAgain(sqlite3 *db, const QList<Pending> &items, Brought *brought)
{
    brought->againFiles = 0;
    brought->againRows = 0;
    for (const QString &path : DamagedStore::setAsideFiles(m_file.path)) {
        const bool pending =
            std::any_of(items.begin(), items.end(), [&path](const Pending &item) { return item.path == path; });
        if (pending || m_settled.contains(path))
            continue;
        PrivateCopy *copy = copyOf(path);
        if (!copy->db()) {
            // Gone, or no longer a regular file, since the folder was listed: none of the files.
            if (DamagedStore::entry(path) != Entry::File)
                continue;
            // No lock of the store's: the carry is left to a later launch.
            return SQLITE_ABORT;
        }
        bool unread = false;
        if (!StoreSalvage::carryAgainWithin(copy->db(), db, &brought->againRows, &unread))
            return sqlite3_extended_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_extended_errcode(db);
        ++brought->againFiles;
    }
    return SQLITE_OK;
}

// The file's readable rows, its store's records and its own name go into the store in one
// commit, which clears the older client's mark it answers; that commit reaches the disk before
// the file takes its set-aside name, which relies on it. An older client's damaged store brings
// its marks (those of files the store records already are cleared as they are found). A store
// whose record has another layout records nothing: a kill before the file's name only has the
// next launch carry it again, none of its rows twice.
Outcome Resume::carry(const Pending &item, const QList<Pending> &items, Brought *brought)
{
    using StoreConnection::execute;
    PrivateCopy *copy = copyOf(item.path);
    if (!copy->db())
        return Outcome::Later;
    const Records &its = recordsOf(item);
    QList<StoreMark> marks;
    if (hasTable(copy->db(), PendingCarry::kMarkTable).value_or(false))
        marks = storeMarks(copy->db());
    sqlite3 *db = m_file.db;
    const auto record = [&](const StoreSalvage::Carry &own) {
        int rc = own.carried == 0 && own.lost ? carryAgain(db, items, brought) : SQLITE_OK;
        if (rc == SQLITE_OK && m_held.writable)
            rc = execute(db, "create table if not exists main.CarriedSetAside (name text primary key not null)");
        // Only records are carried on: what else the file's table held stays behind with it.
        for (const QString &name : m_held.writable ? its.names + QSet<QString>{item.key} : QSet<QString>()) {
            if (rc == SQLITE_OK)
                rc = runWithText(db, "insert or ignore into main.CarriedSetAside (name) values (?)", name);
        }
        if (rc == SQLITE_OK && item.mark)
            rc = clearMark(db, *item.mark);
        for (const StoreMark &mark : std::as_const(marks)) {
            if (rc != SQLITE_OK)
                break;
            rc = execute(db, "create table if not exists main.PendingCarry (setAside text primary key not null)");
            sqlite3_stmt *insert = nullptr;
            if (rc == SQLITE_OK)
                rc = sqlite3_prepare_v2(db, "insert or ignore into main.PendingCarry (setAside) values (?)", -1,
                                        &insert, nullptr);
            if (rc == SQLITE_OK) {
                if (mark.text)
                    sqlite3_bind_text(insert, 1, mark.bytes.constData(), int(mark.bytes.size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_blob(insert, 1, mark.bytes.constData(), int(mark.bytes.size()), SQLITE_TRANSIENT);
                rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
            }
            sqlite3_finalize(insert);
        }
        return rc;
    };
    // SQLite's default here (NORMAL in WAL mode) lets a power cut undo a commit.
    execute(db, "PRAGMA synchronous=FULL");
    const StoreSalvage::Carry done = StoreSalvage::carryRows(copy->db(), db, m_file.tables, record);
    execute(db, "PRAGMA synchronous=NORMAL");
    if (!done.committed)
        return StoreFailure::isLock(done.failure) ? Outcome::Locked : Outcome::Later;
    brought->rows = done.carried;
    brought->lost = done.lost;
    return Outcome::Carried;
}

bool Resume::run()
{
    for (;;) {
        QList<Pending> items = pendingFiles();
        if (items.isEmpty())
            return true;
        m_held = readRecords(m_file.db, m_file.path);
        // Carried already (a kill came before the file had its set-aside name): the name is
        // all that is left, and a mark that came back with another store's rows is answered.
        bool named = false;
        for (Pending &item : items) {
            if (m_settled.contains(item.path) || !records(m_held.names, item.key))
                continue;
            m_settled << item.path;
            if (item.mark)
                clearMark(m_file.db, *item.mark);
            if (isUncarried(item.path))
                m_settled << DamagedStore::name(item.path);
            named = true;
        }
        if (named)
            continue;
        // The first file that no other file still to be carried holds: a file whose store
        // carried another brings that one's rows with its own, and its record.
        Pending *next = nullptr;
        for (Pending &item : items) {
            const bool heldElsewhere = std::any_of(items.begin(), items.end(), [&](const Pending &other) {
                return &other != &item && records(recordsOf(other).names, item.key);
            });
            if (!heldElsewhere && !m_settled.contains(item.path)) {
                next = &item;
                break;
            }
        }
        if (!next) {
            // Files that each hold another (a name used twice): none is carried twice.
            for (const Pending &item : std::as_const(items)) {
                if (!m_settled.contains(item.path))
                    sayLater(item.path);
            }
            return true;
        }
        // Where a record that could name this file cannot be read, it is carried all the same.
        if (!m_held.unreadable.isEmpty())
            sayCannotTell(QString(), m_held.unreadable);
        for (const Pending &other : std::as_const(items)) {
            if (&other != next && !m_settled.contains(other.path) && !recordsOf(other).unreadable.isEmpty())
                sayCannotTell(other.path, recordsOf(other).unreadable);
        }
        m_settled << next->path;
        Brought brought;
        const Outcome outcome = carry(*next, items, &brought);
        if (outcome == Outcome::Locked) {
            // Tried again when the lock ends, this launch's set-aside said as it stands.
            m_file.carryFrom = m_now ? m_now->path : m_earlier;
            if (m_now && !m_nowSaid)
                sayNow(outcome, m_now->path, {});
            return false;
        }
        QString path = next->path;
        if (outcome == Outcome::Carried && isUncarried(next->path))
            m_settled << (path = DamagedStore::name(next->path));
        say(*next, outcome, path, brought);
    }
}

void Resume::say(const Pending &item, Outcome outcome, const QString &path, const Brought &brought)
{
    const QString storeName = m_store.fileName();
    if (m_now && item.path == m_now->path) {
        sayNow(outcome, path, brought);
        return;
    }
    const QString again = QStringLiteral("the store holds again the %1 notifications of the files set aside beside it "
                                         "(notifications removed since may come back)")
                              .arg(brought.againRows);
    if (!m_earlier.isEmpty() && item.path == m_earlier) {
        if (outcome == Outcome::Later)
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 cannot take the notifications "
                                                           "of %2 now; the next launch carries them")
                                                .arg(storeName, path);
        else if (brought.againFiles > 0)
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 could read no notification of "
                                                           "%2: %3")
                                                .arg(storeName, path, again);
        else if (brought.rows > 0)
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 now holds the %2 notifications "
                                                           "that could still be read from %3")
                                                .arg(storeName)
                                                .arg(brought.rows)
                                                .arg(path);
        return;
    }
    if (outcome == Outcome::Later) {
        sayLater(path);
        return;
    }
    qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 finishes the carry from %2 that an "
                                                   "earlier run did not end: %3")
                                        .arg(storeName, path,
                                             brought.againFiles > 0
                                                 ? QStringLiteral("none of its notifications could be read, and ") + again
                                                 : heldRows(brought.rows, brought.lost));
}

// The line of the set-aside this launch made.
void Resume::sayNow(Outcome outcome, const QString &path, const Brought &brought)
{
    m_nowSaid = true;
    const bool foreign = m_now->damage == OpenResult::NotADatabase;
    QString holding;
    if (outcome == Outcome::Later)
        holding = QStringLiteral("; its notifications could not be carried now, and the next launch carries them");
    else if (outcome == Outcome::Carried && !foreign && brought.rows > 0)
        holding = QStringLiteral(", holding the %1 notifications that could still be read from it").arg(brought.rows);
    else if (outcome == Outcome::Carried && brought.againFiles > 0)
        holding = QStringLiteral(", which holds again the %1 notifications of the files set aside beside it%2 "
                                 "(notifications removed since may come back)")
                      .arg(brought.againRows)
                      .arg(foreign ? QString() : QStringLiteral(", since none of its own could be read"));
    else if (outcome == Outcome::Carried && !foreign && brought.lost)
        holding = QStringLiteral("; its notifications could not be read and are lost");
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 %2; it is kept as %3 and a new store is started%4")
               .arg(m_store.fileName(), foreign ? QStringLiteral("is not a database") : QStringLiteral("is damaged"),
                    path, holding);
}

void Resume::sayLater(const QString &path)
{
    qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 cannot take the notifications of %2 "
                                                   "that an earlier run did not carry yet; the next launch tries again")
                                        .arg(m_store.fileName(), path);
}

void Resume::sayMark(const QString &what)
{
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 was still to take the notifications of %2")
               .arg(m_store.fileName(), what);
}

// Once per launch and store: which files set aside beside it a store holds cannot be told, so
// each of them that no readable record names is carried.
void Resume::sayCannotTell(const QString &whose, const QString &why)
{
    if (m_told.contains(whose))
        return;
    m_told << whose;
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 cannot tell which files set aside beside it %2 (%3): each of "
                          "them is carried, none of their notifications twice, and notifications removed since may "
                          "come back")
               .arg(m_store.fileName(),
                    whose.isEmpty() ? QStringLiteral("it holds") : QStringLiteral("were held by %1").arg(whose), why);
}
} // namespace

bool PendingCarry::resume(StoreFile &file, const SetAsideNow *now)
{
    return Resume(file, now).run();
}

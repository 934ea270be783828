#include "StoreSalvage.h"

#include "DatabaseQueue.h"
#include "PendingCarry.h"
#include "StoreConnection.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {
constexpr qint64 kFirstRowid = std::numeric_limits<qint64>::min();
constexpr qint64 kLastRowid = std::numeric_limits<qint64>::max();

// The names put into the carry's SQL are those of the new store's own tables and columns,
// which this program defined; they are quoted all the same.
QByteArray quotedStoreName(const QByteArray &name)
{
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

// The columns of `table` (none when there is no such table), or nothing when the store's
// schema cannot be read.
std::optional<QList<QByteArray>> storeColumnNames(sqlite3 *db, const QByteArray &table)
{
    QList<QByteArray> names;
    sqlite3_stmt *columns = nullptr;
    int rc = sqlite3_prepare_v2(db, "select name from pragma_table_info(?)", -1, &columns, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(columns, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(columns)) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(columns, 0)));
    }
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return names;
}

// The tables whose rows are carried: not SQLite's own, nor the records of carries.
QList<QByteArray> storeTableNames(sqlite3 *db)
{
    QList<QByteArray> names;
    sqlite3_stmt *tables = nullptr;
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' "
                               "escape '\\' and name not in (?, ?)",
                           -1, &tables, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(tables, 1, PendingCarry::kMarkTable, -1, SQLITE_STATIC);
        sqlite3_bind_text(tables, 2, PendingCarry::kCarriedTable, -1, SQLITE_STATIC);
        while (sqlite3_step(tables) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
    }
    sqlite3_finalize(tables);
    return names;
}

// The column of `table` that holds its rowid (its integer primary key), if it has one.
std::optional<QByteArray> storeRowidColumn(sqlite3 *db, const QByteArray &table)
{
    std::optional<QByteArray> name;
    sqlite3_stmt *column = nullptr;
    if (sqlite3_prepare_v2(db,
                           "select name from pragma_table_info(?1) where pk = 1 and lower(type) = 'integer' and "
                           "(select count(*) from pragma_table_info(?1) where pk > 0) = 1",
                           -1, &column, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(column, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(column) == SQLITE_ROW)
            name = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(column, 0)));
    }
    sqlite3_finalize(column);
    return name;
}

// The size of the store's file as its header gives it.
qint64 storeFileBytes(sqlite3 *db)
{
    qint64 bytes = 0;
    sqlite3_stmt *size = nullptr;
    if (sqlite3_prepare_v2(db, "select page_count * page_size from pragma_page_count, pragma_page_size", -1, &size,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(size) == SQLITE_ROW)
        bytes = sqlite3_column_int64(size, 0);
    sqlite3_finalize(size);
    return bytes;
}

// Steps `seek` (one rowid, bound to ?1) once: SQLITE_ROW with the rowid found, SQLITE_DONE
// when there is none, or the error met on the way.
int seekStoreRowid(sqlite3_stmt *seek, qint64 from, qint64 *found)
{
    sqlite3_bind_int64(seek, 1, from);
    const int rc = sqlite3_step(seek);
    if (rc == SQLITE_ROW)
        *found = sqlite3_column_int64(seek, 0);
    sqlite3_reset(seek);
    return rc;
}

// The reads of one table of a damaged store. Its b-tree may answer anything: rows out of
// order, the same rows again, pages that lead back to pages already read, an error at any
// step. So a row is taken only above every row taken before, and only where a seek from the
// other side agrees that no row lies between; each restart lies above the last row taken.
// Every step of SQLite's cursor reaches a row or fails within the tree's bounded depth, so
// the work follows the number of rows the pages hold.
class DamagedTableReads final
{
public:
    DamagedTableReads(sqlite3 *from, const QByteArray &table, const QByteArray &columns)
    {
        const QByteArray scanSql = "select rowid," + columns + " from main." + table + " where rowid >= ? order by rowid";
        const QByteArray afterSql = "select rowid from main." + table + " where rowid >= ? order by rowid limit 1";
        const QByteArray beforeSql =
            "select rowid from main." + table + " where rowid <= ? order by rowid desc limit 1";
        m_ready = sqlite3_prepare_v2(from, scanSql.constData(), -1, &m_scan, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(from, afterSql.constData(), -1, &m_after, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(from, beforeSql.constData(), -1, &m_atOrBefore, nullptr) == SQLITE_OK;
    }
    ~DamagedTableReads()
    {
        sqlite3_finalize(m_scan);
        sqlite3_finalize(m_after);
        sqlite3_finalize(m_atOrBefore);
    }
    DamagedTableReads(const DamagedTableReads &) = delete;
    DamagedTableReads &operator=(const DamagedTableReads &) = delete;

    bool isReady() const { return m_ready; }
    // Every row from a rowid on, the rowid first, then the carried columns.
    sqlite3_stmt *scan() const { return m_scan; }

    // Whether the tree read backwards agrees that no row lies from `from` up to `next`, the
    // first row that the forward read found there (nothing: the table's end).
    bool nothingBetween(qint64 from, std::optional<qint64> next) const
    {
        if (next && *next == from)
            return true;
        qint64 found = 0;
        const int rc = seekStoreRowid(m_atOrBefore, next ? *next - 1 : kLastRowid, &found);
        return rc == SQLITE_DONE || (rc == SQLITE_ROW && found < from);
    }

    // A place where the forward read can go on: from `at`, the forward seek reaches `first`
    // (nothing: the table's end), and the backward seek agrees that it is the next row.
    struct Resume
    {
        qint64 at;
        std::optional<qint64> first;
    };

    // The first readable place at or after `from`, searched by doubling steps, then halving;
    // nothing when none follows.
    std::optional<Resume> nextReadable(qint64 from) const
    {
        if (std::optional<Resume> here = readableAt(from))
            return here;
        const quint64 room = quint64(kLastRowid) - quint64(from);
        qint64 bad = from;
        std::optional<Resume> good;
        for (quint64 step = 1; bad != kLastRowid; step = step > room / 2 ? room : step * 2) {
            const qint64 at = qint64(quint64(from) + qMin(step, room));
            if ((good = readableAt(at)))
                break;
            bad = at;
        }
        if (!good)
            return std::nullopt;
        while (quint64(good->at) - quint64(bad) > 1) {
            const qint64 middle = qint64(quint64(bad) + (quint64(good->at) - quint64(bad)) / 2);
            if (std::optional<Resume> found = readableAt(middle))
                good = found;
            else
                bad = middle;
        }
        return good;
    }

private:
    std::optional<Resume> readableAt(qint64 at) const
    {
        qint64 found = 0;
        const int rc = seekStoreRowid(m_after, at, &found);
        if (rc == SQLITE_DONE && nothingBetween(at, std::nullopt))
            return Resume{at, std::nullopt};
        if (rc == SQLITE_ROW && found >= at && nothingBetween(at, found))
            return Resume{at, found};
        return std::nullopt;
    }

    sqlite3_stmt *m_scan = nullptr;
    sqlite3_stmt *m_after = nullptr;
    sqlite3_stmt *m_atOrBefore = nullptr;
    bool m_ready = false;
};

enum class RowCarry { Carried, Ignored, Failed };

// The writes of one table's carried rows, each under its own rowid.
class CarriedRowWrites final
{
public:
    // `columns` are quoted.
    CarriedRowWrites(sqlite3 *to, const QByteArray &table, const QList<QByteArray> &columns)
        : m_to(to)
        , m_count(int(columns.size()))
    {
        const QByteArray insertSql = "insert or ignore into main." + table + " (" + columns.join(',') + ") values (" +
                                     DatabaseQueue::placeholders(columns.size()) + ")";
        m_ready = sqlite3_prepare_v2(to, insertSql.constData(), -1, &m_insert, nullptr) == SQLITE_OK;
    }
    ~CarriedRowWrites() { sqlite3_finalize(m_insert); }
    CarriedRowWrites(const CarriedRowWrites &) = delete;
    CarriedRowWrites &operator=(const CarriedRowWrites &) = delete;

    bool isReady() const { return m_ready; }

    // The row `scan` stands on, its columns from the scan's second on.
    RowCarry add(sqlite3_stmt *scan)
    {
        for (int i = 0; i < m_count; ++i)
            sqlite3_bind_value(m_insert, i + 1, sqlite3_column_value(scan, i + 1));
        const int rc = sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
        if (rc != SQLITE_DONE)
            return RowCarry::Failed;
        return sqlite3_changes(m_to) > 0 ? RowCarry::Carried : RowCarry::Ignored;
    }

private:
    sqlite3 *m_to;
    int m_count;
    sqlite3_stmt *m_insert = nullptr;
    bool m_ready = false;
};

// The rows a table of the new store holds before its carry were stored meanwhile (by this
// client or another), or are rows of the set-aside file that an earlier try left: they are taken
// out, and put back once the carried rows are in, under new rowids above them, in their
// order, so that every carried row keeps its rowid and comes first. One that is the same as a
// carried row (same rowid and content) is that row, and is not put back. Rowids are referenced
// nowhere else. Inside the carry's transaction; false when a write failed.
class MeanwhileRows final
{
public:
    // `columns` are every column of the table, quoted; `rowid` the one that holds the rowid.
    MeanwhileRows(sqlite3 *to, const QByteArray &table, const QList<QByteArray> &columns, const QByteArray &rowid)
        : m_to(to)
        , m_table(table)
        , m_columns(columns)
        , m_rowid(rowid)
    {
    }

    bool takeOut()
    {
        sqlite3_stmt *any = nullptr;
        const QByteArray anySql = "select exists (select 1 from main." + m_table + ")";
        int rc = sqlite3_prepare_v2(m_to, anySql.constData(), -1, &any, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(any)) == SQLITE_ROW) {
            m_held = sqlite3_column_int(any, 0) != 0;
            rc = SQLITE_OK;
        }
        sqlite3_finalize(any);
        if (rc != SQLITE_OK)
            return false;
        return !m_held || (run("drop table if exists temp.StoreCarryMeanwhile") &&
                           run("create temp table StoreCarryMeanwhile as select * from main." + m_table + " order by " +
                               m_rowid) &&
                           run("delete from main." + m_table));
    }

    bool putBack()
    {
        if (!m_held)
            return true;
        QList<QByteArray> others;
        QList<QByteArray> same;
        for (const QByteArray &column : m_columns) {
            if (column != m_rowid)
                others << column;
            same << "carried." + column + " is meanwhile." + column;
        }
        const QByteArray list = others.join(',');
        return (others.isEmpty() ||
                run("insert into main." + m_table + " (" + list + ") select " + list +
                    " from temp.StoreCarryMeanwhile meanwhile where not exists (select 1 from main." + m_table +
                    " carried where " + same.join(" and ") + ") order by meanwhile.rowid")) &&
               run("drop table temp.StoreCarryMeanwhile");
    }

private:
    bool run(const QByteArray &sql) { return StoreConnection::execute(m_to, sql.constData()) == SQLITE_OK; }

    sqlite3 *m_to;
    QByteArray m_table;
    QList<QByteArray> m_columns;
    QByteArray m_rowid;
    bool m_held = false;
};

// The columns of `table` that both stores have, quoted, those of `to` in their order: nothing
// where there is none (`lost` set where `from`'s cannot be read, `failed` where `to`'s cannot).
// `all`, when given, gets every column of `to`'s table, quoted.
QList<QByteArray> sharedColumns(sqlite3 *from, sqlite3 *to, const QByteArray &table, bool *lost, bool *failed,
                                QList<QByteArray> *all = nullptr)
{
    const std::optional<QList<QByteArray>> wanted = storeColumnNames(to, table);
    if (!wanted) {
        *failed = true;
        return {};
    }
    const std::optional<QList<QByteArray>> readable = storeColumnNames(from, table);
    if (!readable) {
        *lost = true;
        return {};
    }
    QList<QByteArray> columns;
    for (const QByteArray &column : *wanted) {
        if (all)
            *all << quotedStoreName(column);
        if (readable->contains(column))
            columns << quotedStoreName(column);
    }
    return columns;
}

// Hands every row of a table that `reads` can reach to `take`, in rowid order, skipping what
// cannot be read (`lost` is then set); the scan stands on the row. False as soon as `take` is.
bool readTableRows(const DamagedTableReads &reads, bool *lost, const std::function<bool(sqlite3_stmt *)> &take)
{
    sqlite3_stmt *scan = reads.scan();
    qint64 next = kFirstRowid; // every row below it is taken or cannot be read
    for (;;) {
        bool took = false;
        bool ended = false;
        sqlite3_bind_int64(scan, 1, next);
        for (;;) {
            const int rc = sqlite3_step(scan);
            if (rc == SQLITE_DONE) {
                ended = reads.nothingBetween(next, std::nullopt);
                break;
            }
            if (rc != SQLITE_ROW)
                break;
            const qint64 rowid = sqlite3_column_int64(scan, 0);
            if (rowid < next || !reads.nothingBetween(next, rowid))
                break;
            if (!take(scan)) {
                sqlite3_reset(scan);
                return false;
            }
            took = true;
            if (rowid == kLastRowid) {
                ended = true;
                break;
            }
            next = rowid + 1;
        }
        sqlite3_reset(scan);
        if (ended)
            return true;
        *lost = true;
        const std::optional<DamagedTableReads::Resume> resume = reads.nextReadable(next);
        if (!resume || !resume->first)
            return true;
        if (resume->at != next || took) {
            next = resume->at;
            continue;
        }
        // Both seeks agree on the row at `next`, yet the scan failed there: its content
        // cannot be read.
        if (*resume->first == kLastRowid)
            return true;
        next = *resume->first + 1;
    }
}

// Copies the rows of `table` that can be read, in rowid order, skipping what cannot be read;
// the number of rows carried. `lost` is set when some could not be read; `failed` when a write
// into `to` failed, which ends the carry at once.
int carryTableRows(sqlite3 *from, sqlite3 *to, const QByteArray &table, bool *lost, bool *failed)
{
    QList<QByteArray> allColumns;
    const QList<QByteArray> columns = sharedColumns(from, to, table, lost, failed, &allColumns);
    if (columns.isEmpty())
        return 0;
    const QByteArray name = quotedStoreName(table);
    const DamagedTableReads reads(from, name, columns.join(','));
    CarriedRowWrites writes(to, name, columns);
    if (!writes.isReady()) {
        *failed = true;
        return 0;
    }
    if (!reads.isReady()) {
        *lost = true;
        return 0;
    }
    // Without a column of its own for the rowid, a table's rows take new rowids as they come.
    std::optional<MeanwhileRows> meanwhile;
    if (const std::optional<QByteArray> rowidColumn = storeRowidColumn(to, table))
        meanwhile.emplace(to, name, allColumns, quotedStoreName(*rowidColumn));
    if (meanwhile && !meanwhile->takeOut()) {
        *failed = true;
        return 0;
    }
    int carried = 0;
    const bool written = readTableRows(reads, lost, [&](sqlite3_stmt *scan) {
        switch (writes.add(scan)) {
        case RowCarry::Carried:
            ++carried;
            return true;
        case RowCarry::Ignored:
            return true;
        case RowCarry::Failed:
            return false;
        }
        return false;
    });
    if (!written || (meanwhile && !meanwhile->putBack())) {
        *failed = true;
        return 0;
    }
    return carried;
}

// What a row holds, apart from its rowid, as one key: each value's type with its bytes.
QByteArray rowContent(sqlite3_stmt *row, int first, int count)
{
    QByteArray key;
    for (int i = first; i < first + count; ++i) {
        const int type = sqlite3_column_type(row, i);
        key += char(type);
        if (type == SQLITE_INTEGER) {
            const qint64 value = sqlite3_column_int64(row, i);
            key.append(reinterpret_cast<const char *>(&value), sizeof(value));
        } else if (type == SQLITE_FLOAT) {
            const double value = sqlite3_column_double(row, i);
            key.append(reinterpret_cast<const char *>(&value), sizeof(value));
        } else if (type != SQLITE_NULL) {
            const auto *bytes = static_cast<const char *>(type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(row, i))
                                                                              : sqlite3_column_blob(row, i));
            const qint32 size = sqlite3_column_bytes(row, i);
            key.append(reinterpret_cast<const char *>(&size), sizeof(size)).append(bytes, size);
        }
    }
    return key;
}

// One row of a set-aside file read again: its rowid there, its content, and its values to write.
struct ReadAgainRow
{
    qint64 rowid = 0;
    QByteArray content;
    std::vector<std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>> values;
};

// Reads one table of a file set aside long ago into the store again, inside a carry's
// transaction, adding only the rows the store does not hold yet; the number added. A row the
// store holds under the same rowid with the same content is that row. A row may have reached the
// store under another rowid (rows stored before a carry follow the carried ones under new
// rowids), so each other row of the same content that the store holds stands for one row of that
// content in the file; rows of one content stay as many as the file holds. A row added keeps its
// rowid where that is free, else takes a new one. `lost` is set when some rows could not be
// read; `failed` when a write failed.
int carryTableRowsAgain(sqlite3 *from, sqlite3 *to, const QByteArray &table, bool *lost, bool *failed)
{
    const std::optional<QByteArray> rowidColumn = storeRowidColumn(to, table);
    const QByteArray rowidName = rowidColumn ? quotedStoreName(*rowidColumn) : QByteArray();
    QList<QByteArray> content = sharedColumns(from, to, table, lost, failed);
    content.removeAll(rowidName);
    if (content.isEmpty())
        return 0;
    const QByteArray name = quotedStoreName(table);
    const QByteArray list = content.join(',');

    // What the store holds: each rowid's content, and how many rows hold each content.
    QHash<qint64, QByteArray> heldById;
    QHash<QByteArray, int> heldByContent;
    sqlite3_stmt *held = nullptr;
    const QByteArray heldSql = "select rowid," + list + " from main." + name;
    int rc = sqlite3_prepare_v2(to, heldSql.constData(), -1, &held, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(held)) == SQLITE_ROW) {
        const QByteArray key = rowContent(held, 1, int(content.size()));
        heldById.insert(sqlite3_column_int64(held, 0), key);
        ++heldByContent[key];
        rc = SQLITE_OK;
    }
    sqlite3_finalize(held);
    if (rc != SQLITE_DONE) {
        *failed = true;
        return 0;
    }

    const DamagedTableReads reads(from, name, list);
    if (!reads.isReady()) {
        *lost = true;
        return 0;
    }
    std::vector<ReadAgainRow> rows;
    readTableRows(reads, lost, [&](sqlite3_stmt *scan) {
        ReadAgainRow row;
        row.rowid = sqlite3_column_int64(scan, 0);
        row.content = rowContent(scan, 1, int(content.size()));
        for (int i = 1; i <= content.size(); ++i)
            row.values.emplace_back(sqlite3_value_dup(sqlite3_column_value(scan, i)), &sqlite3_value_free);
        rows.push_back(std::move(row));
        return true;
    });

    // The file's rows of each content that the store does not hold under their own rowids; as
    // many of them as the store holds other rows of that content are held already, those whose
    // rowids are taken first, so that the rows added keep theirs where they can.
    QHash<QByteArray, std::vector<const ReadAgainRow *>> unmatched;
    for (const ReadAgainRow &row : rows) {
        const auto same = heldById.constFind(row.rowid);
        if (same != heldById.cend() && *same == row.content)
            --heldByContent[row.content];
        else
            unmatched[row.content].push_back(&row);
    }
    std::vector<const ReadAgainRow *> added;
    for (auto group = unmatched.begin(); group != unmatched.end(); ++group) {
        std::vector<const ReadAgainRow *> &candidates = group.value();
        std::stable_partition(candidates.begin(), candidates.end(),
                              [&heldById](const ReadAgainRow *row) { return heldById.contains(row->rowid); });
        // Each of the store's rows matches at most one of the file's by rowid: never below 0.
        const size_t heldElsewhere = std::min(size_t(heldByContent.value(group.key())), candidates.size());
        added.insert(added.end(), candidates.begin() + qsizetype(heldElsewhere), candidates.end());
    }
    // Those that keep their rowids first, so that a new rowid takes none that a later row keeps.
    std::sort(added.begin(), added.end(), [&heldById, &rowidColumn](const ReadAgainRow *a, const ReadAgainRow *b) {
        const bool aMoves = !rowidColumn || heldById.contains(a->rowid);
        const bool bMoves = !rowidColumn || heldById.contains(b->rowid);
        return aMoves != bMoves ? !aMoves : a->rowid < b->rowid;
    });

    const QByteArray ownSql = "insert or ignore into main." + name + " (" + rowidName + ',' + list + ") values (" +
                              DatabaseQueue::placeholders(content.size() + 1) + ")";
    const QByteArray newSql =
        "insert into main." + name + " (" + list + ") values (" + DatabaseQueue::placeholders(content.size()) + ")";
    sqlite3_stmt *own = nullptr;
    sqlite3_stmt *moved = nullptr;
    bool ready = sqlite3_prepare_v2(to, newSql.constData(), -1, &moved, nullptr) == SQLITE_OK &&
                 (!rowidColumn || sqlite3_prepare_v2(to, ownSql.constData(), -1, &own, nullptr) == SQLITE_OK);
    int count = 0;
    for (const ReadAgainRow *row : added) {
        if (!ready)
            break;
        const bool keeps = rowidColumn && !heldById.contains(row->rowid);
        sqlite3_stmt *insert = keeps ? own : moved;
        const int first = keeps ? 2 : 1;
        if (keeps)
            sqlite3_bind_int64(insert, 1, row->rowid);
        for (size_t i = 0; i < row->values.size(); ++i)
            sqlite3_bind_value(insert, first + int(i), row->values[i].get());
        ready = sqlite3_step(insert) == SQLITE_DONE;
        count += sqlite3_changes(to) > 0 ? 1 : 0;
        sqlite3_reset(insert);
        if (keeps)
            heldById.insert(row->rowid, row->content);
    }
    sqlite3_finalize(own);
    sqlite3_finalize(moved);
    if (!ready) {
        *failed = true;
        return 0;
    }
    return count;
}

// Runs `carryTable` over every table of `to` whose rows are carried, with no value of `from`
// read past the file's own size; false when a write failed.
bool carryTables(sqlite3 *from, sqlite3 *to, int *carried, bool *unread,
                 int (*carryTable)(sqlite3 *, sqlite3 *, const QByteArray &, bool *, bool *))
{
    // No row of a damaged record is read past the file's own size.
    const int lengthLimit = sqlite3_limit(from, SQLITE_LIMIT_LENGTH, -1);
    const qint64 fileBytes = storeFileBytes(from);
    if (fileBytes > 0 && fileBytes < lengthLimit)
        sqlite3_limit(from, SQLITE_LIMIT_LENGTH, int(fileBytes));
    // The first write that fails ends the carry: SQLite may have rolled its transaction back
    // already, and a write after that would be committed on its own.
    bool failed = false;
    for (const QByteArray &table : storeTableNames(to)) {
        *carried += carryTable(from, to, table, unread, &failed);
        if (failed)
            break;
    }
    sqlite3_limit(from, SQLITE_LIMIT_LENGTH, lengthLimit);
    return !failed;
}
} // namespace

namespace StoreSalvage {

bool carryAgainWithin(sqlite3 *from, sqlite3 *to, int *added, bool *unread)
{
    return carryTables(from, to, added, unread, &carryTableRowsAgain);
}

Carry carryRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions,
                const std::function<int(const Carry &)> &record)
{
    using StoreConnection::execute;
    Carry result;
    result.lost = true;
    if (!to)
        return result;
    for (const QByteArray &definition : definitions) {
        const int rc = execute(to, definition.constData());
        if (rc != SQLITE_OK && result.failure == SQLITE_OK)
            result.failure = rc;
    }
    if (!from)
        return result;
    if (const int rc = execute(to, "BEGIN IMMEDIATE TRANSACTION"); rc != SQLITE_OK) {
        result.failure = rc;
        return result;
    }
    result.failure = SQLITE_OK;
    bool unread = false;
    const bool failed = !carryTables(from, to, &result.carried, &unread, &carryTableRows);
    int rc = failed ? sqlite3_extended_errcode(to) : SQLITE_OK;
    result.lost = unread;
    if (rc == SQLITE_OK && !sqlite3_get_autocommit(to) && record)
        rc = record(result);
    // The record goes with the rows, or neither does, and only inside the carry's transaction.
    if (rc == SQLITE_OK && (failed || sqlite3_get_autocommit(to)))
        rc = SQLITE_ERROR;
    if (rc == SQLITE_OK)
        rc = execute(to, "COMMIT TRANSACTION");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(to))
            execute(to, "ROLLBACK TRANSACTION");
        result.carried = 0;
        result.lost = true;
        result.failure = rc;
        return result;
    }
    result.committed = true;
    return result;
}

int carryReadableRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions, bool *lost)
{
    const Carry carry = carryRows(from, to, definitions);
    if (lost)
        *lost = carry.lost;
    return carry.carried;
}

} // namespace StoreSalvage

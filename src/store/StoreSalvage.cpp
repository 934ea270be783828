#include "StoreSalvage.h"

#include "DatabaseQueue.h"
#include "StoreConnection.h"

#include <limits>
#include <optional>
#include <sqlite3.h>

namespace {
// The names put into the carry's SQL are those of the new store's own tables and columns,
// which this program defined; they are quoted all the same.
QByteArray quotedStoreName(const QByteArray &name)
{
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

QList<QByteArray> storeColumnNames(sqlite3 *db, const QByteArray &table)
{
    QList<QByteArray> names;
    sqlite3_stmt *columns = nullptr;
    if (sqlite3_prepare_v2(db, "select name from pragma_table_info(?)", -1, &columns, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(columns, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(columns) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(columns, 0)));
    }
    sqlite3_finalize(columns);
    return names;
}

QList<QByteArray> storeTableNames(sqlite3 *db)
{
    QList<QByteArray> names;
    sqlite3_stmt *tables = nullptr;
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' "
                               "escape '\\'",
                           -1, &tables, nullptr) == SQLITE_OK) {
        while (sqlite3_step(tables) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
    }
    sqlite3_finalize(tables);
    return names;
}

// Steps `probe` (the first rowid at or after ?1) once: the rowid found, nothing at the
// table's end, or an error when the page that holds it cannot be read.
int probeStoreRowid(sqlite3_stmt *probe, qint64 from, qint64 *found)
{
    sqlite3_bind_int64(probe, 1, from);
    const int rc = sqlite3_step(probe);
    if (rc == SQLITE_ROW)
        *found = sqlite3_column_int64(probe, 0);
    sqlite3_reset(probe);
    return rc;
}

qint64 rowidPlus(qint64 value, qint64 step)
{
    return value > std::numeric_limits<qint64>::max() - step ? std::numeric_limits<qint64>::max() : value + step;
}

// Where a table can be read again after a failure at rowid `from`: past the row whose content
// cannot be read, or past the damaged page (searched by doubling steps, then halving), or
// nothing when no readable row follows.
std::optional<qint64> nextReadableRowid(sqlite3_stmt *probe, qint64 from)
{
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    qint64 found = 0;
    const int rc = probeStoreRowid(probe, from, &found);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc == SQLITE_ROW)
        return found == kLast ? std::nullopt : std::optional<qint64>(found + 1);
    qint64 bad = from;
    qint64 good = from;
    for (qint64 step = 1;; step = step > kLast / 2 ? kLast : step * 2) {
        if (bad == kLast)
            return std::nullopt;
        good = rowidPlus(bad, step);
        const int at = probeStoreRowid(probe, good, &found);
        if (at == SQLITE_ROW || at == SQLITE_DONE)
            break;
        bad = good;
    }
    while (good - bad > 1) {
        const qint64 middle = bad + (good - bad) / 2;
        const int at = probeStoreRowid(probe, middle, &found);
        (at == SQLITE_ROW || at == SQLITE_DONE ? good : bad) = middle;
    }
    return good;
}

// Copies the rows of `table` that can be read, in rowid order, skipping what cannot be read;
// the number of rows carried.
int carryTableRows(sqlite3 *from, sqlite3 *to, const QByteArray &table)
{
    const QList<QByteArray> readable = storeColumnNames(from, table);
    QList<QByteArray> columns;
    for (const QByteArray &column : storeColumnNames(to, table)) {
        if (readable.contains(column))
            columns << quotedStoreName(column);
    }
    if (columns.isEmpty())
        return 0;
    const QByteArray list = columns.join(',');
    const QByteArray name = quotedStoreName(table);
    const QByteArray scanSql = "select rowid," + list + " from main." + name + " where rowid >= ? order by rowid";
    const QByteArray probeSql = "select rowid from main." + name + " where rowid >= ? order by rowid limit 1";
    const QByteArray insertSql =
        "insert or ignore into main." + name + " (" + list + ") values (" + DatabaseQueue::placeholders(columns.size()) + ")";
    sqlite3_stmt *scan = nullptr;
    sqlite3_stmt *probe = nullptr;
    sqlite3_stmt *insert = nullptr;
    int carried = 0;
    if (sqlite3_prepare_v2(from, scanSql.constData(), -1, &scan, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(from, probeSql.constData(), -1, &probe, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(to, insertSql.constData(), -1, &insert, nullptr) == SQLITE_OK) {
        std::optional<qint64> next = std::numeric_limits<qint64>::min();
        while (next) {
            sqlite3_bind_int64(scan, 1, *next);
            std::optional<qint64> last;
            int rc;
            while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
                last = sqlite3_column_int64(scan, 0);
                for (int i = 0; i < columns.size(); ++i)
                    sqlite3_bind_value(insert, i + 1, sqlite3_column_value(scan, i + 1));
                if (sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(to) > 0)
                    ++carried;
                sqlite3_reset(insert);
            }
            sqlite3_reset(scan);
            if (rc == SQLITE_DONE)
                break;
            if (last && *last == std::numeric_limits<qint64>::max())
                break;
            next = nextReadableRowid(probe, last ? *last + 1 : *next);
        }
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(probe);
    sqlite3_finalize(insert);
    return carried;
}
} // namespace

namespace StoreSalvage {

int carryReadableRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions)
{
    if (!from || !to || StoreConnection::execute(to, "BEGIN IMMEDIATE TRANSACTION") != SQLITE_OK)
        return 0;
    for (const QByteArray &definition : definitions)
        StoreConnection::execute(to, definition.constData());
    int carried = 0;
    for (const QByteArray &table : storeTableNames(to))
        carried += carryTableRows(from, to, table);
    if (StoreConnection::execute(to, "COMMIT TRANSACTION") != SQLITE_OK) {
        StoreConnection::execute(to, "ROLLBACK TRANSACTION");
        return 0;
    }
    return carried;
}

} // namespace StoreSalvage

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct sqlite3;

// Carrying the rows that can still be read out of a damaged store, table by table and row by
// row, so that a damaged page loses only the notifications on it.
namespace StoreSalvage {

// The file's tables (`definitions`) are created in `to`, committed before the carry; then every
// row of them that `from` can still read goes into `to`, in one transaction, which the first
// write that fails rolls back whole. The number of rows carried; `lost` (when given) is set when
// some could not be read or the carry failed.
//
// With `setAsideName` (the name of the file set aside, read through `from`), the caller has
// committed the tables with the mark that `to` is still to take its rows (PendingCarry), and
// the mark goes in the carry's commit, never otherwise; the marks `from` holds itself (carries
// it was still to make when it was damaged) come into `to` in the same commit. Every carried
// row keeps its rowid; the rows `to` held already (stored meanwhile) follow them, in their
// order, under new rowids, except one that is the same row (same table, rowid and content),
// which is held once.
struct CarriedMarks
{
    int carried = 0;     // marks of `from` now in `to`
    bool unread = false; // `from` has marks that could not all be read
};
int carryReadableRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions, bool *lost = nullptr,
                      const QString &setAsideName = {}, CarriedMarks *marks = nullptr);

} // namespace StoreSalvage

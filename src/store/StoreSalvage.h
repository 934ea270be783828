#pragma once

#include <QByteArray>
#include <QList>

struct sqlite3;

// Carrying the rows that can still be read out of a damaged store, table by table and row by
// row, so that a damaged page loses only the notifications on it.
namespace StoreSalvage {

// Every row of the file's tables (`definitions`, created in `to` first) that `from` can still
// read goes into `to`, in one transaction; the number of rows carried.
int carryReadableRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions);

} // namespace StoreSalvage

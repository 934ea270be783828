#pragma once

#include <QByteArray>
#include <QList>

struct sqlite3;

// Carrying the rows that can still be read out of a damaged store, table by table and row by
// row, so that a damaged page loses only the notifications on it.
namespace StoreSalvage {

// The file's tables (`definitions`) are created in `to`, each committed on its own; then every
// row of them that `from` can still read goes into `to`, in one transaction. The number of rows
// carried; `lost` (when given) is set when some could not be read or the carry failed.
int carryReadableRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions, bool *lost = nullptr);

} // namespace StoreSalvage

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

struct sqlite3;

// Carrying the rows that can still be read out of a damaged store, table by table and row by
// row, so that a damaged page loses only the notifications on it.
namespace StoreSalvage {

// What a carry did.
struct Carry
{
    int carried = 0;        // rows now in `to`
    bool lost = false;      // some rows could not be read, or the carry failed
    bool committed = false; // its transaction is in
    int failure = 0;        // SQLite's result code of what failed in `to` (SQLITE_OK when nothing did)
};

// The file's tables (`definitions`) are made in `to` first, where they stand even when the carry
// fails or the run ends inside it; then every row of them that `from` can still read goes into
// `to`, in one transaction, which the first write that fails rolls back whole. `record`, when
// given, runs inside that transaction before its commit, with what the carry did so far (its
// result code other than SQLITE_OK rolls the carry back); it may carry more (carryAgainWithin).
// Every carried row keeps its rowid; the rows `to` held already (stored meanwhile) follow
// them, in their order, under new rowids, except one that is the same row (same table, rowid
// and content), which is held once.
Carry carryRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions,
                const std::function<int(const Carry &)> &record = {});

// Inside a carry's transaction (from its `record`): the rows of `from`, a file set aside long
// ago whose rows the store may hold already, that the store does not hold yet go into `to`,
// `added` counting them; `unread` is set where some could not be read. A row the store holds
// under the same rowid with the same content is that row; each other row of the same content it
// holds stands for one row of that content in `from` (a row may have taken a new rowid on its
// way in), so no row comes twice, whatever `to` held before and in whatever order the files come,
// and rows of one content in one file stay as many. A row added keeps its rowid where that is
// free. False when a write failed: the transaction must then be rolled back.
bool carryAgainWithin(sqlite3 *from, sqlite3 *to, int *added, bool *unread);

// The same, for a carry that records nothing: the number of rows carried; `lost` (when given)
// is set when some could not be read or the carry failed.
int carryReadableRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions, bool *lost = nullptr);

} // namespace StoreSalvage

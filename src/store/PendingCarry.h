#pragma once

#include <QString>
#include <optional>

struct StoreFile;
struct sqlite3;

// A carry that a kill stopped is finished by the next launch. The new store holds a mark that
// names the file set aside for it (in a table of its own, which older clients never read),
// written in the transaction that makes its tables and cleared in the carry's commit; so a
// store that holds the mark holds none of that file's rows yet, and a launch that finds it
// carries that file's readable rows again, keeping the rows stored meanwhile.
class PendingCarry final
{
public:
    PendingCarry() = delete;

    // The mark's table: no carry copies it, since a damaged store's marks cannot be trusted.
    static constexpr const char *kTable = "PendingCarry";

    // Inside the transaction that makes the new store's tables: the store is still to take the
    // rows of the set-aside file of that name, beside it. SQLite's result code.
    static int mark(sqlite3 *db, const QString &setAsideName);
    // Inside the carry's transaction: the rows of that file are in. SQLite's result code.
    static int clear(sqlite3 *db, const QString &setAsideName);
    // Whether the mark for that file is still there; nothing when the mark cannot be read.
    static std::optional<bool> isMarked(sqlite3 *db, const QString &setAsideName);

    // At the first open of a run: finishes the carries that an earlier run left undone, each
    // said in one line; a mark whose file is gone, or that names no file set aside beside the
    // store, is cleared.
    static void resume(StoreFile &file);
};

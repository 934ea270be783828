#pragma once

#include <QString>
#include <optional>

class PrivateCopy;
struct StoreFile;
struct sqlite3;

// A carry that a kill stopped is finished by the next launch. The new store holds a mark that
// names the file set aside for it (in a table of its own, which older clients never read),
// committed before the file takes its set-aside name and cleared in the carry's commit; so a
// store that holds the mark holds none of that file's rows yet, and a launch that finds it
// carries that file's readable rows again, keeping the rows stored meanwhile (after them). A
// file still under its uncarried name (DamagedStore) has no mark yet: a launch marks it, names
// it and carries it the same way.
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
    // Inside the carry's transaction: the marks that the set-aside file `from` holds (the
    // carries its store was still to make when it was damaged) go into `to`, all but the one
    // naming that file itself. `carried` counts them; `unread` is set when some could not be
    // read. SQLite's result code of the writes.
    static int carryMarks(sqlite3 *from, sqlite3 *to, const QString &setAsideName, int *carried, bool *unread);
    // Says, where other files set aside lie beside the store, that the carries the file set
    // aside at `aside` was still to make cannot all be known (its marks cannot all be read).
    static void sayCarriesUnread(const StoreFile &file, const QString &aside);

    // What became of the rows of a file set aside.
    struct Carry
    {
        // In (or none could be read), still to be carried by the next launch, or held back by
        // another program's lock on the store before its mark.
        enum class State { Carried, Later, Locked };
        State state = State::Later;
        int carried = 0;
        bool lost = false; // some rows could not be read, or none could be carried
        QString path;      // the file's path now
        QString marked;    // the set-aside name the store's mark holds, once committed
        int marks = 0;     // carries of the file's own store that are the store's now
    };

    // The file's store (open) takes the rows of the file set aside under `uncarriedPath`: the
    // store is marked as still to take them (a commit synced to disk), the file takes its
    // set-aside name, and its readable rows (read from `copy`, or from a copy of it made then)
    // go in with the mark's clearing and the file's own marks, in one commit. The caller holds
    // the SetAsideLock.
    static Carry carry(StoreFile &file, const QString &uncarriedPath, PrivateCopy *copy = nullptr);

    // At every open of the store: finishes the carries that an earlier run (or this one, while
    // another program's lock held the open back) left undone, each said in one line, and those
    // that the carried files' own marks name. A mark whose file is gone, or that names no file
    // set aside beside the store, is cleared. False when another program's lock (or another
    // launch's set-aside) keeps the store from taking them now: its open waits.
    static bool resume(StoreFile &file);
};

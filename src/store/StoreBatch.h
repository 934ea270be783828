#pragma once

#include <QList>
#include <functional>

class DatabaseQueue;
struct BatchWrite;
struct StoreFile;
struct sqlite3;

// Batches: while one is open, the writes of every table join one transaction per store file,
// committed when the outermost batch ends (batches nest); each write is a savepoint of its
// own, undone alone when it fails, and kept until the commit, so that it can be made again on
// a store that replaces a damaged or unwritable one. A transaction that another program's lock
// keeps from beginning leaves its writes waiting (StoreLockWait); once begun (IMMEDIATE, on a
// store in WAL mode or in memory) it holds the write lock to its commit, so no lock is met
// inside it or at the commit.
class StoreBatch final
{
public:
    StoreBatch() = delete;

    static void begin();
    static void end();

    // One write of its queue's table inside the batch; false when the file cannot be used.
    static bool write(BatchWrite write);

    // What a lock held back on the file (its open, its tables, the waiting writes), in a
    // batch of its own, when its transaction can begin.
    static void writeHeldBack(StoreFile &file);

    // Commits the batch open on the file, if any.
    static void commit(StoreFile &file);

    // The write on the file its table uses now (a write made again); a null work only opens
    // the batch's transaction (the waiting writes go first) and makes the table.
    static bool writeAttached(BatchWrite write);

private:
    static QList<StoreFile *> &openBatches();
    static void writeKept(StoreFile &file);
};

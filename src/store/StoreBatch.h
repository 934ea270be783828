#pragma once

#include <QList>
#include <functional>

class DatabaseQueue;
struct StoreFile;
struct sqlite3;

// Batches: while one is open, the writes of every table join one transaction per store file,
// committed when the outermost batch ends (batches nest); each write is a savepoint of its
// own, undone alone when it fails, and kept until the commit, so that it can be made again on
// a store that replaces a damaged or unwritable one.
class StoreBatch final
{
public:
    StoreBatch() = delete;

    static void begin();
    static void end();

    // One write of `queue`'s table inside the batch; false when the file cannot be used.
    static bool write(DatabaseQueue &queue, std::function<void(sqlite3 *)> work);

    // Commits the batch open on the file, if any.
    static void commit(StoreFile &file);

private:
    static QList<StoreFile *> &openBatches();
};

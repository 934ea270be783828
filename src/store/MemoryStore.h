#pragma once

class PrivateCopy;
class QString;
struct StoreFile;
struct sqlite3;

// A file that cannot be written is left as it is: its rows, where they can be read, are
// copied into a store in memory, which keeps the session's notifications for this run.
class MemoryStore final
{
public:
    MemoryStore() = delete;

    // The file's rows, where they can be read whole (through `from`, a connection to the file,
    // else through a private copy of the file and its journals), move into a store in memory,
    // which then takes every statement of this run; from a damaged file only the rows that can
    // still be read move. `reason` is said once per file (an empty one is not said). Without `readFile`, the file itself is
    // not read (it is apart from its journals).
    static void open(StoreFile &file, const QString &reason, sqlite3 *from, PrivateCopy *copy = nullptr,
                     bool readFile = true);

    // A file that stopped taking writes: what it holds (read through its connection, or a
    // copy) moves into memory, which keeps the run's notifications from now on.
    static void moveTo(StoreFile &file, const QString &cause);
};

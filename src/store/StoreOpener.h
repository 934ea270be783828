#pragma once

#include <QString>

struct StoreFile;
struct sqlite3;

// Opening the notification file and checking it once per run: a file that can be used gets
// its connection; one that is no database, or damaged inside, goes aside for a new store
// (DamagedStore); one that cannot be written is kept in memory (MemoryStore); one that another
// program's lock keeps from being checked or put in WAL mode is opened later (StoreLockWait);
// a set-aside that a kill stopped between its renames is finished before the file is opened
// (DamagedStore), and a carry left undone once it opens (PendingCarry). In a data folder that
// this run does not hold for itself nothing is written: the file is read by its bytes into memory.
// That a file is damaged is decided by SQLite reading the file itself under its own locks.
class StoreOpener final
{
public:
    enum class OpenResult { Opened, ReadOnly, NotADatabase, Damaged, Failed, Locked };

    StoreOpener() = delete;

    // Gives the file a connection: to the file itself, to a new store in place of a damaged
    // one, or to a store in memory; none (the file marked unusable) when even that fails, or
    // none for now (the file's open waiting) while another program's lock holds it back.
    static void open(StoreFile &file);

    // A connection to the file, checked (once per file and run) and in WAL mode; `reason` says
    // why it could not be used. Locked when another program's lock kept it from either.
    static OpenResult tryOpen(StoreFile &file, sqlite3 **db, QString *reason);

    // Why a file that SQLite did not open as a writable store is kept in memory instead.
    static QString unopenedReason(const QString &path, OpenResult result, const QString &reason);

    // A file that may hold rows of an earlier run.
    static bool hasEarlierRows(const QString &path);
};

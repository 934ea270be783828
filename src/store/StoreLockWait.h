#pragma once

#include <QList>
#include <QtGlobal>

class DatabaseQueue;
struct BatchWrite;
struct StoreFile;
struct sqlite3;

// Another program's lock on the store is "not yet": never a damage, never a file that cannot
// be written, never a lost write, and never a wait of more than a few milliseconds on the main
// thread. What it holds back (the file's open and check, a table's creation, writes that
// cannot begin) waits in memory, writes in their order, and is tried again on a short
// main-thread timer and at the next write, so that each write is stored exactly once when the
// lock ends. Tables that were read while something waited are read again once it is stored. At
// quit, writes still waiting are tried for a few seconds; what cannot be written then is said
// in one line with its count.
class StoreLockWait final
{
public:
    StoreLockWait() = delete;

    // How long one call waits on the lock before it is turned away (SQLite's busy timeout).
    static constexpr int kBusyWaitMs = 5;
    // How often what waits is tried again.
    static constexpr int kRetryMs = 100;
    // How long writes still waiting are tried at quit.
    static constexpr int kQuitWaitMs = 3000;
    // At most this many waiting writes are stored in one transaction, so that the writes of a
    // long lock never hold the main thread long when it ends.
    static constexpr qsizetype kKeptPerTransaction = 500;

    // Whether the file is tried now: not for a while after the lock turned it away (a burst of
    // writes would each wait on it), but always on the timer and at quit.
    static bool mayTry(const StoreFile &file);
    // The lock turned something of the file away: it is tried again on the timer.
    static void refused(StoreFile &file);
    // A write that cannot begin waits behind those kept before it.
    static void keep(StoreFile &file, BatchWrite write);
    // A read was answered without what waits: the file's tables are read again once it is stored.
    static void readMissed(StoreFile &file);
    // A batch was committed on the file: once nothing waits, tables read meanwhile are read again.
    static void committed(StoreFile &file);

    // Tries everything that waits now (the timer's work).
    static void retry();
    // At quit: tries the waiting writes for a few seconds, then says what could not be written.
    static void finishAtQuit();
    // `queue` leaves `file` (the Documents folder moved, or the table goes): the waiting writes
    // are stored if the lock is gone; the queue's that still wait are said and dropped, since
    // they belong to the file it leaves.
    static void leave(StoreFile &file, DatabaseQueue &queue);

private:
    static bool holdsBack(const StoreFile &file);
    static void hold(StoreFile &file);
    static void settle(StoreFile &file);
    static void sayUnwritten(StoreFile &file, const QList<BatchWrite> &unwritten);
};

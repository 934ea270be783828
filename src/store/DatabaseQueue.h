#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

struct StoreFile;
struct sqlite3;
struct sqlite3_stmt;

// What a write changes: a notification stored, or another change (a delete, a prune, an
// update). Writes that a lock kept out to the end are counted apart by it.
enum class StoreChange { Notification, Other };

// Runs one table class's statements, one at a time and synchronously, on the SQLite
// connection of its file in the Documents folder. The tables of one file share one
// connection: a batch's writes are one transaction, and SQLite lets one connection at a time
// write a file. The connection follows the Documents folder (which only moves in tests): a
// new folder means a new file.
//
// The file is checked once when it is first opened: a file that is not a database, or one
// damaged inside, is moved aside with its journals untouched (its new name is logged) and a
// new store is started, holding the rows that can still be read from it; a statement that
// finds it damaged later in the run does the same, once for all the tables of the file. A
// file that cannot be written (read-only, in a folder that cannot be written, not a file at
// all, or one that stops taking writes during the run) is left as it is: its rows, where they
// can be read (its log included), are copied into a store in memory that keeps the session's
// notifications for this run, reported once per file.
//
// No descriptor of the file or its journals is opened outside SQLite while SQLite has the file
// open: closing any descriptor of a file drops every lock the process holds on it, and a
// reader that finds the file unlocked would then delete the log the client still writes.
//
// Another program's lock is "not yet": what it holds back waits in memory and is stored when
// it ends; the main thread never waits on it more than a few milliseconds at a time.
//
// Each rule has its own place: StoreOpener opens and checks the file, StoreFailure tells a
// lock, a damage and an unwritable file apart, StoreLockWait keeps what a lock holds back,
// DamagedStore sets a damaged file aside, StoreSalvage carries its readable rows, PendingCarry
// finishes a carry that a kill stopped, MemoryStore keeps an unwritable file's run in memory,
// StoreBatch holds the batches.
class DatabaseQueue final
{
public:
    // `fileTables` holds the definitions of every table of the file, so that the rows carried
    // out of a damaged file keep their tables whichever table class finds the damage.
    DatabaseQueue(const QString &fileName, const QByteArray &createStatement, const QList<QByteArray> &fileTables);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue &) = delete;
    DatabaseQueue &operator=(const DatabaseQueue &) = delete;

    // Runs `work`, which reads, on the open connection; false (and `work` not run) when the
    // file cannot be used, or its open or table is held back by another program's lock. When
    // `work` finds the file damaged or no longer writable (see reportFailure), the file is set
    // aside or moved to memory and `work` runs once more. A read that a lock answers without
    // the writes it holds back is followed by the table's readAgain (setReadAgain).
    bool inDatabase(const std::function<void(sqlite3 *)> &work);

    // Runs `work`, which writes, inside a transaction committed afterwards, or at the end of
    // the batch that is open. A write that reports a failure is undone alone. Inside a batch
    // `work` is kept until the batch is committed (it runs again should the store have to be
    // replaced first), so it must own what it uses. A write that another program's lock keeps
    // from beginning waits, behind those that wait already, and is stored when the lock ends.
    bool inTransaction(std::function<void(sqlite3 *)> work, StoreChange change = StoreChange::Other);

    // Run from the event loop once what another program's lock held back is stored, when the
    // file's tables were read meanwhile: what they read then lacked it.
    void setReadAgain(std::function<void()> readAgain) { m_readAgain = std::move(readAgain); }

    // While a batch is open, the writes of every table join one transaction per store file,
    // committed when the outermost batch ends (batches nest), so that a burst of
    // notifications costs one commit. A write that fails inside a batch loses no other; reads
    // inside a batch see its writes.
    static void beginBatch();
    static void endBatch();

    // SQL's list of `count` bound parameters, "?,?,…" (every value goes in bound, lists too).
    static QByteArray placeholders(qsizetype count);

    // A statement prepared once per connection and reset for each use; null on error.
    sqlite3_stmt *cachedStatement(const char *sql);

    // Every failed call on the connection comes here: a file found damaged or no longer
    // writable is handled when the work is done, and another program's lock is waited out
    // (neither is logged as a failure); any other failure is logged as `what`.
    void reportFailure(sqlite3 *db, const char *what);

    QString path() const { return m_path; }
    // False while the file cannot be used, or while another program's lock holds its open back.
    bool isUsable();
    // True while the notifications are kept in memory only, the file being unwritable.
    bool isInMemory();

private:
    friend class DamagedStore;
    friend class MemoryStore;
    friend class StoreBatch;
    friend class StoreLockWait;

    // What the running work found wrong with its file, handled once the work is done.
    enum class Found { Nothing, Damage, Unwritable, Lock };
    // A statement runs again at most this often after its store was replaced.
    static constexpr int kStoreAttempts = 3;

    sqlite3 *connection();
    // Follows the Documents folder: a new folder means a new file.
    void attach();
    // The connection of the table's file, opened and the table made if need be; null while
    // the file cannot be used or a lock holds its open back.
    sqlite3 *openConnection();
    void leave();
    void finalizeStatements();
    void run(const std::function<void(sqlite3 *)> &work, sqlite3 *db);

    static StoreFile &storeFile(const QString &path);
    static QList<DatabaseQueue *> queuesOf(const StoreFile &file);
    // Damage or a file that stopped taking writes, found by a statement: the file is replaced
    // once for all its tables, and the writes of the batch open on it are made again on the
    // store that replaces it.
    static void recover(StoreFile &file, Found found, const QString &cause);
    // The file's connection, taken from its tables (their statements finalized) but left open.
    static sqlite3 *detachConnection(StoreFile &file);
    static void closeStore(StoreFile &file, bool checkpoint);

    QString m_fileName;
    QByteArray m_createStatement;
    QList<QByteArray> m_fileTables;
    QString m_path;
    StoreFile *m_file = nullptr;
    int m_epoch = -1; // of the file's connection on which this table's statements were made
    bool m_tableWaiting = false; // another program's lock held the table's creation back
    bool m_running = false;
    bool m_failed = false; // the running work reported a failure
    Found m_found = Found::Nothing;
    QString m_foundCause;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    std::function<void()> m_readAgain;
};

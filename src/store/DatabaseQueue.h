#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection to a file in the Documents folder, through which one table
// class runs all its statements, one at a time and synchronously. The connection
// follows the Documents folder (which only moves in tests): a new folder means a new
// file. The file is checked once when it is first opened: a file that is not a database,
// or one damaged inside, is moved aside with its journals (its new name is logged) and a
// new store is started; a statement that finds it damaged later in the run does the same,
// once for all the tables of the file. A file that cannot be written (read-only, in a
// folder that cannot be written, or not a file at all) is left as it is: its rows, where
// they can be read, are copied into a store in memory that keeps the session's
// notifications for this run, reported once per file.
class DatabaseQueue final
{
public:
    DatabaseQueue(const QString &fileName, const QByteArray &createStatement);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue &) = delete;
    DatabaseQueue &operator=(const DatabaseQueue &) = delete;

    // Runs `work` on the open connection; false (and `work` not run) when the file
    // cannot be used. When `work` finds the file damaged (see reportFailure), the file is
    // moved aside and `work` runs once more, on the new store.
    bool inDatabase(const std::function<void(sqlite3 *)> &work);

    // Runs `work` inside an exclusive transaction that is committed afterwards
    // (rolled back only when the commit itself fails).
    bool inTransaction(const std::function<void(sqlite3 *)> &work);

    // While a batch is open, the writes of every table join one transaction per store file,
    // committed when the outermost batch ends (batches nest), so that a burst of
    // notifications costs one commit. A write that fails inside a batch loses no other.
    static void beginBatch();
    static void endBatch();

    // A statement prepared once per connection and reset for each use; null on error.
    sqlite3_stmt *cachedStatement(const char *sql);

    // Every failed call on the connection comes here: a file found damaged is handled when
    // the work is done (and not logged as a failure); any other failure is logged as `what`.
    void reportFailure(sqlite3 *db, const char *what);

    QString path() const { return m_path; }
    bool isUsable();
    // True while the notifications are kept in memory only, the file being unwritable.
    bool isInMemory();

private:
    enum class OpenResult { Opened, ReadOnly, NotADatabase, Damaged, Failed };
    enum class EarlierRows { Copy, Lost };
    sqlite3 *connection();
    bool open(const QString &path);
    OpenResult tryOpen(const QString &path, QString *reason);
    bool openInMemory(const QString &path, const QString &reason, EarlierRows earlier);
    bool setAsideDamaged(const QString &path, const QString &what);
    void recoverFromDamage();
    static QString setAside(const QString &path);
    void close(bool checkpoint = true);

    QString m_fileName;
    QByteArray m_createStatement;
    QString m_path;
    sqlite3 *m_db = nullptr;
    int m_generation = 0; // of the file at m_path, when it was opened
    bool m_unusable = false;
    bool m_inMemory = false;
    bool m_running = false;
    bool m_damageFound = false;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
};

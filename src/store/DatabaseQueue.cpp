#include "DatabaseQueue.h"

#include "StoreLog.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>

namespace {
// Another connection holding the write lock is waited for this long before a statement fails.
constexpr int kBusyTimeoutMs = 2000;
// A statement runs again at most this often after its store was replaced.
constexpr int kStoreAttempts = 3;

int execute(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool isDamage(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Failures that say the file no longer takes what is written to it.
bool isUnwritableStore(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_IOERR:
        return rc != SQLITE_IOERR_NOMEM;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

// A file with content that does not begin as every SQLite database does is no store. Read
// only while no connection of ours has the file open (closing the descriptor drops its locks).
bool hasForeignHeader(const QString &path)
{
    static const QByteArray kMagic("SQLite format 3\0", 16);
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return false;
    return file.read(kMagic.size()) != kMagic;
}

// A file that may hold rows of an earlier run.
bool hasEarlierRows(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

// SQLite's quick check of every page: SQLITE_OK with `whole` set, or the error that stopped it.
int quickCheck(sqlite3 *db, bool *whole)
{
    *whole = false;
    sqlite3_stmt *check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            *whole = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") == 0;
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    return rc;
}

bool isWholeStore(sqlite3 *db)
{
    bool whole = false;
    return quickCheck(db, &whole) == SQLITE_OK && whole;
}

sqlite3 *openMemoryStore()
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Without a checkpoint the connection leaves the file and its journals as they are.
void closeStoreConnection(sqlite3 *db, bool checkpoint)
{
    if (!db)
        return;
    if (!checkpoint)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

bool copyStore(sqlite3 *from, sqlite3 *to)
{
    sqlite3_backup *copy = sqlite3_backup_init(to, "main", from, "main");
    if (!copy)
        return false;
    const int rc = sqlite3_backup_step(copy, -1);
    return sqlite3_backup_finish(copy) == SQLITE_OK && rc == SQLITE_DONE;
}

bool folderIsWritable(const QString &path)
{
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

// The four tables share one file: what follows from its state is said once per file.
void reportOnce(const QString &path, const QString &what)
{
    static QSet<QString> reported;
    if (reported.contains(path))
        return;
    reported.insert(path);
    qCWarning(lcStore).noquote() << "the notification store" << QDir::toNativeSeparators(path) << what;
}

// Never destroyed: the tables, which hold the queues, go at exit in any order.
QList<DatabaseQueue *> &openQueues()
{
    static auto *const queues = new QList<DatabaseQueue *>;
    return *queues;
}

// Carrying rows out of a damaged store. The names put into its SQL are those of the new
// store's own tables and columns, which this program defined; they are quoted all the same.

QByteArray quotedStoreName(const QByteArray &name)
{
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

QList<QByteArray> storeColumnNames(sqlite3 *db, const QByteArray &table)
{
    QList<QByteArray> names;
    sqlite3_stmt *columns = nullptr;
    if (sqlite3_prepare_v2(db, "select name from pragma_table_info(?)", -1, &columns, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(columns, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(columns) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(columns, 0)));
    }
    sqlite3_finalize(columns);
    return names;
}

QList<QByteArray> storeTableNames(sqlite3 *db)
{
    QList<QByteArray> names;
    sqlite3_stmt *tables = nullptr;
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' "
                               "escape '\\'",
                           -1, &tables, nullptr) == SQLITE_OK) {
        while (sqlite3_step(tables) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
    }
    sqlite3_finalize(tables);
    return names;
}

// Steps `probe` (the first rowid at or after ?1) once: the rowid found, nothing at the
// table's end, or an error when the page that holds it cannot be read.
int probeStoreRowid(sqlite3_stmt *probe, qint64 from, qint64 *found)
{
    sqlite3_bind_int64(probe, 1, from);
    const int rc = sqlite3_step(probe);
    if (rc == SQLITE_ROW)
        *found = sqlite3_column_int64(probe, 0);
    sqlite3_reset(probe);
    return rc;
}

qint64 rowidPlus(qint64 value, qint64 step)
{
    return value > std::numeric_limits<qint64>::max() - step ? std::numeric_limits<qint64>::max() : value + step;
}

// Where a table can be read again after a failure at rowid `from`: past the row whose content
// cannot be read, or past the damaged page (searched by doubling steps, then halving), or
// nothing when no readable row follows.
std::optional<qint64> nextReadableRowid(sqlite3_stmt *probe, qint64 from)
{
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    qint64 found = 0;
    const int rc = probeStoreRowid(probe, from, &found);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc == SQLITE_ROW)
        return found == kLast ? std::nullopt : std::optional<qint64>(found + 1);
    qint64 bad = from;
    qint64 good = from;
    for (qint64 step = 1;; step = step > kLast / 2 ? kLast : step * 2) {
        if (bad == kLast)
            return std::nullopt;
        good = rowidPlus(bad, step);
        const int at = probeStoreRowid(probe, good, &found);
        if (at == SQLITE_ROW || at == SQLITE_DONE)
            break;
        bad = good;
    }
    while (good - bad > 1) {
        const qint64 middle = bad + (good - bad) / 2;
        const int at = probeStoreRowid(probe, middle, &found);
        (at == SQLITE_ROW || at == SQLITE_DONE ? good : bad) = middle;
    }
    return good;
}

// Copies the rows of `table` that can be read, in rowid order, skipping what cannot be read;
// the number of rows carried.
int carryTableRows(sqlite3 *from, sqlite3 *to, const QByteArray &table)
{
    const QList<QByteArray> readable = storeColumnNames(from, table);
    QList<QByteArray> columns;
    for (const QByteArray &column : storeColumnNames(to, table)) {
        if (readable.contains(column))
            columns << quotedStoreName(column);
    }
    if (columns.isEmpty())
        return 0;
    const QByteArray list = columns.join(',');
    const QByteArray name = quotedStoreName(table);
    const QByteArray scanSql = "select rowid," + list + " from main." + name + " where rowid >= ? order by rowid";
    const QByteArray probeSql = "select rowid from main." + name + " where rowid >= ? order by rowid limit 1";
    const QByteArray insertSql =
        "insert or ignore into main." + name + " (" + list + ") values (" + DatabaseQueue::placeholders(columns.size()) + ")";
    sqlite3_stmt *scan = nullptr;
    sqlite3_stmt *probe = nullptr;
    sqlite3_stmt *insert = nullptr;
    int carried = 0;
    if (sqlite3_prepare_v2(from, scanSql.constData(), -1, &scan, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(from, probeSql.constData(), -1, &probe, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(to, insertSql.constData(), -1, &insert, nullptr) == SQLITE_OK) {
        std::optional<qint64> next = std::numeric_limits<qint64>::min();
        while (next) {
            sqlite3_bind_int64(scan, 1, *next);
            std::optional<qint64> last;
            int rc;
            while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
                last = sqlite3_column_int64(scan, 0);
                for (int i = 0; i < columns.size(); ++i)
                    sqlite3_bind_value(insert, i + 1, sqlite3_column_value(scan, i + 1));
                if (sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(to) > 0)
                    ++carried;
                sqlite3_reset(insert);
            }
            sqlite3_reset(scan);
            if (rc == SQLITE_DONE)
                break;
            if (last && *last == std::numeric_limits<qint64>::max())
                break;
            next = nextReadableRowid(probe, last ? *last + 1 : *next);
        }
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(probe);
    sqlite3_finalize(insert);
    return carried;
}

// Every row of the file's tables that `from` can still read goes into `to`, in one
// transaction; the number of rows carried.
int carryReadableRows(sqlite3 *from, sqlite3 *to, const QList<QByteArray> &definitions)
{
    if (!from || !to || execute(to, "BEGIN IMMEDIATE TRANSACTION") != SQLITE_OK)
        return 0;
    for (const QByteArray &definition : definitions)
        execute(to, definition.constData());
    int carried = 0;
    for (const QByteArray &table : storeTableNames(to))
        carried += carryTableRows(from, to, table);
    if (execute(to, "COMMIT TRANSACTION") != SQLITE_OK) {
        execute(to, "ROLLBACK TRANSACTION");
        return 0;
    }
    return carried;
}
} // namespace

// What the queues of one file share: its connection, checked once, set aside once when
// damaged, moved to memory once when it cannot be written, and the batch open on it.
struct DatabaseQueue::StoreFile
{
    QString path;
    sqlite3 *db = nullptr; // the connection of every table of the file; null while none is open
    int epoch = 0;         // counts the connections db has been; statements belong to one
    bool inMemory = false;
    bool unusable = false; // neither the file nor a store in memory could be opened
    bool checked = false;  // every page was read once in this run
    bool keptInMemory = false; // from now on the run's notifications are kept in memory
    QString memoryReason;
    QList<QByteArray> tables;
    bool batchOpen = false;        // a batch's transaction is open on db
    QList<BatchWrite> batchWrites; // the writes made in it so far
};

struct DatabaseQueue::BatchWrite
{
    DatabaseQueue *queue;
    std::function<void(sqlite3 *)> work;
};

// The store and its journals copied into a private folder and opened there, where SQLite may
// play a journal back or rebuild the log's index without touching the files themselves. The
// copy reads the files outside SQLite: only while no connection of ours has them open.
class DatabaseQueue::PrivateCopy final
{
public:
    explicit PrivateCopy(const QString &path)
        : m_dir(QDir::tempPath() + QStringLiteral("/notification-store-XXXXXX"))
    {
        if (!m_dir.isValid() || !QFileInfo(path).isFile())
            return;
        const QString copy = m_dir.filePath(QStringLiteral("store.db"));
        for (const char *part : {"", "-wal", "-journal"}) {
            const QString from = path + QLatin1String(part);
            const QString to = copy + QLatin1String(part);
            if (*part && !QFileInfo(from).isFile())
                continue;
            if (!QFile::copy(from, to) || !QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner))
                return;
        }
        if (sqlite3_open_v2(copy.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            return;
        }
        sqlite3_extended_result_codes(m_db, 1);
        execute(m_db, "PRAGMA synchronous=OFF"); // a copy that goes when read needs no syncs
    }
    ~PrivateCopy() { closeStoreConnection(m_db, false); }
    PrivateCopy(const PrivateCopy &) = delete;
    PrivateCopy &operator=(const PrivateCopy &) = delete;

    sqlite3 *db() const { return m_db; }
    bool isWhole()
    {
        if (!m_whole)
            m_whole = m_db && isWholeStore(m_db);
        return *m_whole;
    }

private:
    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
    std::optional<bool> m_whole;
};

DatabaseQueue::DatabaseQueue(const QString &fileName, const QByteArray &createStatement,
                             const QList<QByteArray> &fileTables)
    : m_fileName(fileName)
    , m_createStatement(createStatement)
    , m_fileTables(fileTables)
{
    if (!m_fileTables.contains(m_createStatement))
        m_fileTables.append(m_createStatement);
    openQueues().append(this);
}

DatabaseQueue::~DatabaseQueue()
{
    leave();
    openQueues().removeOne(this);
}

DatabaseQueue::StoreFile &DatabaseQueue::storeFile(const QString &path)
{
    // Never destroyed, as the list of queues: what a file went through holds for the run.
    static auto *const files = new QHash<QString, StoreFile *>;
    StoreFile *&file = (*files)[path];
    if (!file) {
        file = new StoreFile;
        file->path = path;
    }
    return *file;
}

QList<DatabaseQueue::StoreFile *> &DatabaseQueue::openBatches()
{
    static auto *const files = new QList<StoreFile *>;
    return *files;
}

QList<DatabaseQueue *> DatabaseQueue::queuesOf(const StoreFile &file)
{
    QList<DatabaseQueue *> queues;
    for (DatabaseQueue *queue : std::as_const(openQueues())) {
        if (queue->m_file == &file)
            queues.append(queue);
    }
    return queues;
}

bool DatabaseQueue::isUsable()
{
    return connection() != nullptr;
}

bool DatabaseQueue::isInMemory()
{
    return connection() != nullptr && m_file->inMemory;
}

sqlite3 *DatabaseQueue::connection()
{
    const QString path = Paths::documents() + QLatin1Char('/') + m_fileName;
    if (!m_file || path != m_path) {
        leave();
        m_path = path;
        m_file = &storeFile(path);
        for (const QByteArray &table : std::as_const(m_fileTables)) {
            if (!m_file->tables.contains(table))
                m_file->tables.append(table);
        }
    }
    StoreFile &file = *m_file;
    if (!file.db && !file.unusable)
        openStore(file);
    if (!file.db)
        return nullptr;
    if (m_epoch != file.epoch) {
        finalizeStatements();
        m_epoch = file.epoch;
        if (execute(file.db, m_createStatement.constData()) != SQLITE_OK) {
            qCWarning(lcStore).noquote() << "cannot create a table in"
                                         << (file.inMemory ? QStringLiteral("memory") : QFileInfo(file.path).fileName())
                                         << ":" << sqlite3_errmsg(file.db);
        }
    }
    return file.db;
}

// The table stops using its file (it goes, or the Documents folder moved); the last table
// to leave closes the file's connection, committing a batch still open on it.
void DatabaseQueue::leave()
{
    finalizeStatements();
    m_epoch = -1;
    if (!m_file)
        return;
    StoreFile &file = *m_file;
    file.batchWrites.removeIf([this](const BatchWrite &kept) { return kept.queue == this; });
    m_file = nullptr;
    if (queuesOf(file).isEmpty()) {
        if (file.batchOpen)
            commitBatch(file);
        closeStore(file, true);
    }
}

void DatabaseQueue::finalizeStatements()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
}

// The file's connection, taken from its tables (their statements finalized) but left open.
sqlite3 *DatabaseQueue::detachConnection(StoreFile &file)
{
    for (DatabaseQueue *queue : queuesOf(file))
        queue->finalizeStatements();
    sqlite3 *db = std::exchange(file.db, nullptr);
    ++file.epoch;
    file.inMemory = false;
    file.batchOpen = false;
    return db;
}

void DatabaseQueue::closeStore(StoreFile &file, bool checkpoint)
{
    const bool inMemory = file.inMemory;
    closeStoreConnection(detachConnection(file), checkpoint && !inMemory);
}

void DatabaseQueue::openStore(StoreFile &file)
{
    const QString &path = file.path;
    if (file.keptInMemory) {
        openInMemory(file, file.memoryReason, nullptr);
        return;
    }
    // Bytes of another kind are found before SQLite sees them: it would delete their journals
    // first. No connection of ours has the file open here.
    if (hasForeignHeader(path)) {
        replaceDamaged(file, OpenResult::NotADatabase);
        return;
    }
    // SQLite plays a hot journal back into the file when it first reads it, before any check
    // could keep the journal of a damaged file as it was: such a file is checked in a copy.
    if (!file.checked && hasEarlierRows(path + QStringLiteral("-journal"))) {
        PrivateCopy copy(path);
        if (copy.db() && !copy.isWhole()) {
            replaceDamaged(file, OpenResult::Damaged, &copy);
            return;
        }
    }
    QString reason;
    sqlite3 *db = nullptr;
    switch (tryOpen(file, &db, &reason)) {
    case OpenResult::Opened:
        file.db = db;
        file.inMemory = false;
        return;
    case OpenResult::ReadOnly:
        openInMemory(file, QStringLiteral("is read-only"), db);
        return;
    case OpenResult::NotADatabase:
        replaceDamaged(file, OpenResult::NotADatabase);
        return;
    case OpenResult::Damaged:
        replaceDamaged(file, OpenResult::Damaged);
        return;
    case OpenResult::Failed:
        break;
    }
    openInMemory(file, unopenedReason(path, OpenResult::Failed, reason), nullptr);
}

QByteArray DatabaseQueue::placeholders(qsizetype count)
{
    QByteArray marks;
    marks.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i)
        marks += i == 0 ? "?" : ",?";
    return marks;
}

// Why a file that SQLite did not open as a writable store is kept in memory instead.
QString DatabaseQueue::unopenedReason(const QString &path, OpenResult result, const QString &reason)
{
    if (result == OpenResult::ReadOnly)
        return QStringLiteral("is read-only");
    if (!folderIsWritable(path))
        return QStringLiteral("is in a folder that cannot be written and %1").arg(reason);
    return reason;
}

DatabaseQueue::OpenResult DatabaseQueue::tryOpen(StoreFile &file, sqlite3 **opened, QString *reason)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(file.path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        *reason = QStringLiteral("cannot be opened (%1)")
                      .arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite opens a file it may not write read-only without a word; every write would fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        *opened = db;
        return OpenResult::ReadOnly;
    }

    // A file that is not used is closed as it is: no checkpoint moves its log into it.
    const auto failed = [&](int code) {
        *reason = QStringLiteral("cannot be used (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        closeStoreConnection(db, false);
        if (!isDamage(code))
            return OpenResult::Failed;
        return (code & 0xff) == SQLITE_NOTADB ? OpenResult::NotADatabase : OpenResult::Damaged;
    };
    // Every page is read once per file and run, before the first statement relies on it (the
    // first read also finds a file that is not a database).
    if (!file.checked) {
        bool whole = false;
        rc = quickCheck(db, &whole);
        if (rc != SQLITE_OK)
            return failed(rc);
        if (!whole) {
            closeStoreConnection(db, false);
            return OpenResult::Damaged;
        }
        file.checked = true;
    }
    // The mode is not changed where its log cannot be made (a folder that cannot be written):
    // every write would then fail to make its journal.
    sqlite3_stmt *mode = nullptr;
    bool wal = false;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(mode)) == SQLITE_ROW) {
        wal = qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(mode, 0)), "wal") == 0;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(mode);
    if (rc != SQLITE_OK)
        return failed(rc);
    if (!wal) {
        *reason = QStringLiteral("cannot be used (its write-ahead log cannot be made)");
        closeStoreConnection(db, false);
        return OpenResult::Failed;
    }
    execute(db, "PRAGMA synchronous=NORMAL");
    *opened = db;
    return OpenResult::Opened;
}

// The file's rows, where they can be read whole (through `from`, a connection to the file,
// else through a private copy of the file and its journals), move into a store in memory,
// which then takes every statement of this run; from a damaged file only the rows that can
// still be read move.
void DatabaseQueue::openInMemory(StoreFile &file, const QString &reason, sqlite3 *from, PrivateCopy *copy)
{
    const QString &path = file.path;
    sqlite3 *memory = openMemoryStore();
    const bool earlier = from || copy || hasEarlierRows(path) || hasEarlierRows(path + QStringLiteral("-wal"));
    bool shown = !earlier;
    int carried = 0;
    if (memory && from) {
        shown = copyStore(from, memory) && isWholeStore(memory);
        if (!shown) { // nothing half copied
            sqlite3_close_v2(memory);
            memory = openMemoryStore();
        }
    }
    closeStoreConnection(from, false);
    if (memory && !shown && earlier) {
        // No connection of ours has the file open any more.
        std::optional<PrivateCopy> own;
        if (!copy)
            copy = &own.emplace(path);
        if (copy->db() && copy->isWhole() && copyStore(copy->db(), memory)) {
            shown = true;
        } else if (copy->db()) {
            sqlite3_close_v2(memory);
            memory = openMemoryStore();
            carried = carryReadableRows(copy->db(), memory, file.tables);
        }
    }
    QString earlierRows;
    if (carried > 0)
        earlierRows = QStringLiteral("; only the %1 earlier notifications that could still be read are shown").arg(carried);
    else if (!shown)
        earlierRows = QStringLiteral("; the earlier notifications cannot be read and are not shown");
    if (!memory) {
        file.unusable = true;
        reportOnce(path, reason + earlierRows + QStringLiteral("; notifications are not kept"));
        return;
    }
    file.db = memory;
    file.inMemory = true;
    reportOnce(path, reason + earlierRows + QStringLiteral("; notifications are kept for this run only"));
}

// Every connection to the damaged file is closed first (none may later remove journals by the
// names the new store's will have, and the file is copied outside SQLite), then the file goes
// aside with its journals as they are, and the rows that can still be read from a private
// copy go into the new store (or into memory, when the file cannot be moved).
void DatabaseQueue::replaceDamaged(StoreFile &file, OpenResult damage, PrivateCopy *checked)
{
    const QString &path = file.path;
    const QString what = damage == OpenResult::NotADatabase ? QStringLiteral("is not a database")
                                                            : QStringLiteral("is damaged");
    closeStore(file, false);
    file.checked = false;
    std::optional<PrivateCopy> own;
    PrivateCopy *copy = checked;
    // Bytes of another kind hold no rows to carry.
    if (!copy && damage == OpenResult::Damaged)
        copy = &own.emplace(path);
    const QString aside = setAside(path);
    if (aside.isEmpty()) {
        file.keptInMemory = true;
        file.memoryReason = what + QStringLiteral(" and cannot be moved aside");
        openInMemory(file, file.memoryReason, nullptr, copy);
        return;
    }
    QString reason;
    sqlite3 *db = nullptr;
    const OpenResult result = tryOpen(file, &db, &reason);
    const int carried = result == OpenResult::Opened && copy ? carryReadableRows(copy->db(), db, file.tables) : 0;
    const QString holding =
        carried > 0 ? QStringLiteral(", holding the %1 notifications that could still be read from it").arg(carried)
                    : QString();
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 %2; it is kept as %3 and a new store is started%4")
               .arg(QFileInfo(path).fileName(), what, aside, holding);
    if (result == OpenResult::Opened) {
        file.db = db;
        file.inMemory = false;
        return;
    }
    if (result == OpenResult::ReadOnly)
        closeStoreConnection(db, false);
    openInMemory(file, unopenedReason(path, result, reason), nullptr, copy);
}

// A file that stopped taking writes: what it holds (read through its connection, or a copy)
// moves into memory, which keeps the run's notifications from now on.
void DatabaseQueue::moveToMemory(StoreFile &file, const QString &cause)
{
    file.keptInMemory = true;
    file.memoryReason = QStringLiteral("cannot be written any more (%1)").arg(cause);
    openInMemory(file, file.memoryReason, detachConnection(file));
}

// Damage or a file that stopped taking writes, found by a statement: the file is replaced
// once for all its tables, and the writes of the batch open on it are made again on the
// store that replaces it.
void DatabaseQueue::recover(StoreFile &file, Found found, const QString &cause)
{
    const bool batch = file.batchOpen;
    QList<BatchWrite> writes = std::exchange(file.batchWrites, {});
    if (batch && file.db && !sqlite3_get_autocommit(file.db))
        execute(file.db, "ROLLBACK TRANSACTION");
    file.batchOpen = false;
    if (found == Found::Damage)
        replaceDamaged(file, OpenResult::Damaged);
    else
        moveToMemory(file, cause);
    for (BatchWrite &kept : writes)
        kept.queue->write(std::move(kept.work));
}

void DatabaseQueue::reportFailure(sqlite3 *db, const char *what)
{
    m_failed = true;
    const int code = sqlite3_extended_errcode(db);
    if (m_file && m_file->db == db && !m_file->inMemory) {
        if (isDamage(code)) {
            m_found = Found::Damage;
            return;
        }
        if (isUnwritableStore(code)) {
            m_found = Found::Unwritable;
            m_foundCause = QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
    }
    qCWarning(lcStore).noquote()
        << QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db)));
}

void DatabaseQueue::run(const std::function<void(sqlite3 *)> &work, sqlite3 *db)
{
    m_running = true;
    work(db);
    m_running = false;
}

bool DatabaseQueue::inDatabase(const std::function<void(sqlite3 *)> &work)
{
    Q_ASSERT_X(!m_running, "DatabaseQueue", "a statement was started from inside another one");
    for (int attempt = 1;; ++attempt) {
        sqlite3 *db = connection();
        if (!db)
            return false;
        m_found = Found::Nothing;
        m_failed = false;
        run(work, db);
        if (m_found == Found::Nothing || attempt == kStoreAttempts)
            return true;
        const QString cause = m_foundCause;
        recover(*m_file, std::exchange(m_found, Found::Nothing), cause);
    }
}

bool DatabaseQueue::inTransaction(std::function<void(sqlite3 *)> work)
{
    Q_ASSERT_X(!m_running, "DatabaseQueue", "a statement was started from inside another one");
    beginBatch();
    const bool written = write(std::move(work));
    endBatch();
    return written;
}

// One write inside the batch: the batch's transaction is begun on the file's connection when
// its first write comes; each write is a savepoint of its own, undone alone when it fails.
bool DatabaseQueue::write(std::function<void(sqlite3 *)> work)
{
    for (int attempt = 1;; ++attempt) {
        sqlite3 *db = connection();
        if (!db)
            return false;
        StoreFile &file = *m_file;
        m_found = Found::Nothing;
        m_failed = false;
        if (!file.batchOpen) {
            if (execute(db, "BEGIN IMMEDIATE TRANSACTION") != SQLITE_OK) {
                reportFailure(db, "cannot begin a transaction");
            } else {
                file.batchOpen = true;
                if (!openBatches().contains(&file))
                    openBatches().append(&file);
            }
        }
        if (file.batchOpen && execute(db, "SAVEPOINT storeWrite") != SQLITE_OK)
            reportFailure(db, "cannot begin a write");
        else if (file.batchOpen)
            run(work, db);
        if (m_found != Found::Nothing && attempt < kStoreAttempts) {
            const QString cause = m_foundCause;
            recover(file, std::exchange(m_found, Found::Nothing), cause);
            continue;
        }
        if (!file.batchOpen)
            return true;
        // SQLite rolls the whole transaction back after some failures: the batch is made
        // again, and this write with it unless it failed itself.
        if (sqlite3_get_autocommit(db)) {
            const bool failed = m_failed;
            QList<BatchWrite> writes = std::exchange(file.batchWrites, {});
            file.batchOpen = false;
            for (BatchWrite &kept : writes)
                kept.queue->write(std::move(kept.work));
            if (failed || attempt == kStoreAttempts)
                return true;
            continue;
        }
        if (m_failed)
            execute(db, "ROLLBACK TO SAVEPOINT storeWrite");
        execute(db, "RELEASE SAVEPOINT storeWrite");
        if (!m_failed)
            file.batchWrites.append({this, std::move(work)});
        return true;
    }
}

void DatabaseQueue::commitBatch(StoreFile &file)
{
    for (int attempt = 1; file.batchOpen && file.db; ++attempt) {
        if (execute(file.db, "COMMIT TRANSACTION") == SQLITE_OK) {
            file.batchOpen = false;
            file.batchWrites.clear();
            return;
        }
        const int code = sqlite3_extended_errcode(file.db);
        const bool replace = !file.inMemory && (isDamage(code) || isUnwritableStore(code));
        if (!replace || attempt == kStoreAttempts) {
            qCWarning(lcStore).noquote() << QStringLiteral("cannot commit a transaction: %1")
                                                .arg(QString::fromUtf8(sqlite3_errmsg(file.db)));
            if (!sqlite3_get_autocommit(file.db))
                execute(file.db, "ROLLBACK TRANSACTION");
            file.batchOpen = false;
            file.batchWrites.clear();
            return;
        }
        recover(file, isDamage(code) ? Found::Damage : Found::Unwritable, QString::fromUtf8(sqlite3_errmsg(file.db)));
    }
}

namespace {
int &storeBatchDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace

void DatabaseQueue::beginBatch()
{
    ++storeBatchDepth();
}

void DatabaseQueue::endBatch()
{
    int &depth = storeBatchDepth();
    if (depth == 0 || --depth > 0)
        return;
    QList<StoreFile *> &files = openBatches();
    while (!files.isEmpty())
        commitBatch(*files.takeFirst());
}

// Renames the file (and its journals, which belong to it) to a free name beside it; the new
// path, or empty when it could not be moved. A rename, never a copy: the file stays as it was.
QString DatabaseQueue::setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
    const auto moved = [](const QString &from, const QString &to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    if (!moved(path, aside))
        return {};
    for (const char *journal : {"-wal", "-journal"}) {
        const QString from = path + QLatin1String(journal);
        if (QFileInfo::exists(from) && !moved(from, aside + QLatin1String(journal)))
            QFile::remove(from); // a journal left beside a new store would be replayed into it
    }
    QFile::remove(path + QStringLiteral("-shm")); // only an index of the journal, rebuilt from it
    return aside;
}

sqlite3_stmt *DatabaseQueue::cachedStatement(const char *sql)
{
    sqlite3 *db = m_file ? m_file->db : nullptr;
    if (!db)
        return nullptr;
    const QByteArray key(sql);
    if (sqlite3_stmt *statement = m_statements.value(key))
        return statement;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        reportFailure(db, "cannot prepare a statement");
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.insert(key, statement);
    return statement;
}

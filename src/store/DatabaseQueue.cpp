#include "DatabaseQueue.h"

#include "StoreLog.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QUrl>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// Another connection holding the write lock is waited for this long before a statement fails.
constexpr int kBusyTimeoutMs = 2000;

int execute(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool isDamage(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// A file with content that does not begin as every SQLite database does is no store.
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

// The file as it lies on disk, read without locks, journals or the write-ahead log's index,
// none of which a folder that cannot be written lets SQLite make.
sqlite3 *openImmutable(const QString &path)
{
    QUrl uri = QUrl::fromLocalFile(path);
    uri.setQuery(QStringLiteral("immutable=1"));
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(uri.toEncoded().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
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

// What the queues of one file share: it is checked once, and set aside once when damaged.
struct StoreFile
{
    int generation = 0; // counts the files set aside at this path
    bool checked = false;
    bool damaged = false; // found damaged, and it could not be moved aside
};

StoreFile &storeFile(const QString &path)
{
    static QHash<QString, StoreFile> files;
    return files[path];
}

// Never destroyed: the tables, which hold the queues, go at exit in any order.
QList<DatabaseQueue *> &openQueues()
{
    static auto *const queues = new QList<DatabaseQueue *>;
    return *queues;
}
} // namespace

DatabaseQueue::DatabaseQueue(const QString &fileName, const QByteArray &createStatement)
    : m_fileName(fileName)
    , m_createStatement(createStatement)
{
    openQueues().append(this);
}

DatabaseQueue::~DatabaseQueue()
{
    openQueues().removeOne(this);
    close();
}

bool DatabaseQueue::isUsable()
{
    return connection() != nullptr;
}

sqlite3 *DatabaseQueue::connection()
{
    const QString path = Paths::documents() + QLatin1Char('/') + m_fileName;
    // A file another table has set aside is left for the new one at its place.
    if (path != m_path || (!m_inMemory && storeFile(path).generation != m_generation)) {
        close();
        m_path = path;
        m_inMemory = false;
        m_unusable = !open(path);
    }
    return m_unusable ? nullptr : m_db;
}

bool DatabaseQueue::isInMemory()
{
    return connection() != nullptr && m_inMemory;
}

bool DatabaseQueue::open(const QString &path)
{
    const StoreFile &file = storeFile(path);
    m_generation = file.generation;
    QString reason;
    // Random bytes are found before SQLite sees them: it would delete their journals first.
    OpenResult result = file.damaged              ? OpenResult::Damaged
                        : hasForeignHeader(path) ? OpenResult::NotADatabase
                                                 : tryOpen(path, &reason);
    if (result == OpenResult::NotADatabase || result == OpenResult::Damaged) {
        // A damaged store would keep notifications off at every launch: it is kept aside, not lost.
        const QString what = result == OpenResult::NotADatabase ? QStringLiteral("is not a database")
                                                                : QStringLiteral("is damaged");
        if (!setAsideDamaged(path, what))
            return openInMemory(path, what + QStringLiteral(" and cannot be moved aside"), EarlierRows::Lost);
        result = tryOpen(path, &reason);
    }
    switch (result) {
    case OpenResult::Opened:
        return true;
    case OpenResult::ReadOnly:
        return openInMemory(path, QStringLiteral("is read-only"), EarlierRows::Copy);
    case OpenResult::NotADatabase:
    case OpenResult::Damaged:
        return openInMemory(path, reason, EarlierRows::Lost);
    case OpenResult::Failed:
        break;
    }
    if (!folderIsWritable(path))
        reason = QStringLiteral("is in a folder that cannot be written and %1").arg(reason);
    return openInMemory(path, reason, EarlierRows::Copy);
}

DatabaseQueue::OpenResult DatabaseQueue::tryOpen(const QString &path, QString *reason)
{
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        *reason = QStringLiteral("cannot be opened (%1)")
                      .arg(QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)));
        close();
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // SQLite opens a file it may not write read-only without a word; every write would fail.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        return OpenResult::ReadOnly;

    // A file that is not used is closed as it is: no checkpoint moves its log into it.
    const auto failed = [&](int code) {
        *reason = QStringLiteral("cannot be used (%1)").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        close(false);
        if (!isDamage(code))
            return OpenResult::Failed;
        return (code & 0xff) == SQLITE_NOTADB ? OpenResult::NotADatabase : OpenResult::Damaged;
    };
    // Every page is read once per file and run, before the first statement relies on it (the
    // first read also finds a file that is not a database).
    StoreFile &file = storeFile(path);
    if (!file.checked) {
        bool whole = false;
        rc = quickCheck(m_db, &whole);
        if (rc != SQLITE_OK)
            return failed(rc);
        if (!whole) {
            close(false);
            return OpenResult::Damaged;
        }
        file.checked = true;
    }
    // The mode is not changed where its log cannot be made (a folder that cannot be written):
    // every write would then fail to make its journal.
    sqlite3_stmt *mode = nullptr;
    bool wal = false;
    rc = sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(mode)) == SQLITE_ROW) {
        wal = qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(mode, 0)), "wal") == 0;
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        const OpenResult result = failed(rc);
        sqlite3_finalize(mode);
        return result;
    }
    sqlite3_finalize(mode);
    if (!wal) {
        *reason = QStringLiteral("cannot be used (its write-ahead log cannot be made)");
        close(false);
        return OpenResult::Failed;
    }
    execute(m_db, "PRAGMA synchronous=NORMAL");
    if (execute(m_db, m_createStatement.constData()) != SQLITE_OK)
        qCWarning(lcStore).noquote() << "cannot create a table in" << QFileInfo(path).fileName() << ":"
                                     << sqlite3_errmsg(m_db);
    return OpenResult::Opened;
}

// The file's rows, where they can be read whole (through the open connection, else as the
// file lies on disk), move into a store in memory, which then takes every statement of this run.
bool DatabaseQueue::openInMemory(const QString &path, const QString &reason, EarlierRows earlier)
{
    sqlite3 *file = m_db;
    m_db = openMemoryStore();
    bool shown = !hasEarlierRows(path);
    if (m_db && !shown && earlier == EarlierRows::Copy) {
        shown = file && copyStore(file, m_db);
        if (!shown) {
            if (sqlite3 *image = openImmutable(path)) {
                shown = copyStore(image, m_db);
                sqlite3_close_v2(image);
            }
        }
        bool whole = false;
        if (shown && (quickCheck(m_db, &whole) != SQLITE_OK || !whole))
            shown = false;
        if (!shown) { // nothing half copied
            sqlite3_close_v2(m_db);
            m_db = openMemoryStore();
        }
    }
    sqlite3_close_v2(file);
    const QString earlierRows = shown ? QString() : QStringLiteral("; the earlier notifications cannot be read and are not shown");
    if (!m_db) {
        close();
        reportOnce(path, reason + earlierRows + QStringLiteral("; notifications are not kept"));
        return false;
    }
    if (execute(m_db, m_createStatement.constData()) != SQLITE_OK)
        qCWarning(lcStore).noquote() << "cannot create a table in memory:" << sqlite3_errmsg(m_db);
    m_inMemory = true;
    reportOnce(path, reason + earlierRows + QStringLiteral("; notifications are kept for this run only"));
    return true;
}

// Every connection to the damaged file is closed first (none may later remove journals by
// the names the new store's will have), then the file goes aside; false when it cannot be moved.
bool DatabaseQueue::setAsideDamaged(const QString &path, const QString &what)
{
    for (DatabaseQueue *queue : std::as_const(openQueues())) {
        if (queue->m_path == path && !queue->m_inMemory)
            queue->close(false);
    }
    StoreFile &file = storeFile(path);
    ++file.generation; // the other tables open the file again on their next statement
    file.checked = false;
    const QString aside = setAside(path);
    file.damaged = aside.isEmpty();
    if (aside.isEmpty())
        return false;
    m_generation = file.generation;
    qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 %2; it is kept as %3 and a new store is started")
                                        .arg(QFileInfo(path).fileName(), what, aside);
    return true;
}

void DatabaseQueue::recoverFromDamage()
{
    close(false);
    // Only the first table to find the damage sets the file aside; the others open the new one.
    if (storeFile(m_path).generation == m_generation && !setAsideDamaged(m_path, QStringLiteral("is damaged"))) {
        m_unusable = !openInMemory(m_path, QStringLiteral("is damaged and cannot be moved aside"), EarlierRows::Lost);
        return;
    }
    m_inMemory = false;
    m_unusable = !open(m_path);
}

// Renames the file (and its journals, which belong to it) to a free name beside it; the new
// path, or empty when it could not be moved.
QString DatabaseQueue::setAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
    if (!QFile::rename(path, aside))
        return {};
    for (const char *journal : {"-wal", "-journal"}) {
        const QString from = path + QLatin1String(journal);
        if (QFileInfo::exists(from) && !QFile::rename(from, aside + QLatin1String(journal)))
            QFile::remove(from); // a journal left beside a new store would be replayed into it
    }
    QFile::remove(path + QStringLiteral("-shm")); // only an index of the journal, rebuilt from it
    return aside;
}

// Without a checkpoint the connection leaves the file and its journals as they are.
void DatabaseQueue::close(bool checkpoint)
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db) {
        if (!checkpoint)
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(m_db);
    }
    m_db = nullptr;
}

void DatabaseQueue::reportFailure(sqlite3 *db, const char *what)
{
    if (!m_inMemory && isDamage(sqlite3_extended_errcode(db))) {
        m_damageFound = true;
        return;
    }
    qCWarning(lcStore).noquote() << QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db)));
}

bool DatabaseQueue::inDatabase(const std::function<void(sqlite3 *)> &work)
{
    Q_ASSERT_X(!m_running, "DatabaseQueue", "a statement was started from inside another one");
    sqlite3 *db = connection();
    if (!db)
        return false;
    m_running = true;
    work(db);
    m_running = false;
    if (m_damageFound) {
        m_damageFound = false;
        recoverFromDamage();
        db = connection();
        if (!db)
            return false;
        m_running = true;
        work(db);
        m_running = false;
        m_damageFound = false;
    }
    return true;
}

bool DatabaseQueue::inTransaction(const std::function<void(sqlite3 *)> &work)
{
    return inDatabase([&](sqlite3 *db) {
        if (execute(db, "BEGIN EXCLUSIVE TRANSACTION") != SQLITE_OK) {
            reportFailure(db, "cannot begin a transaction");
            return;
        }
        work(db);
        if (execute(db, "COMMIT TRANSACTION") != SQLITE_OK) {
            reportFailure(db, "cannot commit a transaction");
            execute(db, "ROLLBACK TRANSACTION");
        }
    });
}

sqlite3_stmt *DatabaseQueue::cachedStatement(const char *sql)
{
    if (!m_db)
        return nullptr;
    const QByteArray key(sql);
    if (sqlite3_stmt *statement = m_statements.value(key))
        return statement;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        reportFailure(m_db, "cannot prepare a statement");
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.insert(key, statement);
    return statement;
}

void DatabaseQueue::beginBatch()
{
}

void DatabaseQueue::endBatch()
{
}

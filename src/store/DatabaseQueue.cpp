#include "DatabaseQueue.h"

#include "StoreLog.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

namespace {
// Another connection holding the write lock is waited for this long before a statement fails.
constexpr int kBusyTimeoutMs = 2000;

int execute(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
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

// The four tables share one file: what follows from its state is said once per file.
void reportOnce(const QString &path, const QString &what)
{
    static QSet<QString> reported;
    if (reported.contains(path))
        return;
    reported.insert(path);
    qCWarning(lcStore).noquote() << "the notification store" << QDir::toNativeSeparators(path) << what;
}
} // namespace

DatabaseQueue::DatabaseQueue(const QString &fileName, const QByteArray &createStatement)
    : m_fileName(fileName)
    , m_createStatement(createStatement)
{
}

DatabaseQueue::~DatabaseQueue()
{
    close();
}

bool DatabaseQueue::isUsable()
{
    return connection() != nullptr;
}

sqlite3 *DatabaseQueue::connection()
{
    const QString path = Paths::documents() + QLatin1Char('/') + m_fileName;
    if (path != m_path) {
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
    const QString name = QFileInfo(path).fileName();
    QString reason;
    // Random bytes are found before SQLite sees them: it would delete their journals first.
    OpenResult result = hasForeignHeader(path) ? OpenResult::Damaged : tryOpen(path, &reason);
    if (result == OpenResult::Damaged) {
        // A damaged store would keep notifications off at every launch: it is kept aside, not lost.
        const QString aside = setAside(path);
        if (aside.isEmpty())
            return openInMemory(path, QStringLiteral("is not a database and cannot be moved aside"));
        qCWarning(lcStore).noquote() << "the notification store" << name << "is not a database; it is kept as"
                                     << aside << "and a new store is started";
        result = tryOpen(path, &reason);
    }
    switch (result) {
    case OpenResult::Opened:
        return true;
    case OpenResult::ReadOnly:
        return openInMemory(path, QStringLiteral("is read-only"));
    case OpenResult::Damaged:
    case OpenResult::Failed:
        break;
    }
    return openInMemory(path, reason);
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

    // The first statement reads the file header, so a file that is not a database shows here.
    rc = execute(m_db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) {
        const bool damaged = (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
        *reason = QStringLiteral("cannot be used (%1)").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        close();
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    }
    execute(m_db, "PRAGMA synchronous=NORMAL");
    if (execute(m_db, m_createStatement.constData()) != SQLITE_OK)
        qCWarning(lcStore).noquote() << "cannot create a table in" << QFileInfo(path).fileName() << ":"
                                     << sqlite3_errmsg(m_db);
    return OpenResult::Opened;
}

// The file's rows, where the open connection can read them, move into a store in memory,
// which then takes every statement of this run.
bool DatabaseQueue::openInMemory(const QString &path, const QString &reason)
{
    sqlite3 *file = m_db;
    m_db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(file);
        close();
        reportOnce(path, reason + QStringLiteral("; notifications are not kept"));
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    if (file) {
        if (sqlite3_backup *copy = sqlite3_backup_init(m_db, "main", file, "main")) {
            sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
        }
        sqlite3_close_v2(file);
    }
    if (execute(m_db, m_createStatement.constData()) != SQLITE_OK)
        qCWarning(lcStore).noquote() << "cannot create a table in memory:" << sqlite3_errmsg(m_db);
    m_inMemory = true;
    reportOnce(path, reason + QStringLiteral("; notifications are kept for this run only"));
    return true;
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

void DatabaseQueue::close()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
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
    return true;
}

bool DatabaseQueue::inTransaction(const std::function<void(sqlite3 *)> &work)
{
    return inDatabase([&](sqlite3 *db) {
        if (execute(db, "BEGIN EXCLUSIVE TRANSACTION") != SQLITE_OK) {
            qCWarning(lcStore).noquote() << "cannot begin a transaction:" << sqlite3_errmsg(db);
            return;
        }
        work(db);
        if (execute(db, "COMMIT TRANSACTION") != SQLITE_OK) {
            qCWarning(lcStore).noquote() << "cannot commit a transaction:" << sqlite3_errmsg(db);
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
        qCWarning(lcStore).noquote() << "cannot prepare a statement:" << sqlite3_errmsg(m_db);
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.insert(key, statement);
    return statement;
}

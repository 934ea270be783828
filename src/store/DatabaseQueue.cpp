#include "DatabaseQueue.h"

#include "StoreLog.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
// Another connection holding the write lock is waited for this long before a statement fails.
constexpr int kBusyTimeoutMs = 2000;

int execute(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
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
        m_unusable = !open(path);
    }
    return m_unusable ? nullptr : m_db;
}

bool DatabaseQueue::open(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const OpenResult first = tryOpen(path);
    if (first != OpenResult::Damaged)
        return first == OpenResult::Opened;
    // A damaged store would keep notifications off at every launch: it is kept aside, not lost.
    const QString aside = setAside(path);
    if (aside.isEmpty()) {
        qCWarning(lcStore).noquote() << "the notification store" << name
                                     << "is not a database and cannot be moved aside; notifications are not kept";
        return false;
    }
    qCWarning(lcStore).noquote() << "the notification store" << name << "is not a database; it is kept as" << aside
                                 << "and a new store is started";
    return tryOpen(path) == OpenResult::Opened;
}

DatabaseQueue::OpenResult DatabaseQueue::tryOpen(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        qCWarning(lcStore).noquote() << "cannot open the notification store" << name << ":"
                                     << (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc))
                                     << "- notifications are not kept";
        close();
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    // The first statement reads the file header, so a file that is not a database shows here.
    rc = execute(m_db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) {
        const bool damaged = (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
        if (!damaged)
            qCWarning(lcStore).noquote() << "cannot use the notification store" << name << ":"
                                         << sqlite3_errmsg(m_db) << "- notifications are not kept";
        close();
        return damaged ? OpenResult::Damaged : OpenResult::Failed;
    }
    execute(m_db, "PRAGMA synchronous=NORMAL");
    if (execute(m_db, m_createStatement.constData()) != SQLITE_OK)
        qCWarning(lcStore).noquote() << "cannot create a table in" << name << ":" << sqlite3_errmsg(m_db);
    return OpenResult::Opened;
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

#include "PrivateCopy.h"

#include "StoreConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tuple>
#include <utility>

namespace {
// A copy's folder names the process that made it, so that a later run can tell whether the
// run that left it has ended.
constexpr char kCopyFolderPrefix[] = "notification-store-";
// The copy, and what SQLite may make beside it: its journal, its log and the log's index.
constexpr const char *kCopyFiles[] = {"store.db", "store.db-journal", "store.db-wal", "store.db-shm"};

QString copyFolderTemplate()
{
    return QDir::tempPath() + QLatin1Char('/') + QLatin1String(kCopyFolderPrefix) + QString::number(::getpid()) +
           QStringLiteral("-XXXXXX");
}

// A file opened through SQLite's own file layer, which keeps this process's locks on a file
// when one of its descriptors is closed, as SQLite's locking needs.
class SqliteFile final
{
public:
    SqliteFile(const char *name, int flags)
        : m_vfs(sqlite3_vfs_find(nullptr))
    {
        m_file = m_vfs ? static_cast<sqlite3_file *>(sqlite3_malloc(m_vfs->szOsFile)) : nullptr;
        if (!m_file)
            return;
        std::memset(m_file, 0, size_t(m_vfs->szOsFile));
        int opened = 0;
        m_open = m_vfs->xOpen(m_vfs, name, m_file, flags, &opened) == SQLITE_OK;
    }
    ~SqliteFile()
    {
        if (m_file && m_file->pMethods) {
            if (m_locked)
                m_file->pMethods->xUnlock(m_file, SQLITE_LOCK_NONE);
            m_file->pMethods->xClose(m_file);
        }
        sqlite3_free(m_file);
    }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool isOpen() const { return m_open; }

    // SQLite's shared lock on a store: while it is held, no connection writes the store or
    // plays its journal back.
    bool lockShared()
    {
        m_locked = m_open && m_file->pMethods->xLock(m_file, SQLITE_LOCK_SHARED) == SQLITE_OK;
        return m_locked;
    }

    // Its bytes into a new file of this user's only.
    bool copyTo(const QString &path) const
    {
        sqlite3_int64 size = 0;
        QFile to(path);
        if (!m_open || m_file->pMethods->xFileSize(m_file, &size) != SQLITE_OK ||
            !to.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            !to.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            return false;
        QByteArray chunk(64 * 1024, Qt::Uninitialized);
        for (sqlite3_int64 at = 0; at < size;) {
            const int length = int(qMin<sqlite3_int64>(chunk.size(), size - at));
            if (m_file->pMethods->xRead(m_file, chunk.data(), length, at) != SQLITE_OK ||
                to.write(chunk.constData(), length) != length)
                return false;
            at += length;
        }
        return to.flush();
    }

private:
    sqlite3_vfs *m_vfs;
    sqlite3_file *m_file = nullptr;
    bool m_open = false;
    bool m_locked = false;
};

// The store through a read-only connection, which never writes it, checkpoints nothing and
// plays no journal back (it fails instead), backed up into `to`; SQLite's result code.
int backupStore(const QString &path, sqlite3 *to)
{
    sqlite3 *from = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(from, 1);
        // The header alone: a journal to play back is found before anything is copied.
        rc = StoreConnection::execute(from, "PRAGMA schema_version");
    }
    if (rc == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(to);
        const int finished = sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE ? finished : rc;
    }
    StoreConnection::closeStoreConnection(from, false);
    return rc;
}

bool sqliteFileExists(const char *name)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    int exists = 0;
    return vfs && vfs->xAccess(vfs, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists;
}

// The store's files byte for byte (the store, and its journal and log where present, under the
// names given), read through SQLite's file layer under SQLite's shared lock on the store, and
// only while no index of a log exists: no connection then writes the store, its journal or its
// log meanwhile (a writer needs an exclusive lock, or a log written through its index). An
// untouched file has no writer of ours, so an index that a reader left beside it (as earlier
// clients' carries did) does not keep it from being copied.
bool copyStoreFiles(const QString &path, const QString &wal, const QString &journal, const QString &copy,
                    bool untouched)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray walName = QFile::encodeName(wal);
    const QByteArray journalName = QFile::encodeName(journal);
    const sqlite3_filename names =
        sqlite3_create_filename(name.constData(), journalName.constData(), walName.constData(), 0, nullptr);
    bool copied = false;
    if (names) {
        SqliteFile store(names, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY);
        copied = store.lockShared() && (untouched || !sqliteFileExists((name + "-shm").constData())) &&
                 store.copyTo(copy);
        const std::tuple<const char *, int, const char *> beside[] = {
            {sqlite3_filename_journal(names), SQLITE_OPEN_MAIN_JOURNAL, "-journal"},
            {sqlite3_filename_wal(names), SQLITE_OPEN_WAL, "-wal"}};
        for (const auto &[file, kind, end] : beside) {
            if (copied && *file && sqliteFileExists(file)) {
                const SqliteFile part(file, kind | SQLITE_OPEN_READONLY);
                copied = part.copyTo(copy + QLatin1String(end));
            }
        }
    }
    sqlite3_free_filename(names);
    return copied;
}

sqlite3 *openCopy(const QString &copy)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    StoreConnection::execute(db, "PRAGMA synchronous=OFF"); // a copy that goes when read needs no syncs
    return db;
}

// Empties and removes one folder of the temporary folder, only when it is a folder (never a
// link), of this user, holding nothing but a copy's files (a link among them goes, never what
// it points to).
void removeCopyFolder(int temporary, const QByteArray &name)
{
    const int folder = ::openat(temporary, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat info = {};
    bool copyOnly = ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    QList<QByteArray> files;
    const int listed = copyOnly ? ::fcntl(folder, F_DUPFD_CLOEXEC, 0) : -1;
    if (DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr) {
        while (const dirent *entry = ::readdir(entries)) {
            const QByteArray file(entry->d_name);
            if (file == "." || file == "..")
                continue;
            copyOnly = copyOnly && std::find(std::begin(kCopyFiles), std::end(kCopyFiles), file) != std::end(kCopyFiles);
            files << file;
        }
        ::closedir(entries);
    } else {
        copyOnly = false;
        if (listed >= 0)
            ::close(listed);
    }
    for (const QByteArray &file : std::as_const(files)) {
        if (copyOnly)
            ::unlinkat(folder, file.constData(), 0);
    }
    ::close(folder);
    if (copyOnly)
        ::unlinkat(temporary, name.constData(), AT_REMOVEDIR);
}
} // namespace

PrivateCopy::PrivateCopy(const QString &path, const QString &wal, const QString &journal)
    : m_dir(copyFolderTemplate())
{
    const QString copy = m_dir.filePath(QLatin1String(kCopyFiles[0]));
    if (m_dir.isValid() && QFileInfo(path).isFile() && copyStoreFiles(path, wal, journal, copy, true))
        m_db = openCopy(copy);
}

PrivateCopy::PrivateCopy(const QString &path, Source source)
    : m_dir(copyFolderTemplate())
{
    if (!m_dir.isValid() || !QFileInfo(path).isFile())
        return;
    const QString copy = m_dir.filePath(QLatin1String(kCopyFiles[0]));
    const QString wal = path + QStringLiteral("-wal");
    const QString journal = path + QStringLiteral("-journal");
    if (source == Source::Untouched) {
        if (copyStoreFiles(path, wal, journal, copy, true))
            m_db = openCopy(copy);
        return;
    }
    m_db = openCopy(copy);
    if (m_db && backupStore(path, m_db) == SQLITE_OK)
        return;
    // No backup: SQLite would play a journal back first, cannot make the log's index here, or
    // another connection holds the store.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    for (const char *file : kCopyFiles)
        QFile::remove(m_dir.filePath(QLatin1String(file)));
    if (copyStoreFiles(path, wal, journal, copy, false))
        m_db = openCopy(copy);
}

PrivateCopy::~PrivateCopy()
{
    StoreConnection::closeStoreConnection(m_db, false);
}

bool PrivateCopy::isWhole()
{
    if (!m_whole)
        m_whole = m_db && StoreConnection::isWholeStore(m_db);
    return *m_whole;
}

void PrivateCopy::removeLeftovers()
{
    // The temporary folder may hold many entries, and a lock that holds the store's open back
    // has it tried every 100 ms: a run that ends meanwhile leaves its copy to the next run.
    static bool removed = false;
    if (std::exchange(removed, true))
        return;
    static const QRegularExpression kLeftover(QRegularExpression::anchoredPattern(
        QLatin1String(kCopyFolderPrefix) + QStringLiteral("([1-9][0-9]{0,9})-[A-Za-z0-9]{6}")));
    const QString temporaryPath = QDir::tempPath();
    const int temporary = ::open(QFile::encodeName(temporaryPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temporary < 0)
        return;
    const QStringList names = QDir(temporaryPath).entryList({QLatin1String(kCopyFolderPrefix) + QLatin1Char('*')},
                                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = kLeftover.match(name);
        bool number = false;
        const qint64 pid = match.captured(1).toLongLong(&number);
        if (!match.hasMatch() || !number || pid > std::numeric_limits<pid_t>::max())
            continue;
        // Only a run that has ended: a copy in use stays, and so does one whose run cannot be told.
        if (pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        removeCopyFolder(temporary, QFile::encodeName(name));
    }
    ::close(temporary);
}

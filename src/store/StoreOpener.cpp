#include "StoreOpener.h"

#include "DamagedStore.h"
#include "MemoryStore.h"
#include "PendingCarry.h"
#include "PrivateCopy.h"
#include "StoreConnection.h"
#include "StoreFailure.h"
#include "StoreFile.h"
#include "StoreLockWait.h"
#include "StoreLog.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>

namespace {
// A file with content that does not begin as every SQLite database does is no store. Read
// only while no connection of ours has the file open (closing the descriptor drops its locks).
// No lock is needed: SQLite writes these bytes once, when it makes the file, as they are.
bool hasForeignHeader(const QString &path)
{
    static const QByteArray kMagic("SQLite format 3\0", 16);
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return false;
    return file.read(kMagic.size()) != kMagic;
}

bool folderIsWritable(const QString &path)
{
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

enum class JournalState { Hot, Locked, NotHot };

// What SQLite, reading the file under its own locks, makes of a -journal beside it: hot (left
// by a writer that stopped; SQLite would play it back into the file), in use by another
// program's transaction, or nothing to play back. A read-only connection says so without
// playing anything back.
JournalState journalState(const QString &path)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, StoreLockWait::kBusyWaitMs);
        rc = StoreConnection::execute(db, "PRAGMA schema_version");
    }
    sqlite3_close_v2(db);
    if (rc == SQLITE_READONLY_ROLLBACK)
        return JournalState::Hot;
    return StoreFailure::isLock(rc) ? JournalState::Locked : JournalState::NotHot;
}

} // namespace

bool StoreOpener::hasEarlierRows(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

void StoreOpener::open(StoreFile &file)
{
    const QString &path = file.path;
    file.openWaiting = false;
    PrivateCopy::removeLeftovers();
    // A data folder this run does not hold for itself is only read: its rows, read by their
    // bytes, are shown from memory (the run has said why once already).
    if (!Paths::inMemoryReason().isEmpty()) {
        file.keptInMemory = true;
        file.memoryReason.clear();
        PrivateCopy copy(path, PrivateCopy::Source::Untouched);
        MemoryStore::open(file, {}, nullptr, &copy);
        return;
    }
    if (file.keptInMemory) {
        MemoryStore::open(file, file.memoryReason, nullptr);
        return;
    }
    // A file that a kill stopped in the middle of going aside goes on: its journals may have
    // gone already, and it is read with them or not at all.
    if (!DamagedStore::finishSetAside(path)) {
        MemoryStore::open(file,
                          QStringLiteral("is damaged, and its journals went aside without it (it cannot follow them)"),
                          nullptr, nullptr, false);
        return;
    }
    // Bytes of another kind are found before SQLite sees them: it would delete their journals
    // first. No connection of ours has the file open here.
    if (hasForeignHeader(path)) {
        DamagedStore::replace(file, OpenResult::NotADatabase);
        return;
    }
    // SQLite plays a hot journal back into the file when it first reads it, before any check
    // could keep the journal of a damaged file as it was: such a file is checked in a copy.
    // The copy is trusted only while SQLite, before and after, finds the same journal hot: no
    // program can have written the files in between (any would have played the journal back
    // first).
    if (!file.checked && hasEarlierRows(path + QStringLiteral("-journal"))) {
        JournalState journal = journalState(path);
        if (journal == JournalState::Hot) {
            PrivateCopy copy(path);
            if (copy.db() && !copy.isWhole()) {
                journal = journalState(path);
                if (journal == JournalState::Hot) {
                    DamagedStore::replace(file, OpenResult::Damaged, &copy);
                    return;
                }
            }
        }
        if (journal == JournalState::Locked) {
            file.openWaiting = true;
            StoreLockWait::refused(file);
            return;
        }
    }
    QString reason;
    sqlite3 *db = nullptr;
    switch (tryOpen(file, &db, &reason)) {
    case OpenResult::Opened:
        file.db = db;
        file.inMemory = false;
        // Rows still to be carried come first: those stored from now on follow them.
        if (!PendingCarry::resume(file)) {
            StoreConnection::closeStoreConnection(std::exchange(file.db, nullptr), false);
            file.openWaiting = true;
            StoreLockWait::refused(file);
        }
        return;
    case OpenResult::Locked:
        file.openWaiting = true;
        StoreLockWait::refused(file);
        return;
    case OpenResult::ReadOnly:
        MemoryStore::open(file, QStringLiteral("is read-only"), db);
        return;
    case OpenResult::NotADatabase:
        DamagedStore::replace(file, OpenResult::NotADatabase);
        return;
    case OpenResult::Damaged:
        DamagedStore::replace(file, OpenResult::Damaged);
        return;
    case OpenResult::Failed:
        break;
    }
    MemoryStore::open(file, unopenedReason(path, OpenResult::Failed, reason), nullptr);
}

QString StoreOpener::unopenedReason(const QString &path, OpenResult result, const QString &reason)
{
    if (result == OpenResult::ReadOnly)
        return QStringLiteral("is read-only");
    if (!folderIsWritable(path))
        return QStringLiteral("is in a folder that cannot be written and %1").arg(reason);
    return reason;
}

StoreOpener::OpenResult StoreOpener::tryOpen(StoreFile &file, sqlite3 **opened, QString *reason)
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
    sqlite3_busy_timeout(db, StoreLockWait::kBusyWaitMs);
    // SQLite opens a file it may not write read-only without a word; every write would fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        *opened = db;
        return OpenResult::ReadOnly;
    }

    // A file that is not used is closed as it is: no checkpoint moves its log into it.
    const auto failed = [&](int code) {
        *reason = QStringLiteral("cannot be used (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        StoreConnection::closeStoreConnection(db, false);
        if (StoreFailure::isLock(code))
            return OpenResult::Locked;
        if (!StoreFailure::isDamage(code))
            return OpenResult::Failed;
        return (code & 0xff) == SQLITE_NOTADB ? OpenResult::NotADatabase : OpenResult::Damaged;
    };
    // Every page is read once per file and run, before the first statement relies on it (the
    // first read also finds a file that is not a database).
    if (!file.checked) {
        bool whole = false;
        rc = StoreConnection::quickCheck(db, &whole);
        if (rc != SQLITE_OK)
            return failed(rc);
        if (!whole) {
            StoreConnection::closeStoreConnection(db, false);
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
        StoreConnection::closeStoreConnection(db, false);
        return OpenResult::Failed;
    }
    StoreConnection::execute(db, "PRAGMA synchronous=NORMAL");
    *opened = db;
    return OpenResult::Opened;
}

/*
 * Thin wrappers over SQLite's C API that the store's parts share: running statements, a page
 * check, an in-memory store, closing with or without a checkpoint, and a whole-database copy, each
 * on a connection the caller owns.
 */
#include "StoreConnection.h"

#include <QtGlobal>
#include <sqlite3.h>

namespace StoreConnection {

int execute(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int quickCheck(sqlite3 *db, bool *whole)
{
    *whole = false;
    sqlite3_stmt *check = nullptr;
    // quick_check(1) stops after the first problem, so one row answers: "ok" or the first fault
    // found.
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
        // A failed open can still leave a handle, so it is closed here.
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

void closeStoreConnection(sqlite3 *db, bool checkpoint)
{
    if (!db)
        return;
    // Keeps the close from checkpointing the log into the file.
    if (!checkpoint)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

bool copyStore(sqlite3 *from, sqlite3 *to)
{
    sqlite3_backup *copy = sqlite3_backup_init(to, "main", from, "main");
    if (!copy)
        return false;
    // -1 copies every page in one step; success needs both SQLITE_DONE and a clean finish.
    const int rc = sqlite3_backup_step(copy, -1);
    return sqlite3_backup_finish(copy) == SQLITE_OK && rc == SQLITE_DONE;
}

} // namespace StoreConnection

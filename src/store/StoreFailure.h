#pragma once

#include <sqlite3.h>

// What a failed SQLite call (an extended result code) says about the store's file: the one
// place where a lock, a damage and a file that stopped taking writes are told apart.
namespace StoreFailure {

// Another connection holds a lock the call needed: "not yet", never a damage nor a file that
// cannot be written; what was held back is tried again (StoreLockWait).
inline bool isLock(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// The file is damaged inside, or is no database at all.
inline bool isDamage(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// The file no longer takes what is written to it.
inline bool isUnwritable(int rc)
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

} // namespace StoreFailure

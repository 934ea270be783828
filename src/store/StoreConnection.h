#pragma once

struct sqlite3;

// The SQLite calls that every part of the notification store makes alike.
namespace StoreConnection {

// Runs statements that return no rows; SQLite's result code.
int execute(sqlite3 *db, const char *sql);

// SQLite's quick check of every page: SQLITE_OK with `whole` set, or the error that stopped it.
int quickCheck(sqlite3 *db, bool *whole);
bool isWholeStore(sqlite3 *db);

// A new, empty store in memory, or null.
sqlite3 *openMemoryStore();

// Without a checkpoint the connection leaves the file and its journals as they are.
void closeStoreConnection(sqlite3 *db, bool checkpoint);

// Every page of `from` into `to`; false when it could not all be read.
bool copyStore(sqlite3 *from, sqlite3 *to);

} // namespace StoreConnection

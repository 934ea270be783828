#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>

class DatabaseQueue;
enum class StoreChange;
struct sqlite3;

// A write kept until its batch is committed: it runs again should the store be replaced first.
struct BatchWrite
{
    DatabaseQueue *queue;
    std::function<void(sqlite3 *)> work;
    StoreChange change;
};

// What the queues of one file share: its connection, checked once, set aside once when
// damaged, moved to memory once when it cannot be written, the batch open on it, and what
// another program's lock holds back.
struct StoreFile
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

    bool openWaiting = false;     // another program's lock held the open back
    QString carryFrom;            // the file this run set aside while a lock held its new store back (found by its name)
    QList<BatchWrite> keptWrites; // writes that could not begin for another program's lock, in order
    bool readMissed = false;      // a read was answered without what the lock holds back
    QElapsedTimer refused;        // since the lock last turned something away
};

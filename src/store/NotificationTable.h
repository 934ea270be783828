#pragma once

#include "MessageModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DatabaseQueue;

// The statements of one table of the notification store, as SQLite receives them.
struct NotificationTableStatements
{
    const char *create;
    const char *query;
    const char *insert;
    const char *deleteOne;  // by id or by type, then member id
    const char *prune;      // "%@" stands for the list of kept ids
    const char *pruneAll;   // the member's every row
    bool storesFatherOrderId; // payout and harvest tables keep the request id as well
};

// One table of the notification file "RemotePushMessageV13.db". Rows belong to a member:
// every read and delete is limited to the member id the caller passes.
class NotificationTable
{
public:
    virtual ~NotificationTable();
    NotificationTable(const NotificationTable &) = delete;
    NotificationTable &operator=(const NotificationTable &) = delete;

    DatabaseQueue *theDataBaseQueue() const { return m_queue.get(); }

    // The member's rows, in no particular order; none for a missing or empty member id.
    QList<MessageModel> queryAllMessagesWithMemberId(const QString &memberId) const;

    // One row in its own committed transaction (or the open batch's); nothing without a member id.
    void insertMessage(const MessageModel &message) const;

    static QString databaseFileName();
    // The definitions of every table of that file.
    static QList<QByteArray> databaseTables();

protected:
    explicit NotificationTable(const NotificationTableStatements &statements);

    // Deletes the member's rows matching `id` (bound as text) or `type` (bound as integer).
    void deleteRowsWithId(const QString &id, const QString &memberId) const;
    void deleteRowsWithType(int type, const QString &memberId) const;
    // Deletes the member's rows whose id is not listed; all of them for an empty list.
    void pruneRowsToIds(const QStringList &ids, const QString &memberId) const;

private:
    NotificationTableStatements m_statements;
    std::unique_ptr<DatabaseQueue> m_queue;
};

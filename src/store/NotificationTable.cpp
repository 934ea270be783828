/*
 * Implements the row access shared by the notification tables, on top of a DatabaseQueue that owns
 * the connection to the one file. Each table supplies its SQL through NotificationTableStatements.
 * Reads run inside inDatabase and writes inside inTransaction. Fixed statements come from the
 * queue's cache and are reset by Reusing, while statements built per call are prepared and
 * finalized by OneShot. Failures go to the queue's reportFailure, and a failed query returns an
 * empty list rather than part of one.
 */
#include "NotificationTable.h"

#include "DatabaseQueue.h"
#include "GainOrderDBHelper.h"
#include "HomeMessageDBHelper.h"
#include "PayOrderDBHelper.h"
#include "TakeOverOrderDBHelper.h"

#include <sqlite3.h>

namespace {
// The kept ids of a prune are bound one "?" each; longer lists go through a temporary
// table in chunks of this size, well below SQLite's limit on bound variables.
constexpr int kIdsPerStatement = 500;

// A null QString binds SQL NULL, while an empty but non-null one binds an empty text.
// SQLITE_TRANSIENT makes SQLite copy the bytes, since the UTF-8 buffer dies when this returns.
void bindText(sqlite3_stmt *statement, int index, const QString &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A column that was not found (-1 from columnIndex) or a NULL value gives a null QString.
QString columnText(sqlite3_stmt *statement, int column)
{
    if (column < 0 || sqlite3_column_type(statement, column) == SQLITE_NULL)
        return {};
    // Read as UTF-16 from SQLite itself: a UTF-8 decoder would drop a leading U+FEFF.
    const auto *text = static_cast<const QChar *>(sqlite3_column_text16(statement, column));
    // sqlite3_column_bytes16 is called after sqlite3_column_text16, so it measures the UTF-16 form
    // just produced; 10 bytes give 5 QChars.
    return QString(text, sqlite3_column_bytes16(statement, column) / int(sizeof(QChar)));
}

// Columns are found by name because the queries use select *, so their positions follow the
// table's definition; -1 when the column is absent.
int columnIndex(sqlite3_stmt *statement, const char *name)
{
    for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
        if (qstrcmp(sqlite3_column_name(statement, i), name) == 0)
            return i;
    }
    return -1;
}

// Runs a statement to its end and reports a failure to the queue.
bool stepToEnd(DatabaseQueue *queue, sqlite3 *db, sqlite3_stmt *statement)
{
    // Any rows the statement yields are discarded; only the final result code decides success.
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        queue->reportFailure(db, "statement failed");
        return false;
    }
    return true;
}

// A cached statement, reset and unbound when the call is done with it.
class Reusing final
{
public:
    explicit Reusing(sqlite3_stmt *statement)
        : m_statement(statement)
    {
    }
    // The statement is not finalized, since the queue's cache keeps it. Resetting and unbinding
    // here leaves it ready for the next call, even after an early return.
    ~Reusing()
    {
        if (m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    Reusing(const Reusing &) = delete;
    Reusing &operator=(const Reusing &) = delete;
    sqlite3_stmt *get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }

private:
    sqlite3_stmt *m_statement;
};

// A statement prepared for one call only.
class OneShot final
{
public:
    OneShot(DatabaseQueue *queue, sqlite3 *db, const QByteArray &sql)
    {
        // On a failed prepare the statement is finalized and nulled, so operator bool is false and
        // callers return without stepping.
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK) {
            queue->reportFailure(db, "cannot prepare a statement");
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    // sqlite3_finalize accepts a null statement, so a failed prepare needs no check here.
    ~OneShot() { sqlite3_finalize(m_statement); }
    OneShot(const OneShot &) = delete;
    OneShot &operator=(const OneShot &) = delete;
    sqlite3_stmt *get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace

NotificationTable::NotificationTable(const NotificationTableStatements &statements)
    : m_statements(statements)
    , m_queue(std::make_unique<DatabaseQueue>(databaseFileName(), QByteArray(statements.create), databaseTables()))
{
    m_queue->isUsable(); // opens the file and creates the table now
}

NotificationTable::~NotificationTable() = default;

QString NotificationTable::databaseFileName()
{
    return QStringLiteral("RemotePushMessageV13.db");
}

QList<QByteArray> NotificationTable::databaseTables()
{
    return {PayOrderDBHelper::statements().create, GainOrderDBHelper::statements().create,
            TakeOverOrderDBHelper::statements().create, HomeMessageDBHelper::statements().create};
}

QList<MessageModel> NotificationTable::queryAllMessagesWithMemberId(const QString &memberId) const
{
    QList<MessageModel> messages;
    if (memberId.isEmpty())
        return messages;
    m_queue->inDatabase([&](sqlite3 *db) {
        Reusing query(m_queue->cachedStatement(m_statements.query));
        if (!query)
            return;
        bindText(query.get(), 1, memberId);
        const int typeColumn = columnIndex(query.get(), "theMessageType");
        // A table without the father column reads its child id from theOrderId instead of
        // theChildOrderId.
        const int fatherColumn = m_statements.storesFatherOrderId ? columnIndex(query.get(), "theFatherOrderId") : -1;
        const int childColumn =
            columnIndex(query.get(), m_statements.storesFatherOrderId ? "theChildOrderId" : "theOrderId");
        int rc;
        while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
            MessageModel message;
            // A table without theMessageType gives every row type 0.
            message.setTheMessageType(typeColumn < 0 ? 0 : sqlite3_column_int(query.get(), typeColumn));
            if (m_statements.storesFatherOrderId)
                message.setTheFatherOrderId(columnText(query.get(), fatherColumn));
            message.setTheChildOrderId(columnText(query.get(), childColumn));
            messages.append(message);
        }
        // A step error drops the rows already read, so the caller gets an empty list instead of a
        // partial one.
        if (rc != SQLITE_DONE) {
            m_queue->reportFailure(db, "query failed");
            messages.clear();
        }
    });
    return messages;
}

void NotificationTable::insertMessage(const MessageModel &message) const
{
    if (message.theMemberId().isEmpty())
        return;
    // StoreChange::Notification is passed only for inserts; the delete and prune transactions use
    // the default.
    m_queue->inTransaction([this, message](sqlite3 *db) {
        Reusing insert(m_queue->cachedStatement(m_statements.insert));
        if (!insert)
            return;
        // Placeholders are bound in column order: member, type, the father id only when the table
        // has that column, then the child id. That makes 4 values for the payout table and 3 for a
        // table without the father column.
        int index = 1;
        bindText(insert.get(), index++, message.theMemberId());
        sqlite3_bind_int(insert.get(), index++, message.theMessageType());
        if (m_statements.storesFatherOrderId)
            bindText(insert.get(), index++, message.theFatherOrderId());
        bindText(insert.get(), index++, message.theChildOrderId());
        stepToEnd(m_queue.get(), db, insert.get());
    }, StoreChange::Notification);
}

void NotificationTable::deleteRowsWithId(const QString &id, const QString &memberId) const
{
    m_queue->inTransaction([this, id, memberId](sqlite3 *db) {
        Reusing remove(m_queue->cachedStatement(m_statements.deleteOne));
        if (!remove)
            return;
        bindText(remove.get(), 1, id);
        bindText(remove.get(), 2, memberId);
        stepToEnd(m_queue.get(), db, remove.get());
    });
}

void NotificationTable::deleteRowsWithType(int type, const QString &memberId) const
{
    m_queue->inTransaction([this, type, memberId](sqlite3 *db) {
        Reusing remove(m_queue->cachedStatement(m_statements.deleteOne));
        if (!remove)
            return;
        // The type is bound as an integer into the same first placeholder that deleteRowsWithId
        // fills with an id, so it is compared with whatever column deleteOne names there.
        sqlite3_bind_int(remove.get(), 1, type);
        bindText(remove.get(), 2, memberId);
        stepToEnd(m_queue.get(), db, remove.get());
    });
}

void NotificationTable::pruneRowsToIds(const QStringList &ids, const QString &memberId) const
{
    // An empty list keeps nothing, so pruneAll deletes every row of the member.
    if (ids.isEmpty()) {
        m_queue->inTransaction([this, memberId](sqlite3 *db) {
            Reusing remove(m_queue->cachedStatement(m_statements.pruneAll));
            if (!remove)
                return;
            bindText(remove.get(), 1, memberId);
            stepToEnd(m_queue.get(), db, remove.get());
        });
        return;
    }

    // An id the list holds without a value keeps the rows of the empty id; rows without
    // an id are never pruned by a list (SQL NULL is never "not in" one).
    const auto bindId = [](sqlite3_stmt *statement, int index, const QString &id) {
        // A null id becomes an empty text because a NULL inside a not-in list makes the test
        // unknown for every row, and the prune would then delete nothing.
        bindText(statement, index, id.isNull() ? QStringLiteral("") : id);
    };
    // Copied into a QByteArray so the lambdas can capture it by value.
    const QByteArray prune(m_statements.prune);

    // Up to 500 ids go into one statement with one placeholder each; 501 or more take the
    // temporary-table path.
    if (ids.size() <= kIdsPerStatement) {
        m_queue->inTransaction([this, ids, memberId, prune, bindId](sqlite3 *db) {
            // %@ is replaced by the placeholders for ids.size() ids. With three ids, those take
            // indexes 1 to 3 and the member id is bound at index 4.
            OneShot remove(m_queue.get(), db, QByteArray(prune).replace("%@", DatabaseQueue::placeholders(ids.size())));
            if (!remove)
                return;
            int index = 1;
            for (const QString &id : ids)
                bindId(remove.get(), index++, id);
            bindText(remove.get(), index, memberId);
            stepToEnd(m_queue.get(), db, remove.get());
        });
        return;
    }

    // Too many ids for one statement: collect them in a temporary table first.
    m_queue->inTransaction([this, ids, memberId, prune, bindId](sqlite3 *db) {
        // The temporary table lives as long as the connection, so it is created only if missing
        // and then emptied in case an earlier prune left ids in it.
        if (sqlite3_exec(db, "create temp table if not exists keptOrderIds (id text)", nullptr, nullptr, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, "delete from temp.keptOrderIds", nullptr, nullptr, nullptr) != SQLITE_OK) {
            m_queue->reportFailure(db, "cannot collect the kept ids");
            return;
        }
        // Ids go in chunks of at most 500: 1,200 ids take inserts of 500, 500 and 200 rows.
        for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
            const qsizetype count = qMin<qsizetype>(kIdsPerStatement, ids.size() - from);
            QByteArray sql("insert into temp.keptOrderIds (id) values ");
            for (qsizetype i = 0; i < count; ++i)
                sql += i == 0 ? "(?)" : ",(?)";
            OneShot collect(m_queue.get(), db, sql);
            if (!collect)
                return;
            for (qsizetype i = 0; i < count; ++i)
                bindId(collect.get(), int(i + 1), ids.at(from + i));
            if (!stepToEnd(m_queue.get(), db, collect.get()))
                return;
        }
        // The kept ids become a subquery, so the member id is the only bound value, at index 1.
        OneShot remove(m_queue.get(), db, QByteArray(prune).replace("%@", "select id from temp.keptOrderIds"));
        if (remove) {
            bindText(remove.get(), 1, memberId);
            stepToEnd(m_queue.get(), db, remove.get());
        }
        // Emptied again after the prune so the kept ids do not stay on the connection.
        sqlite3_exec(db, "delete from temp.keptOrderIds", nullptr, nullptr, nullptr);
    });
}

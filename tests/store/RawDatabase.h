#pragma once

#include "platform/Paths.h"

#include <QFile>
#include <random>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>

// A second connection to the notification file, so tests see what is really stored.
class RawDatabase final
{
public:
    RawDatabase()
        : RawDatabase(Paths::documents() + QStringLiteral("/RemotePushMessageV13.db"))
    {
    }
    // A connection to another file.
    explicit RawDatabase(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_busy_timeout(m_db, 2000);
        sqlite3_exec(m_db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr); // a test's rows need no fsync
    }
    ~RawDatabase() { sqlite3_close_v2(m_db); }

    // Closing leaves the write-ahead log and its index as they are, as a run that ended
    // without closing its store does.
    void keepLogOnClose() const { sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    // Every row of a query, its columns joined with "|"; NULL shows as "NULL".
    QStringList rows(const QString &sql, const QVariantList &arguments = {}) const
    {
        QStringList result;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        bind(statement, arguments);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                columns << (sqlite3_column_type(statement, i) == SQLITE_NULL
                                ? QStringLiteral("NULL")
                                : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            }
            result << columns.join(QLatin1Char('|'));
        }
        sqlite3_finalize(statement);
        return result;
    }

    bool run(const QString &sql, const QVariantList &arguments = {}) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return false;
        bind(statement, arguments);
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

private:
    static void bind(sqlite3_stmt *statement, const QVariantList &arguments)
    {
        for (int i = 0; i < arguments.size(); ++i) {
            const QVariant &value = arguments.at(i);
            if (value.isNull())
                sqlite3_bind_null(statement, i + 1);
            else if (value.typeId() == QMetaType::Int)
                sqlite3_bind_int(statement, i + 1, value.toInt());
            else
                sqlite3_bind_text(statement, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
    }

    sqlite3 *m_db = nullptr;
};

// Overwrites a store's bytes from `from` to its end (or `length` bytes) with random bytes: its
// header and schema page stay whole, the pages of its rows do not. False when there is nothing
// after `from`.
inline bool overwriteWithRandomBytes(const QString &path, qint64 from = 4096, qint64 length = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() <= from || !file.seek(from))
        return false;
    std::mt19937 random(20261215);
    QByteArray noise(length < 0 ? file.size() - from : qMin(length, file.size() - from), Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random());
    return file.write(noise) == noise.size();
}

#include "PrivateCopy.h"

#include "StoreConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

PrivateCopy::PrivateCopy(const QString &path)
    : m_dir(QDir::tempPath() + QStringLiteral("/notification-store-XXXXXX"))
{
    if (!m_dir.isValid() || !QFileInfo(path).isFile())
        return;
    const QString copy = m_dir.filePath(QStringLiteral("store.db"));
    for (const char *part : {"", "-wal", "-journal"}) {
        const QString from = path + QLatin1String(part);
        const QString to = copy + QLatin1String(part);
        if (*part && !QFileInfo(from).isFile())
            continue;
        if (!QFile::copy(from, to) || !QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner))
            return;
    }
    if (sqlite3_open_v2(copy.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_extended_result_codes(m_db, 1);
    StoreConnection::execute(m_db, "PRAGMA synchronous=OFF"); // a copy that goes when read needs no syncs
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

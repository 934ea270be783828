#pragma once

#include "network/KXDataCacheProtocol.h"

#include <QHash>

// The reply cache: one file per key in <Caches>/KXNetwork, named by the lower-case MD5 of
// the key, holding the reply as JSON text; the file's modification time (set from the
// app clock) is the time of the last write. Nothing is ever evicted. A run kept in memory
// (Paths::inMemoryReason()) reads the files and keeps what it writes in memory alone.
class KXRequestDataCache final : public KXDataCacheProtocol
{
public:
    static KXRequestDataCache *sharedInstance();
    KXRequestDataCache() = default;

    void setObject(const QJsonValue &object, const QString &key) override;
    QJsonValue objectForKey(const QString &key) override;
    bool containsObjectForKey(const QString &key) override;
    QDateTime objectLastDate(const QString &key) override;

    // The folder (made sure to exist, a plain file of that name replaced by the folder, except
    // in a run kept in memory). Follows the app's data folder, which tests change.
    QString getCacheBasePath();
    static QString md5String(const QString &key); // null for ""
    QString pathFromFileName(const QString &key);

    KXRequestDataCache(const KXRequestDataCache &) = delete;
    KXRequestDataCache &operator=(const KXRequestDataCache &) = delete;

private:
    static void checkPath(const QString &path);
    static bool createPath(const QString &path);

    struct RunOnlyEntry
    {
        QJsonValue object;
        QDateTime written;
    };

    QString m_checkedPath;
    QHash<QString, RunOnlyEntry> m_runOnly; // by file path: what a run kept in memory wrote
};

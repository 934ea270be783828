#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

// A store of replies by key.
class KXDataCacheProtocol
{
public:
    virtual ~KXDataCacheProtocol() = default;

    // An undefined or null object writes nothing (an existing entry stays).
    virtual void setObject(const QJsonValue &object, const QString &key) = 0;
    // Undefined when there is no readable entry.
    virtual QJsonValue objectForKey(const QString &key) = 0;
    virtual bool containsObjectForKey(const QString &key) = 0;
    // The time of the entry's last write; invalid when unknown.
    virtual QDateTime objectLastDate(const QString &key) = 0;
};

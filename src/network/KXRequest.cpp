/*
 * Puts a per-class reply cache in front of the sender. start() serves a fresh, readable cached
 * reply through the request's normal delivery, and otherwise falls through to
 * KXBaseRequest::start(). requestCompleteSuccess() stores a successful JSON object or array reply
 * under cacheFileName(). An entry's age comes from the store's last-write date and the app clock,
 * and it is compared with cacheTimeInSeconds(), so a class that keeps the default -1 never reads
 * or writes the cache.
 */
#include "KXRequest.h"

#include "network/KXDataCacheProtocol.h"
#include "network/KXRequestConfig.h"
#include "network/NetworkLogging.h"
#include "platform/Clock.h"

#include <QJsonArray>

// The store pointer is taken once here, so a later KXRequestConfig::setDataCache() does not change
// requests already built.
KXRequest::KXRequest()
    : m_cache(KXRequestConfig::sharedInstance()->dataCache())
{
}

qint64 KXRequest::cacheTimeInSeconds() const
{
    return -1;
}

QString KXRequest::cacheFileName() const
{
    return QStringLiteral("method_%1_host_%2_url:%3").arg(QString::number(requestMethod()), baseUrl(), requestUrl());
}

void KXRequest::start()
{
    // The conditions short-circuit left to right, so startLoadCacheData() runs only when the entry
    // exists and is within its lifetime.
    if (deferStartWhileDelivering([this] { start(); }))
        return;
    // A request in flight is refused by the sender, never answered from the cache meanwhile.
    if (m_stage == Stage::Running || m_shouldIgnoreCache || cacheTimeInSeconds() <= 0 || !m_cache || !m_cache->containsObjectForKey(cacheFileName()) ||
        cacheInvalidation() || !startLoadCacheData())
        KXBaseRequest::start();
}

bool KXRequest::cacheInvalidation() const
{
    const QDateTime written = m_cache ? m_cache->objectLastDate(cacheFileName()) : QDateTime();
    if (!written.isValid())
        return true;
    // The age is in seconds with a fraction: an entry written 90 500 ms ago gives 90.5, which is
    // stale for a lifetime of 90, since only an age up to the lifetime counts as fresh.
    const double age = double(Clock::currentMSecsSinceEpoch() - written.toMSecsSinceEpoch()) / 1000.0;
    return double(cacheTimeInSeconds()) < age;
}

bool KXRequest::startLoadCacheData()
{
    const QJsonValue cached = m_cache->objectForKey(cacheFileName());
    // An unreadable entry is no entry: the request goes to the network instead.
    if (cached.isObject())
        m_responseObject = QVariant::fromValue(cached.toObject());
    else if (cached.isArray())
        m_responseObject = QVariant::fromValue(cached.toArray());
    else
        return false;
    m_error.reset();
    // Delivery runs the blocks, which may destroy this request, so endDelivery() is called only
    // while the guard still points to it.
    QPointer<KXRequest> self(this);
    beginDelivery();
    if (self)
        endDelivery();
    return true;
}

void KXRequest::requestCompleteSuccess()
{
    if (!m_shouldCacheResponse || cacheTimeInSeconds() <= 0 || !m_cache)
        return;
    if (m_responseObject.metaType() == QMetaType::fromType<QJsonObject>())
        m_cache->setObject(m_responseObject.value<QJsonObject>(), cacheFileName());
    else if (m_responseObject.metaType() == QMetaType::fromType<QJsonArray>())
        m_cache->setObject(m_responseObject.value<QJsonArray>(), cacheFileName());
}

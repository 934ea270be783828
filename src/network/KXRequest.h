#pragma once

#include "network/KXBaseRequest.h"

class KXDataCacheProtocol;

// The base of every endpoint class: a KXBaseRequest with an optional reply cache per class.
// A class that caches returns its lifetime from cacheTimeInSeconds() and calls
// setShouldCacheResponse(true) in its constructor; all calls of the class share one entry.
class KXRequest : public KXBaseRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KXRequest)
public:
    KXRequest();

    virtual qint64 cacheTimeInSeconds() const; // -1: no cache
    // "method_%ld_host_%@_url:%@" with the method, baseUrl() and requestUrl().
    QString cacheFileName() const;

    void start() override;
    void requestCompleteSuccess() override;
    // True when the cached reply is older than the lifetime.
    bool cacheInvalidation() const;

    bool shouldCacheResponse() const { return m_shouldCacheResponse; }
    void setShouldCacheResponse(bool cache) { m_shouldCacheResponse = cache; }
    bool shouldIgnoreCache() const { return m_shouldIgnoreCache; }
    void setShouldIgnoreCache(bool ignore) { m_shouldIgnoreCache = ignore; }

protected:
    // Serves the request from the cache; false (nothing called) when the entry is unreadable.
    bool startLoadCacheData();

private:
    KXDataCacheProtocol *m_cache = nullptr;
    bool m_shouldCacheResponse = false;
    bool m_shouldIgnoreCache = false;
};

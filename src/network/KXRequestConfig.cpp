/*
 * Keeps the process-wide request settings in one function-local static. The base address is read
 * from AppConfig on each call, and the reply store falls back to the shared KXRequestDataCache
 * whenever none is set.
 */
#include "KXRequestConfig.h"

#include "network/AppConfig.h"
#include "network/KXRequestDataCache.h"

KXRequestConfig *KXRequestConfig::sharedInstance()
{
    static KXRequestConfig config;
    return &config;
}

QString KXRequestConfig::baseUrl() const
{
    return AppConfig::baseUrl();
}

KXDataCacheProtocol *KXRequestConfig::dataCache() const
{
    return m_dataCache ? m_dataCache : KXRequestDataCache::sharedInstance();
}

KXBuiltinParametersProtocol *KXRequestConfig::builtinParametersManager() const
{
    return m_builtinParametersManager;
}

void KXRequestConfig::setBuiltinParametersManager(KXBuiltinParametersProtocol *manager)
{
    m_builtinParametersManager = manager;
}

void KXRequestConfig::setDataCache(KXDataCacheProtocol *cache)
{
    m_dataCache = cache;
}

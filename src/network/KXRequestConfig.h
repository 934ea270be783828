#pragma once

#include <QString>

class KXBuiltinParametersProtocol;
class KXDataCacheProtocol;

// The configuration the sender and the requests read: the service base address (the
// "baseUrl" setting, ending with "/"), the reply cache store and the provider of the
// built-in parameters. Main thread only.
class KXRequestConfig final
{
public:
    static KXRequestConfig *sharedInstance();

    QString baseUrl() const;
    KXDataCacheProtocol *dataCache() const;                   // the shared KXRequestDataCache unless set
    KXBuiltinParametersProtocol *builtinParametersManager() const; // none until the session registers

    // The provider must stay alive while registered; set nullptr to unregister.
    void setBuiltinParametersManager(KXBuiltinParametersProtocol *manager);
    void setDataCache(KXDataCacheProtocol *cache); // nullptr: back to the shared store

    KXRequestConfig(const KXRequestConfig &) = delete;
    KXRequestConfig &operator=(const KXRequestConfig &) = delete;

private:
    KXRequestConfig() = default;

    KXDataCacheProtocol *m_dataCache = nullptr;
    KXBuiltinParametersProtocol *m_builtinParametersManager = nullptr;
};

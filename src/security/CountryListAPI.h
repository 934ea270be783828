#pragma once

#include "network/KXRequest.h"

// The countries and areas with their dialling codes ("tCountryList.thtml"); the reply is
// kept for an hour, so a later start within that hour answers at once from the cache.
class CountryListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountryListAPI)
public:
    static constexpr qint64 kCacheSeconds = 3600;

    CountryListAPI();

    QString requestUrl() const override { return QStringLiteral("tCountryList.thtml"); }
    KXParameters requestParameters() const override;
    qint64 cacheTimeInSeconds() const override { return kCacheSeconds; }
};

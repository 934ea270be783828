/*
 * Reads the client's addresses and keys from Settings. The local sample defaults are registered
 * once before the first read, so each getter returns a value even with nothing configured. The
 * base and download addresses are normalised to end in "/", while the others are returned as
 * stored.
 */
#include "AppConfig.h"

#include "platform/Settings.h"

namespace AppConfig {

namespace {
QString setting(const char *key)
{
    // Every read goes through here, so callers need no start-up call order. After the first time,
    // registerDefaults returns at once.
    registerDefaults();
    return Settings::string(QLatin1String(key));
}

QString withTrailingSlash(QString url)
{
    if (!url.isEmpty() && !url.endsWith(QLatin1Char('/')))
        url.append(QLatin1Char('/'));
    return url;
}
} // namespace

void registerDefaults()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before registering, so any later call returns immediately.
    done = true;
    // The upload and download defaults are built on the same root: "upload" and "files/" are
    // appended to it.
    const QString sample = QStringLiteral("http://127.0.0.1:8765/");
    Settings::registerDefault(QLatin1String(kBaseUrl), sample);
    Settings::registerDefault(QLatin1String(kUploadUrl), sample + QStringLiteral("upload"));
    Settings::registerDefault(QLatin1String(kDownloadUrl), sample + QStringLiteral("files/"));
    Settings::registerDefault(QLatin1String(kClientKey), QStringLiteral("LocalSampleClientKey00001"));
    Settings::registerDefault(QLatin1String(kPushAppId), QStringLiteral("LocalSamplePushAppId01"));
    Settings::registerDefault(QLatin1String(kPushAppKey), QStringLiteral("LocalSamplePushAppKey1"));
    Settings::registerDefault(QLatin1String(kPushAppSecret), QStringLiteral("LocalSamplePushSecret1"));
    Settings::registerDefault(QLatin1String(kPushSocket), QStringLiteral("member-client-push"));
}

QString baseUrl() { return withTrailingSlash(setting(kBaseUrl)); }
// This is a whole address rather than a prefix, so no slash is added.
QString uploadUrl() { return setting(kUploadUrl); }
QString downloadUrl() { return withTrailingSlash(setting(kDownloadUrl)); }
QString clientKey() { return setting(kClientKey); }
QString pushAppId() { return setting(kPushAppId); }
QString pushAppKey() { return setting(kPushAppKey); }
QString pushAppSecret() { return setting(kPushAppSecret); }
QString pushSocket() { return setting(kPushSocket); }

} // namespace AppConfig

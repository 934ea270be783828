#pragma once

#include <QString>
#include <QUrl>

// The client's configured addresses and credentials. Each is a setting (settings.ini
// in the data folder, or the command line), never a literal at its point of use;
// the defaults point at the local sample service.
namespace AppConfig {

inline constexpr auto kBaseUrl = "baseUrl";             // service root, ends with "/"
inline constexpr auto kUploadUrl = "uploadUrl";         // storage service upload address
inline constexpr auto kDownloadUrl = "downloadUrl";     // public download prefix, ends with "/"
inline constexpr auto kClientKey = "clientKey";         // the static client key sent as "skey"
inline constexpr auto kPushAppId = "pushAppId";
inline constexpr auto kPushAppKey = "pushAppKey";
inline constexpr auto kPushAppSecret = "pushAppSecret";
inline constexpr auto kPushSocket = "pushSocket";       // local socket name of the push transport

void registerDefaults();

QString baseUrl();
QString uploadUrl();
QString downloadUrl();
QString clientKey();
QString pushAppId();
QString pushAppKey();
QString pushAppSecret();
QString pushSocket();

} // namespace AppConfig

#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Device identity and screen class. The identity is kept in a keychain item so that it
// survives deleting and installing the app again, although the vendor identifier changes.
namespace DeviceKXExtends {

// 0: at most 320 x 480, 1: at most 320 x 568, 2: at most 375 x 667, 3: larger.
int currentDeviceType();

// The identity text: read from the keychain item "userName.<bundle id>", or on first use
// the vendor identifier, written there. Null when the item lacks the entry (left as is).
QString customIdentify();

// The keychain item of that name (service and account both the name): its dictionary,
// stored as JSON, written over any earlier item; or read back, nullopt when absent or unreadable.
bool save(const QString &name, const QJsonObject &data);
std::optional<QJsonObject> load(const QString &name);

} // namespace DeviceKXExtends

/*
 * Sorts the screen size into four classes and keeps a device identity in the keychain as a JSON
 * object. customIdentify reads that item through load or, on first use, stores the vendor
 * identifier through save.
 */
#include "DeviceKXExtends.h"

#include "SessionLogging.h"

#include "platform/Device.h"
#include "platform/Keychain.h"

#include <QJsonDocument>

namespace DeviceKXExtends {

int currentDeviceType()
{
    const QSizeF size = Device::screenSize();
    const double w = size.width();
    const double h = size.height();
    // The classes are tested from smallest up, so the first match wins: 320 by 568 fails the first
    // test and returns 1, while 375 by 812 returns 3.
    if (w <= 320 && h <= 480)
        return 0;
    if (w <= 320 && h <= 568)
        return 1;
    if (w <= 375 && h <= 667)
        return 2;
    return 3;
}

QString customIdentify()
{
    const QString bundle = Device::bundleIdentifier();
    const QString name = QStringLiteral("userName.") + bundle;
    const QString entry = QStringLiteral("passWord.") + bundle;
    // A stored item wins even when its entry is missing or not text; that case gives a null
    // string, not a new identifier.
    if (const std::optional<QJsonObject> stored = load(name)) {
        const QJsonValue value = stored->value(entry);
        return value.isString() ? value.toString() : QString();
    }
    const QString identifier = Device::identifierForVendor();
    if (!save(name, QJsonObject{{entry, identifier}}))
        qCWarning(lcSession) << "could not store the device identity";
    return identifier;
}

bool save(const QString &name, const QJsonObject &data)
{
    // The earlier item is deleted before the write, and the result of the deletion is ignored.
    Keychain::deleteItem(name, name);
    return Keychain::setPasswordData(QJsonDocument(data).toJson(QJsonDocument::Compact), name, name);
}

std::optional<QJsonObject> load(const QString &name)
{
    const QByteArray bytes = Keychain::passwordData(name, name);
    if (bytes.isNull())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace DeviceKXExtends

/*
 * Device facts: the bundle identifier (from the setting, else the application name), a vendor
 * identifier made once and kept in user defaults, and a process-wide screen size.
 */
#include "Device.h"

#include "Settings.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QUuid>

namespace {
const auto kVendorKey = "DeviceIdentifierForVendor";
const QSizeF kDefaultScreen(375, 667);

QSizeF &screen()
{
    static QSizeF size = kDefaultScreen;
    return size;
}
} // namespace

QString Device::bundleIdentifier()
{
    const QString configured = Settings::string(QStringLiteral("bundleIdentifier"));
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationName();
}

QString Device::identifierForVendor()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(kVendorKey);
    QString id = defaults.stringForKey(key);
    // A missing or malformed stored value parses as a null UUID. A new one is then stored and
    // synced, so later calls return it.
    if (QUuid::fromString(id).isNull()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        defaults.setObject(id, key);
        defaults.synchronize();
    }
    return id;
}

QSizeF Device::screenSize()
{
    return screen();
}

void Device::setScreenSize(const QSizeF &size)
{
    // An empty size (width or height not above zero) falls back to 375 by 667.
    screen() = size.isEmpty() ? kDefaultScreen : size;
}

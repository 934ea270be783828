#pragma once

#include <QByteArray>
#include <QString>

// Generic-password items (service, account, data), kept in one file of mode 0600 in
// Paths::keychainDir(), outside the app's data folder, so they outlive a reinstall.
class Keychain final
{
public:
    // Null when there is no such item.
    static QByteArray passwordData(const QString &service, const QString &account);
    static bool hasItem(const QString &service, const QString &account);
    static bool setPasswordData(const QByteArray &data, const QString &service, const QString &account);
    static bool deleteItem(const QString &service, const QString &account);
};

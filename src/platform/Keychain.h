#pragma once

#include <QByteArray>
#include <QString>

// Generic-password items (service, account, data), kept in one file of mode 0600 in
// Paths::keychainDir(), outside the app's data folder, so they outlive a reinstall.
//
// The file is read once and its items kept; it is read again only when what stands at its
// path changes (another folder; another file, its size or its modification time, as a
// write of another process changes them). What is not a regular file, or is larger than
// kMaxFileBytes, is read as no items, with one log line, and never read whole; the next
// write replaces it (a folder in its place stays, and writes fail).
class Keychain final
{
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // Null when there is no such item.
    static QByteArray passwordData(const QString &service, const QString &account);
    static bool hasItem(const QString &service, const QString &account);
    static bool setPasswordData(const QByteArray &data, const QString &service, const QString &account);
    static bool deleteItem(const QString &service, const QString &account);
};

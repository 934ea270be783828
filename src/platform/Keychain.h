#pragma once

#include <QByteArray>
#include <QString>

// Generic-password items (service, account, data), kept in one file of mode 0600 in
// Paths::keychainDir(), outside the app's data folder, so they outlive a reinstall.
//
// The file is read once and its items kept; it is read again only when what stands at its
// path changes (another folder; another file, its size or its modification time, as a
// write of another process changes them). What is not a regular file, or is larger than
// kMaxFileBytes, is read as no items, with one log line, and never read whole.
//
// A write puts a new file in place of whatever stands at the path (a link of any kind is
// replaced, never written through). Where no file can be put there (a folder in its place,
// a folder without write access), the items are kept in memory for the run, with one log
// line per run saying that the session cannot be kept; the folder stays as it is.
class Keychain final
{
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // Null when there is no such item.
    static QByteArray passwordData(const QString &service, const QString &account);
    static bool hasItem(const QString &service, const QString &account);
    // True once the item is kept: in the file, or for this run where the file cannot be written.
    static bool setPasswordData(const QByteArray &data, const QString &service, const QString &account);
    static bool deleteItem(const QString &service, const QString &account);
};

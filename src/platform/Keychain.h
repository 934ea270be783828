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
// replaced, never written through), syncs the folder after the rename, and first removes the
// new files that killed saves left beside it, those last modified more than
// kLeftoverAgeSeconds from now. It never waits for another process: it sweeps only when it
// gets the folder's exclusive lock at once, and holds the folder shared from before its new
// file to after the rename where it can, so that a save of another process never removes that
// file (nor, by its age, the file of a save that found the folder locked and wrote unlocked).
// Where no file can be put there (a folder in its place, a folder without write access, a full
// disk), the items are kept in memory for the run, with one log line per run saying that the
// session cannot be kept; the folder stays as it is. A removal is never kept for the run alone
// while the file still holds the item: see deleteItem().
class Keychain final
{
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    // Far longer than any save, from its new file to its rename, takes.
    static constexpr qint64 kLeftoverAgeSeconds = 10 * 60;

    // Null when there is no such item.
    static QByteArray passwordData(const QString &service, const QString &account);
    static bool hasItem(const QString &service, const QString &account);
    // True once the item is kept: in the file, or for this run where the file cannot be written.
    static bool setPasswordData(const QByteArray &data, const QString &service, const QString &account);
    // True once no later run can read the item: removed from the file, or never in it (no such
    // item, or one kept for this run only). Where no new file can be written for want of room
    // (ENOSPC, EDQUOT, EFBIG), the file itself is removed (which needs no room) and the run
    // keeps its other items until a save succeeds. Where the write failed otherwise, or the
    // file cannot be removed either, the item stays, in the file and in the run, and the
    // answer is false, with one log line.
    static bool deleteItem(const QString &service, const QString &account);
};

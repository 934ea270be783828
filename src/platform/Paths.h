#pragma once

#include <QString>

// The app's folders: Documents and Caches under one data folder.
// The data folder defaults to the generic app data location; --data-dir and tests set it.
class Paths final
{
public:
    static QString dataDir();
    static void setDataDir(const QString &dir);

    static QString documents(); // <data>/Documents, created on demand
    static QString caches();    // <data>/Caches, created on demand

    // Folder of the keychain file: outside the data folder so it outlives a reinstall.
    static QString keychainDir();
    static void setKeychainDir(const QString &dir);
};

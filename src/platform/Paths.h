#pragma once

#include <QString>

// The app's folders: Documents and Caches under one data folder.
// The data folder defaults to the generic app data location; --data-dir and tests set it.
// Like a phone's app sandbox, the storage is private to the user: the folders these calls make
// (and any missing folder above them) are made 0700, a folder that exists keeps its mode, and
// from the first of these calls on the process creates its files 0600 (file-creation mask 077).
class Paths final
{
public:
    static QString dataDir();
    static void setDataDir(const QString &dir);
    // The data folder by its name's bytes, as a command line gives it. A name that is not UTF-8
    // is kept as it is: Qt's file classes would read it with U+FFFD in place of its other bytes
    // (another folder), so dataDir() names it through a descriptor of the folder
    // (/proc/self/fd/<n>), opened by its bytes once it is made.
    static void setDataDir(const QByteArray &dir);
    // The data folder's name as bytes, made by nothing: the run's lock is taken there first.
    static QByteArray dataDirName();
    // Makes the folder and each missing folder above it 0700; true when a folder stands there.
    static bool makeFolder(const QByteArray &name);
    // A path's bytes cleaned as QDir::cleanPath cleans a path, whatever they are.
    static QByteArray cleanName(const QByteArray &name);

    // A run that could not take the data folder for itself (its lock could not be had for a
    // reason other than another client's holding it) keeps what it would write there in
    // memory: nothing in the folder is written, renamed or removed. Empty while the folder is
    // this run's to write; setDataDir() empties it.
    static QString inMemoryReason();
    static void keepRunInMemory(const QString &reason);

    // Created on demand, except in a run kept in memory, which makes no folder.
    static QString documents(); // <data>/Documents
    static QString caches();    // <data>/Caches

    // Folder of the keychain file: outside the data folder so it outlives a reinstall.
    static QString keychainDir();
    static void setKeychainDir(const QString &dir);
};

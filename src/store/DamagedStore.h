#pragma once

#include "StoreOpener.h"

#include <QString>
#include <QStringList>

class PrivateCopy;
struct StoreFile;

// A file that is no database, or one damaged inside, is set aside with its journals as they
// are, and a new store takes its place, holding the rows that can still be read from it.
//
// Each name of the files beside the store tells a later launch what is left to do, whenever a
// kill stops the work. A file is set aside under an uncarried name,
// "<store>.uncarried-<time>", reserved first by an empty file; its journals follow it before it
// goes, so no journal is ever left under the store's name beside a new store. Once the new
// store's mark names the file (PendingCarry), it takes its set-aside name,
// "<store>.damaged-<time>" (or, where another file holds that name, "….damaged-<time>.<n>"),
// journals first again; the carry follows. Each group of renames is synced before the step that
// relies on it. Only regular files, never links, are ever renamed or followed by these names; a
// set-aside file is only ever read, so a second name of it (a backup's hard link) is harmless.
// One launch at a time does any of this (SetAsideLock).
class DamagedStore final
{
public:
    DamagedStore() = delete;

    // `damage` is NotADatabase or Damaged; `checked` is a copy of the file already made.
    static void replace(StoreFile &file, StoreOpener::OpenResult damage, PrivateCopy *checked = nullptr);

    // Renames the file and its journals (which belong to it) to a free uncarried name beside
    // it, the journals first; the new path, or empty when the file could not be moved (what
    // moved already is finished by the next launch). The caller holds the SetAsideLock.
    static QString setAside(const QString &path);

    // Before the store is opened: finishes a set-aside that a kill stopped between its renames
    // (the file had been found damaged; its journals may have gone aside already). False when
    // the file could not follow: it must not be opened apart from its journals. The caller
    // holds the SetAsideLock whenever hasSetAsideWork() says there is any.
    static bool finishSetAside(const QString &path);
    // Whether anything beside the store has an uncarried name.
    static bool hasSetAsideWork(const QString &path);

    // The files set aside beside the store whose rows are still to be carried, oldest first.
    static QStringList uncarried(const QString &path);

    // The set-aside name of an uncarried file, and the uncarried name of a set-aside file.
    static QString setAsideName(const QString &uncarriedName);
    static QString uncarriedName(const QString &setAsideName);
    // The name an uncarried file takes when it is set aside: its set-aside name, or, while
    // anything has that name or one of its journals' names, the first free "<name>.<n>" (n ≥ 2).
    static QString freeSetAsideName(const QString &uncarriedPath);

    // Whether nothing has the name, nor the names of its journals and their index.
    static bool isFree(const QString &setAsidePath);
    // Gives an uncarried file (a regular file) its set-aside name, its journals first; false
    // when it cannot (a name taken, a rename that fails).
    static bool name(const QString &uncarriedPath, const QString &setAsidePath);

    // What a name beside the store is, without following it: a regular file, none, anything
    // else (a link, a folder, a name too long to be one), or unknown.
    enum class Entry { File, Gone, Refused, Unknown };
    static Entry entry(const QString &path, qint64 *size = nullptr);
};

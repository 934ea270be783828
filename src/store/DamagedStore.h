#pragma once

#include "StoreOpener.h"

#include <QString>
#include <QStringList>

class PrivateCopy;
struct StoreFile;

// A file that is no database, or one damaged inside, is set aside with its journals as they
// are, and a new store takes its place, holding the rows that can still be read from it.
//
// The names beside the store tell a later launch how far that went, whenever a kill stopped it.
// A file goes aside under an uncarried name, "<store>.uncarried-<time>", reserved first by an
// empty file; its journals go before it, so no journal is ever left under the store's name
// beside a new store. While it has that name its rows are still to be carried, unless the
// store records that they are in (PendingCarry). Once they are, it takes its set-aside name,
// "<store>.damaged-<time>" (or, where another file holds that name, "….damaged-<time>.<n>"),
// reserved first by an empty file too, journals first again; from that reservation on it is
// read again only where a store that held its rows loses them all (PendingCarry). Each step is
// synced before the step that relies on it. Only regular files, never links, are renamed or
// followed by these names; a set-aside file is only ever read, so a second name of it (a
// backup's hard link) is harmless. The client that holds the data folder
// does all of this; no other client runs on it meanwhile.
class DamagedStore final
{
public:
    DamagedStore() = delete;

    // `damage` is NotADatabase or Damaged; `checked` is a copy of the file already made.
    static void replace(StoreFile &file, StoreOpener::OpenResult damage, PrivateCopy *checked = nullptr);

    // Renames the file and its journals (which belong to it) to a free uncarried name beside
    // it, the journals first; the new path, or empty when the file could not be moved (what
    // moved already is finished by the next launch).
    static QString setAside(const QString &path);

    // Before the store is opened: finishes a set-aside that a kill stopped between its renames
    // (the file had been found damaged; its journals may have gone aside already). False when
    // the file could not follow: it must not be opened apart from its journals.
    static bool finishSetAside(const QString &path);

    // The files set aside beside the store whose rows are still to be carried, unless the
    // store says otherwise, oldest first.
    static QStringList uncarried(const QString &path);

    // The files beside the store under their set-aside names, oldest first: carried long ago,
    // never written, and read again only where the store that held their rows can no longer
    // be read.
    static QStringList setAsideFiles(const QString &path);

    // Whether `name` is one that a file set aside beside the store at `store` has: an
    // uncarried name or a set-aside name, exactly.
    static bool isSetAsideName(const QString &store, const QString &name);

    // Where an uncarried file's journals are now: under its own name, or, where a kill stopped
    // it taking its set-aside name, under the name reserved for it. Empty for a journal it
    // does not have.
    struct Journals
    {
        QString wal;
        QString journal;
    };
    static Journals journalsOf(const QString &uncarriedPath);

    // Gives a file whose rows are carried its set-aside name: the name an earlier, killed run
    // reserved for it, else the first free one, reserved now; its journals follow, then the
    // file. The file's path now (its uncarried one when a step failed: the next launch goes
    // on from there).
    static QString name(const QString &uncarriedPath);
    // Gives an uncarried file the set-aside name an older client chose for it (its journals
    // may have taken it already); false when it cannot.
    static bool nameAs(const QString &uncarriedPath, const QString &setAsidePath);

    // The set-aside name of an uncarried file, and the uncarried name of a set-aside file.
    static QString setAsideName(const QString &uncarriedName);
    static QString uncarriedName(const QString &setAsideName);

    // What a name beside the store is, without following it: a regular file, none, anything
    // else (a link, a folder, a name too long to be one), or unknown.
    enum class Entry { File, Gone, Refused, Unknown };
    static Entry entry(const QString &path, qint64 *size = nullptr);
};

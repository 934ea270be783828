#pragma once

#include "StoreOpener.h"

#include <QString>

class PrivateCopy;
struct StoreFile;

// A file that is no database, or one damaged inside, is set aside with its journals as they
// are, and a new store takes its place, holding the rows that can still be read from it.
class DamagedStore final
{
public:
    DamagedStore() = delete;

    // `damage` is NotADatabase or Damaged; `checked` is a copy of the file already made.
    static void replace(StoreFile &file, StoreOpener::OpenResult damage, PrivateCopy *checked = nullptr);

    // Renames the file (and its journals, which belong to it) to a free name beside it; the
    // new path, or empty when it could not be moved.
    static QString setAside(const QString &path);
};

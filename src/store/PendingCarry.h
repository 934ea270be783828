#pragma once

#include "StoreOpener.h"

#include <QString>

class PrivateCopy;
struct StoreFile;

// The rows of a file set aside reach the store that replaces it once, whatever kills and
// further damages come between. In the carry's own commit the store records the name of the
// file whose rows it now holds (in a table of its own, which goes on with its rows should the
// store itself be set aside). A file under its uncarried name (DamagedStore) is still to be
// carried unless the store records it, or unless another file still to be carried records it
// (a store set aside after taking it): that file is carried first and brings the record. A
// carried file then takes its set-aside name, which a kill may stop: the next launch finds the
// record and only finishes the name. Marks that older clients left in the store (a file, by its
// set-aside name, whose rows the store is still to take) are followed the same way.
//
// A file counts as carried only where a readable record names exactly it; where a store's
// record cannot be read (or has another layout), the files it might name are carried, none of
// their rows twice. A file from which no row can be read may have been the store that held the
// rows of every file set aside beside it: those are carried again in its carry's commit.
class PendingCarry final
{
public:
    PendingCarry() = delete;

    // The files whose rows the store holds, by the name each had when it was carried.
    static constexpr const char *kCarriedTable = "CarriedSetAside";
    // Older clients' marks: a file set aside whose rows the store is still to take.
    static constexpr const char *kMarkTable = "PendingCarry";

    // A file this launch has just set aside, with the new store opened in its place.
    struct SetAsideNow
    {
        QString path; // its uncarried path
        StoreOpener::OpenResult damage = StoreOpener::OpenResult::Damaged;
        PrivateCopy *copy = nullptr; // a copy of it made already, if any
    };

    // At every open of the store, and right after a set-aside (`now`): carries the rows of each
    // file set aside beside the store that the store does not hold yet, each said in one line,
    // and gives each carried file its set-aside name. False when another program's lock keeps
    // the store from taking them now: its open waits.
    static bool resume(StoreFile &file, const SetAsideNow *now = nullptr);
};

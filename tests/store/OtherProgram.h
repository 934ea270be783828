#pragma once

#include "StoreLockHolder.h"

namespace StoreFixture {

// Another program on the store for the store tests. Made before main (see below), so that it
// is forked while this process has no SQLite file open.
inline StoreLockHolder &otherProgram()
{
    static StoreLockHolder holder;
    return holder;
}
inline const bool kOtherProgramForked = (otherProgram(), true);

} // namespace StoreFixture

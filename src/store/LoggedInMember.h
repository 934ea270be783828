#pragma once

#include <QString>

// The member whose notifications the badge managers count, read, delete and prune:
// the logged-in member of the session, fetched afresh at each call.
namespace LoggedInMember {
QString memberId(); // null when nobody is logged in
// True when someone is logged in and the row carries their id: only such rows are counted.
bool owns(const QString &rowMemberId);
}

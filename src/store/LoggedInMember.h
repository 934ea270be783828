#pragma once

#include <QString>

// The member whose notifications the badge managers count, read, delete and prune:
// the logged-in member of the session, fetched afresh at each call.
namespace LoggedInMember {
QString memberId(); // null when nobody is logged in
}

#pragma once

#include <functional>

class NotificationTable;

// Counts read while another program's lock held writes back lacked them: once those are
// stored, a badge manager counts again and tells its badge views, under the names the push
// router posts after storing a notification.
namespace BadgeRefresh {

inline constexpr char kPayAndGain[] = "RemoteNotification_PayAndGain";
inline constexpr char kTakeOver[] = "RemoteNotification_TakeOver";
inline constexpr char kHome[] = "RemoteNotification_Home";

// From then on, `recount` runs and `notification` is posted each time that happens to `table`.
void recountAfterHeldBackWrites(NotificationTable *table, std::function<void()> recount, const char *notification);

} // namespace BadgeRefresh

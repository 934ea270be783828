/*
 * Attaches a badge recount to a store's database queue, run whenever held-back writes are read
 * again.
 */
#include "BadgeRefresh.h"

#include "DatabaseQueue.h"
#include "NotificationTable.h"
#include "platform/NotificationCenter.h"

#include <QString>

namespace BadgeRefresh {

void recountAfterHeldBackWrites(NotificationTable *table, std::function<void()> recount, const char *notification)
{
    table->theDataBaseQueue()->setReadAgain([recount = std::move(recount), notification] {
        // Recounting before posting lets views handling the notification read fresh counts.
        recount();
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(notification));
    });
}

} // namespace BadgeRefresh

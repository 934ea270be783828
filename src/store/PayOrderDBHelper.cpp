/*
 * Supplies the payout table's SQL to the shared notification table and exposes one process-wide
 * instance.
 */
#include "PayOrderDBHelper.h"

namespace {
// The fields follow NotificationTableStatements order. The insert's four placeholders match
// insertMessage's binding order, and the final true makes it bind the father id too. Deletes and
// prunes compare theFatherOrderId, then memberId.
const NotificationTableStatements kPayOrderDBHelperStatements{
    "create table if not exists PayOrderDBHelperTable (userid integer primary key autoincrement, memberId text "
    "DEFAULT NULL,theMessageType integer DEFAULT 0,theFatherOrderId text DEFAULT NULL, theChildOrderId text DEFAULT "
    "NULL)",
    "select * from PayOrderDBHelperTable where memberId = ?",
    "insert into PayOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, theChildOrderId) values "
    "(?,?,?,?)",
    "delete from PayOrderDBHelperTable where theFatherOrderId = ? and memberId = ?",
    "delete from PayOrderDBHelperTable where theFatherOrderId not in (%@) and memberId = ?",
    "delete from PayOrderDBHelperTable where memberId = ?",
    true,
};
} // namespace

PayOrderDBHelper::PayOrderDBHelper()
    : OrderNotificationTable(statements())
{
}

const NotificationTableStatements &PayOrderDBHelper::statements()
{
    return kPayOrderDBHelperStatements;
}

PayOrderDBHelper *PayOrderDBHelper::shareInstance()
{
    // A function-local static, built on the first call, which opens the file through the base
    // constructor.
    static PayOrderDBHelper instance;
    return &instance;
}

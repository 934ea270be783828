/*
 * Binds the takeover notification table to the shared order-notification code. The statements
 * below go to OrderNotificationTable at construction, and shareInstance returns one function-local
 * instance, built on the first call.
 */
#include "TakeOverOrderDBHelper.h"

namespace {
// Statement texts in the order NotificationTableStatements takes them; every select and delete
// filters on memberId, and each inserted row gets a new autoincrement userid.
const NotificationTableStatements kTakeOverOrderDBHelperStatements{
    "create table if not exists TakeOverOrderDBHelperTable (userid integer primary key autoincrement, memberId text "
    "DEFAULT NULL,theMessageType integer DEFAULT 0, theOrderId text DEFAULT NULL)",
    "select * from TakeOverOrderDBHelperTable where memberId = ?",
    "insert into TakeOverOrderDBHelperTable (memberId, theMessageType, theOrderId) values (?,?,?)",
    "delete from TakeOverOrderDBHelperTable where theOrderId = ? and memberId = ?",
    "delete from TakeOverOrderDBHelperTable where theOrderId not in (%@) and memberId = ?",
    "delete from TakeOverOrderDBHelperTable where memberId = ?",
    false,
};
} // namespace

TakeOverOrderDBHelper::TakeOverOrderDBHelper()
    : OrderNotificationTable(statements())
{
}

const NotificationTableStatements &TakeOverOrderDBHelper::statements()
{
    return kTakeOverOrderDBHelperStatements;
}

TakeOverOrderDBHelper *TakeOverOrderDBHelper::shareInstance()
{
    static TakeOverOrderDBHelper instance;
    return &instance;
}

/*
 * Defines the harvest-request table's SQL and serves one shared table object built from it.
 */
#include "GainOrderDBHelper.h"

namespace {
// Create, select, insert, delete one request's rows, delete all but a list of requests, and delete
// all of a member's rows; every statement but the create is limited to one memberId.
const NotificationTableStatements kGainOrderDBHelperStatements{
    "create table if not exists GainOrderDBHelperTable (userid integer primary key autoincrement, memberId text "
    "DEFAULT NULL,theMessageType integer DEFAULT 0,theFatherOrderId text DEFAULT NULL, theChildOrderId text DEFAULT "
    "NULL)",
    "select * from GainOrderDBHelperTable where memberId = ?",
    "insert into GainOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, theChildOrderId) values "
    "(?,?,?,?)",
    "delete from GainOrderDBHelperTable where theFatherOrderId = ? and memberId = ?",
    "delete from GainOrderDBHelperTable where theFatherOrderId not in (%@) and memberId = ?",
    "delete from GainOrderDBHelperTable where memberId = ?",
    true,
};
} // namespace

GainOrderDBHelper::GainOrderDBHelper()
    : OrderNotificationTable(statements())
{
}

const NotificationTableStatements &GainOrderDBHelper::statements()
{
    return kGainOrderDBHelperStatements;
}

GainOrderDBHelper *GainOrderDBHelper::shareInstance()
{
    // A function-local static, built on the first call and kept for the rest of the run.
    static GainOrderDBHelper instance;
    return &instance;
}

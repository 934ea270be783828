/*
 * Defines the home-notification table's SQL, serves one shared table object built from it, and
 * adds a delete by push type for one member.
 */
#include "HomeMessageDBHelper.h"

namespace {
// Rows are deleted only by push type and member, so the two other delete statements are null.
const NotificationTableStatements kHomeMessageDBHelperStatements{
    "create table if not exists HomeRemotePushMessage (userid integer primary key autoincrement, memberId text "
    "DEFAULT NULL,theMessageType integer DEFAULT 0, theOrderId text DEFAULT NULL)",
    "select * from HomeRemotePushMessage where memberId = ?",
    "insert into HomeRemotePushMessage (memberId, theMessageType, theOrderId) values (?,?,?)",
    "delete from HomeRemotePushMessage where theMessageType = ? and memberId = ?",
    nullptr,
    nullptr,
    false,
};
} // namespace

HomeMessageDBHelper::HomeMessageDBHelper()
    : NotificationTable(statements())
{
}

const NotificationTableStatements &HomeMessageDBHelper::statements()
{
    return kHomeMessageDBHelperStatements;
}

HomeMessageDBHelper *HomeMessageDBHelper::shareInstance()
{
    static HomeMessageDBHelper instance;
    return &instance;
}

void HomeMessageDBHelper::deleteMessageWithAssociatedType(int type, const QString &memberId) const
{
    // Without a member id nothing is deleted.
    if (memberId.isEmpty())
        return;
    deleteRowsWithType(type, memberId);
}

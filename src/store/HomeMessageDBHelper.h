#pragma once

#include "NotificationTable.h"

// The table of home-tab notifications (honour roll, news, lucky draw, free market, service).
class HomeMessageDBHelper final : public NotificationTable
{
public:
    static HomeMessageDBHelper *shareInstance();
    // The table's statements, as SQLite receives them.
    static const NotificationTableStatements &statements();

    // Deletes the member's rows of that push type; nothing without a member id.
    void deleteMessageWithAssociatedType(int type, const QString &memberId) const;

private:
    HomeMessageDBHelper();
};

#pragma once

#include "AccountRequestInQueueCell.h"

// A queued share application in the payout list.
class AccountPayInQueueCell final : public AccountRequestInQueueCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountPayInQueueCell)
public:
    explicit AccountPayInQueueCell(const QString &reuseIdentifier = QStringLiteral("AccountPayInQueueCell"))
        : AccountRequestInQueueCell(AccountRequestSide::payout(), reuseIdentifier)
    {
    }
};

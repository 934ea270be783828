/*
 * Binds the shared queued-request cell to the harvest side, under the reuse name
 * AccountGainChildVC registers it with.
 */
#pragma once

#include "AccountRequestInQueueCell.h"

// A queued harvest application in the harvest list.
class AccountGainInQueueCell final : public AccountRequestInQueueCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountGainInQueueCell)
public:
    explicit AccountGainInQueueCell(const QString &reuseIdentifier = QStringLiteral("AccountGainInQueueCell"))
        : AccountRequestInQueueCell(AccountRequestSide::harvest(), reuseIdentifier)
    {
    }
};

/*
 * Binds the shared completed-request cell to the payout side, under the reuse name
 * AccountPayChildVC registers it with.
 */
#pragma once

#include "AccountRequestCompleteCell.h"

// A completed share application in the payout list.
class AccountPayCompleteCell final : public AccountRequestCompleteCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountPayCompleteCell)
public:
    explicit AccountPayCompleteCell(const QString &reuseIdentifier = QStringLiteral("AccountPayCompleteCell"))
        : AccountRequestCompleteCell(AccountRequestSide::payout(), reuseIdentifier)
    {
    }
};

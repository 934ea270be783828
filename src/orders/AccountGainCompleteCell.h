/*
 * Binds the shared completed-request cell to the harvest side, under the reuse name
 * AccountGainChildVC registers it with.
 */
#pragma once

#include "AccountRequestCompleteCell.h"

// A completed harvest application in the harvest list.
class AccountGainCompleteCell final : public AccountRequestCompleteCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountGainCompleteCell)
public:
    explicit AccountGainCompleteCell(const QString &reuseIdentifier = QStringLiteral("AccountGainCompleteCell"))
        : AccountRequestCompleteCell(AccountRequestSide::harvest(), reuseIdentifier)
    {
    }
};

#pragma once

#include "AccountRequestProcessCell.h"

// A share application in progress in the payout list.
class AccountPayProcessCell final : public AccountRequestProcessCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountPayProcessCell)
public:
    explicit AccountPayProcessCell(const QString &reuseIdentifier = QStringLiteral("AccountPayProcessCell"))
        : AccountRequestProcessCell(AccountRequestSide::payout(), reuseIdentifier)
    {
    }
};

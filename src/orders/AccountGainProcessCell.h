#pragma once

#include "AccountRequestProcessCell.h"

// A harvest application in progress in the harvest list.
class AccountGainProcessCell final : public AccountRequestProcessCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountGainProcessCell)
public:
    explicit AccountGainProcessCell(const QString &reuseIdentifier = QStringLiteral("AccountGainProcessCell"))
        : AccountRequestProcessCell(AccountRequestSide::harvest(), reuseIdentifier)
    {
    }
};

#pragma once

#include "network/Marlo.h"

#include <QStringList>

// The reply of "tuLoginCodeList.tuhtml": free login codes proposed for a new member.
// Numbers in the list come as their text; other elements are dropped.
class LoginCodeListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QStringList loginCodeList;

    MARLO_MODEL(LoginCodeListModel, Marlo, result, info, loginCodeList)
};

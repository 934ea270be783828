#pragma once

#include "network/Marlo.h"

// The reply model most replies derive from: "result" is "success" when the call succeeded,
// "info" the server's message for the member.
class BaseModel : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(BaseModel, Marlo, result, info)
};

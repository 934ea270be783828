#pragma once

#include "network/KXParameters.h"

// The provider of the parameters the sender adds over every form request's own
// ("skey", "phoneType", "token", "memberId": the session).
class KXBuiltinParametersProtocol
{
public:
    virtual ~KXBuiltinParametersProtocol() = default;
    virtual KXParameters buildtinParameters() = 0;
};

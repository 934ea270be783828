/*
 * Describes the security-question list request to KXRequest: a fixed endpoint path and, from the
 * .cpp, its parameters. It keeps no state of its own.
 */
#pragma once

#include "network/KXRequest.h"

// The security questions to choose from. ("tSecurityQuestionList.thtml")
class SecurityQuestionListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecurityQuestionListAPI)
public:
    SecurityQuestionListAPI() = default;

    QString requestUrl() const override { return QStringLiteral("tSecurityQuestionList.thtml"); }
    KXParameters requestParameters() const override;
};

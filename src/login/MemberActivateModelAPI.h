#pragma once

#include "BankInformationForm.h"

#include "network/KXRequest.h"

// The activation ("tuMemberActivate.tuhtml"): the whole activation form, each field
// under its key and as it stands (the safe password already hashed); a field never
// written is left out.
class MemberActivateModelAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberActivateModelAPI)
public:
    explicit MemberActivateModelAPI(BankInformationFormPtr bankInfoForm);

    QString requestUrl() const override { return QStringLiteral("tuMemberActivate.tuhtml"); }
    KXParameters requestParameters() const override;

    BankInformationFormPtr bankInfoForm() const { return m_bankInfoForm; }

private:
    const BankInformationFormPtr m_bankInfoForm;
};

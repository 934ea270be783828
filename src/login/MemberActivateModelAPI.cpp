/*
 * Turns the shared activation form into the parameters of the activation request: the interface
 * version first, then each form field under the server's key. The form is held by shared pointer
 * and read only when requestParameters runs, so values written into it after construction are
 * still sent.
 */
#include "MemberActivateModelAPI.h"

MemberActivateModelAPI::MemberActivateModelAPI(BankInformationFormPtr bankInfoForm)
    : m_bankInfoForm(std::move(bankInfoForm))
{
}

KXParameters MemberActivateModelAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160219"), QStringLiteral("interfaceVersion"));
    // With no form, only the interface version is sent.
    if (!m_bankInfoForm)
        return parameters;
    const BankInformationForm &form = *m_bankInfoForm;
    // The keys differ from the field names.
    const std::pair<const QString *, const char *> fields[] = {
        {&form.bankType, "bankName"},
        {&form.bankAddress, "address"},
        {&form.bankName, "bankBranchName"},
        {&form.bankNumber, "cardNumber"},
        {&form.phoneNumber, "bankPhone"},
        {&form.userName, "theName"},
        {&form.realName, "realName"},
        {&form.email, "email"},
        {&form.identifyNumber, "idNumber"},
        {&form.aliPayImagePath, "alipayImagePath"},
        {&form.aliPayNumber, "alipay"},
        {&form.questionOneId, "questionOneIndex"},
        {&form.answerOne, "answerOne"},
        {&form.questionTwoId, "questionTwoIndex"},
        {&form.answerTwo, "answerTwo"},
        {&form.questionThreeId, "questionThreeIndex"},
        {&form.answerThree, "answerThree"},
        {&form.safePassword, "payPassword"},
    };
    // Each row pairs a pointer to a form field with its key, so one loop fills them all and a new
    // field needs only a new row. For example, bankType goes out as bankName and bankName as
    // bankBranchName.
    for (const auto &[value, key] : fields)
        parameters.setObjectOrNull(*value, QLatin1String(key));
    return parameters;
}

/*
 * Keeps a copy of an appeal form and the appealing side, and turns them into the request
 * parameters: a fixed interface version, the six form fields as p1 to p6 in form order, and the
 * side as p7.
 */
#include "OrderComplainAddAPI.h"

OrderComplainAddAPI::OrderComplainAddAPI(const OrderComplainAddForm &complainForm, const QString &reportMemeber)
    : m_complainForm(complainForm)
    , m_reportMemberType(reportMemeber)
{
}

KXParameters OrderComplainAddAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160407"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_complainForm.orderId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_complainForm.memberId, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_complainForm.complainReason, QStringLiteral("p3"));
    parameters.setObjectOrNull(m_complainForm.complainExplain, QStringLiteral("p4"));
    parameters.setObjectOrNull(m_complainForm.imagesPath, QStringLiteral("p5"));
    parameters.setObjectOrNull(m_complainForm.safePassword, QStringLiteral("p6"));
    // p7 is not part of the form; it is the side passed to the constructor and is sent unchanged.
    parameters.setObjectOrNull(m_reportMemberType, QStringLiteral("p7"));
    return parameters;
}

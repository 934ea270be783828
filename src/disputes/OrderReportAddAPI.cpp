/*
 * Turns the report form into fields p1 to p7 beside a fixed interface version. The form is copied
 * into the request when it is built, so later edits to the caller's form do not reach a request
 * already made.
 */
#include "OrderReportAddAPI.h"

OrderReportAddAPI::OrderReportAddAPI(const OrderReportAddForm &reportForm)
    : m_reportForm(reportForm)
{
}

KXParameters OrderReportAddAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160203"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_reportForm.orderId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_reportForm.reportType, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_reportForm.memberId, QStringLiteral("p3"));
    parameters.setObjectOrNull(m_reportForm.reportReason, QStringLiteral("p4"));
    parameters.setObjectOrNull(m_reportForm.reportExplain, QStringLiteral("p5"));
    // p6 carries all evidence addresses as one string, and p7 carries the password's digest rather
    // than the password.
    parameters.setObjectOrNull(m_reportForm.imagesPath, QStringLiteral("p6"));
    parameters.setObjectOrNull(m_reportForm.safePassword, QStringLiteral("p7"));
    return parameters;
}

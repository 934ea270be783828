/*
 * Sends the page number as p1 and the fixed page size of 20 as p2, both as decimal text, with an
 * interface version.
 */
#include "HonorRollListApi.h"

HonorRollListApi::HonorRollListApi(int page)
    : m_page(page)
{
}

KXParameters HonorRollListApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160303"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QString::number(m_page), QStringLiteral("p1"));
    parameters.setObjectOrNull(QString::number(m_pageSize), QStringLiteral("p2"));
    return parameters;
}

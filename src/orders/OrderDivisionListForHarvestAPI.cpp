/*
 * Sends the harvest application id stored at construction, unchanged, as p1 beside the interface
 * version.
 */
#include "OrderDivisionListForHarvestAPI.h"

OrderDivisionListForHarvestAPI::OrderDivisionListForHarvestAPI(const QString &harvestId)
    : m_harvestId(harvestId)
{
}

KXParameters OrderDivisionListForHarvestAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160330"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_harvestId, QStringLiteral("p1"));
    return parameters;
}

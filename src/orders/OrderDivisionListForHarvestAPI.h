#pragma once

#include "network/KXRequest.h"

// The orders of one of the member's harvest applications, with the application refreshed.
class OrderDivisionListForHarvestAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionListForHarvestAPI)
public:
    explicit OrderDivisionListForHarvestAPI(const QString &harvestId);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionListForHarvest.tuhtml"); }
    KXParameters requestParameters() const override;

    QString harvestId() const { return m_harvestId; }

private:
    const QString m_harvestId;
};

#pragma once

#include "network/KXRequest.h"

// One page of the member's finished share orders ("tuOrderDivisionPayoutRecord.tuhtml"): the page as "p1" and its size as "p2".
class OrderDivisionPayoutRecordAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionPayoutRecordAPI)
public:
    OrderDivisionPayoutRecordAPI(int pageNumber, int countPerPage);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionPayoutRecord.tuhtml"); }
    KXParameters requestParameters() const override;

    int pageNumber() const { return m_pageNumber; }
    int countPerPage() const { return m_countPerPage; }

private:
    const int m_pageNumber;
    const int m_countPerPage;
};

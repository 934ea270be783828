/*
 * Declares a request for one page of free-market orders. The endpoint path is fixed, and the page
 * number and count per page are set once by the constructor and only read after that.
 */
#pragma once

#include "network/KXRequest.h"

// One page of the free market's orders.
class OrderDivisionInFreeMarketListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionInFreeMarketListAPI)
public:
    OrderDivisionInFreeMarketListAPI(qint64 pageNumber, qint64 countPerPage);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionInFreeMarketList.tuhtml"); }
    KXParameters requestParameters() const override;

    qint64 pageNumber() const { return m_pageNumber; }
    qint64 countPerPage() const { return m_countPerPage; }

private:
    // Const: a request always describes the page it was built for, so asking for another page
    // needs a new request object.
    const qint64 m_pageNumber = 0;
    const qint64 m_countPerPage = 0;
};

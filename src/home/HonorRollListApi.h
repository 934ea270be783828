#pragma once

#include "network/KXRequest.h"

// One page of the honour roll ("tuHonorRollList.tuhtml"), 20 rows a page.
class HonorRollListApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HonorRollListApi)
public:
    static constexpr int kPageSize = 20;

    explicit HonorRollListApi(int page);
    QString requestUrl() const override { return QStringLiteral("tuHonorRollList.tuhtml"); }
    KXParameters requestParameters() const override;

    int page() const { return m_page; }

private:
    int m_page;
    int m_pageSize = kPageSize;
};

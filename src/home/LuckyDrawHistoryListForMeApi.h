#pragma once

#include "network/KXRequest.h"

// One page of the member's past lucky draws ("tuLuckyDrawHistoryListForMe.tuhtml"), 20 rows a page.
class LuckyDrawHistoryListForMeApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LuckyDrawHistoryListForMeApi)
public:
    static constexpr int kPageSize = 20;

    explicit LuckyDrawHistoryListForMeApi(int page);
    QString requestUrl() const override { return QStringLiteral("tuLuckyDrawHistoryListForMe.tuhtml"); }
    KXParameters requestParameters() const override;

    int page() const { return m_page; }

private:
    int m_page;
    int m_pageSize = kPageSize;
};

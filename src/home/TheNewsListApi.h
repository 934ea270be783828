#pragma once

#include "network/KXRequest.h"

// One page of the platform's news ("tTheNewsList.thtml"), 20 rows a page.
class TheNewsListApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TheNewsListApi)
public:
    static constexpr int kPageSize = 20;

    explicit TheNewsListApi(int page);
    QString requestUrl() const override { return QStringLiteral("tTheNewsList.thtml"); }
    KXParameters requestParameters() const override;

    int page() const { return m_page; }

private:
    int m_page;
    int m_pageSize = kPageSize;
};

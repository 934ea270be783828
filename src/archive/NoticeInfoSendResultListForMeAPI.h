#pragma once

#include "network/KXRequest.h"

// One page of the member's notices ("tuNoticeInfoSendResultListForMe.tuhtml"): the page
// as "p5" and its size as "p6"; the notice type is kept but the server takes none.
class NoticeInfoSendResultListForMeAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeInfoSendResultListForMeAPI)
public:
    NoticeInfoSendResultListForMeAPI(int noticeType, int pageNumber, int countPerPage);

    QString requestUrl() const override { return QStringLiteral("tuNoticeInfoSendResultListForMe.tuhtml"); }
    KXParameters requestParameters() const override;

    int noticeType() const { return m_noticeType; }
    int pageNumber() const { return m_pageNumber; }
    int countPerPage() const { return m_countPerPage; }

private:
    const int m_noticeType;
    const int m_pageNumber;
    const int m_countPerPage;
};

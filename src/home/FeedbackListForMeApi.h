/*
 * Page request with its page number and size fixed at construction; each page needs a new request
 * object.
 */
#pragma once

#include "network/KXRequest.h"

// One page of the member's feedback ("tuFeedbackListForMe.tuhtml").
class FeedbackListForMeApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeedbackListForMeApi)
public:
    FeedbackListForMeApi(int pageNumber, int countPerPage);

    QString requestUrl() const override { return QStringLiteral("tuFeedbackListForMe.tuhtml"); }
    KXParameters requestParameters() const override;

private:
    const int m_pageNumber;
    const int m_countPerPage;
};

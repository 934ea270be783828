#pragma once

#include "network/KXRequest.h"

// The feedback topics ("tFeedbackTypeList.thtml"). No screen sends it: the form takes its
// topics from the constant lists fetched at launch.
class FeedbackTypeListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeedbackTypeListAPI)
public:
    explicit FeedbackTypeListAPI(int page = 0);

    QString requestUrl() const override { return QStringLiteral("tFeedbackTypeList.thtml"); }
    KXParameters requestParameters() const override;
};

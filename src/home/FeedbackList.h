#pragma once

#include "network/ImageList.h"
#include "network/Marlo.h"

#include <QList>

// One piece of feedback of the member, with the service's reply once there is one.
class FeedbackList final : public Marlo
{
public:
    QString tableId;
    double feedDatetime = 0;  // milliseconds since 1970
    QString theContent;
    QString theType;          // the topic
    QString adminName;
    QString replyContent;     // empty while unanswered
    double replyDatetime = 0; // milliseconds since 1970
    int theState = 0;
    QList<ImageList> imageList;

    MARLO_MODEL(FeedbackList, Marlo, tableId, feedDatetime, theContent, theType, adminName, replyContent,
                replyDatetime, theState, imageList)
};

/*
 * Result, info and the list of topic strings from the topic reply.
 */
#pragma once

#include "network/Marlo.h"

#include <QStringList>

// Reply of FeedbackTypeListAPI.
class FeedbackTypeListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QStringList feedbackTypeList;

    MARLO_MODEL(FeedbackTypeListModel, Marlo, result, info, feedbackTypeList)
};

#pragma once

#include "network/Marlo.h"

// One notice the platform sent to the member.
class NoticeInfoSendResultList final : public Marlo
{
public:
    QString tableId;
    QString title;
    QString content;
    int theAssociatedType = 0;
    QString theAssociatedId;
    QString memberId;
    QString readDatetime;
    QString sendDatetime; // milliseconds since 1970, as decimal text
    int theState = 0;

    MARLO_MODEL(NoticeInfoSendResultList, Marlo, tableId, title, content, theAssociatedType, theAssociatedId,
                memberId, readDatetime, sendDatetime, theState)
};

// One page of the member's notices ("tuNoticeInfoSendResultListForMe.tuhtml").
class NoticeInfoSendResultListForMeModel final : public Marlo
{
public:
    QString result;
    QString info;
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<NoticeInfoSendResultList> noticeInfoSendResultList;

    MARLO_MODEL(NoticeInfoSendResultListForMeModel, Marlo, result, info, pageNumber, countPerPage, totalPage,
                noticeInfoSendResultList)
};

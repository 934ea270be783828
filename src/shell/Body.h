#pragma once

#include "network/Marlo.h"

// The details of a push payload: who sent it, which request it belongs to, which side
// of the order it concerns and whether the archive tab has news.
class Body final : public Marlo
{
public:
    QString sourceMemberId;
    int ticketCount = 0;
    int orderType = 0;           // nonzero: payout (pay) side, 0: harvest (gain) side; read by
                                 // RemoteNotificationModel::readPayload, never leniently
    QString orderTableId;        // the request (father order) the event belongs to
    bool isInArchivesManage = false;

    MARLO_MODEL(Body, Marlo, sourceMemberId, ticketCount, orderTableId, isInArchivesManage)
};

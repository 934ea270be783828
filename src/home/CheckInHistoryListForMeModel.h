#pragma once

#include "network/Marlo.h"

#include <QStringList>

// Reply of CheckInHistoryListForMeAPI: the month's check-ins and the reward state.
class CheckInHistoryListForMeModel final : public Marlo
{
public:
    QString result;
    QString info;
    QStringList checkInHistoryList; // day numbers, sent as numbers or numeric texts
    int theCheckInTimesForMonth = 0; // check-ins needed for the reward
    int theTicketCount = 0;          // tickets the reward gives
    int isCanGet = 0;                // 0 not reachable, 1 ready, 2 taken
    bool isCheckedToday = false;
    int theYear = 0;
    int theMonth = 0;
    int theDay = 0;

    MARLO_MODEL(CheckInHistoryListForMeModel, Marlo, result, info, checkInHistoryList, theCheckInTimesForMonth, theTicketCount, isCanGet,
                isCheckedToday, theYear, theMonth, theDay)
};

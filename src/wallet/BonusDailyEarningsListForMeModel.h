#pragma once

#include "BonusDailyEarningList.h"

#include "network/BaseModel.h"
#include "network/ReplyRecords.h"

#include <optional>

// The reply of "tuBonusDailyEarningsListForMe.tuhtml": the days in the order the chart
// draws them, left to right.
class BonusDailyEarningsListForMeModel final : public BaseModel
{
public:
    QList<BonusDailyEarningList> bonusDailyEarningList;

    MARLO_MODEL(BonusDailyEarningsListForMeModel, BaseModel, bonusDailyEarningList)

    // The model of a reply or of its stored copy, the days read by the one reader of record
    // lists: nothing when it makes no model or its list holds anything but days.
    static std::optional<BonusDailyEarningsListForMeModel> fromObject(const QJsonObject &object)
    {
        BonusDailyEarningsListForMeModel model(object);
        const std::optional<QList<BonusDailyEarningList>> days =
            ReplyRecords::recordsOfKey<BonusDailyEarningList>(object, QLatin1StringView("bonusDailyEarningList"));
        if (!model.isValid() || !days)
            return std::nullopt;
        model.bonusDailyEarningList = *days;
        return model;
    }
};

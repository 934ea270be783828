#pragma once

#include "BonusDailyEarningsListForMeModel.h"

#include <QString>

#include <optional>

// The daily-bonus cache in the user defaults: the last good reply of each member, stored
// under the member id, and one device-wide stamp of the last good fetch, which limits
// fetching to once every two hours.
//
// A member id that is empty, or that holds anything but letters, digits, "_" and "-",
// disables the cache: the id is used as the key itself, and other characters could name
// another entry or a group of entries.
class FinanceHelper final
{
public:
    FinanceHelper() = delete;

    static constexpr const char *kCurrentLocalTimeKey = "FinancialCurrentLocalTime";
    static constexpr double kRefreshInterval = 7200;

    // Stores the model's JSON text under the member id; an invalid model, or one whose
    // text is empty, is not stored.
    static void saveBonusDailyEarningsListForMeModel(const BonusDailyEarningsListForMeModel &model,
                                                     const QString &memberId);
    // The stored model, or nothing (no entry, or a text that does not make a model; its days
    // are read as a reply's, so a list with anything but days in it makes none).
    static std::optional<BonusDailyEarningsListForMeModel>
    loadBonusDailyEarningsListForMeModelWithMemberId(const QString &memberId);

    // Stamps now (seconds since 1970, "%f").
    static void saveCurrentLocalTime();
    // True when more than two hours have passed since the stamp; a missing or unreadable
    // stamp reads as 0.
    static bool isNeedRefresh();
    static void clearFinanceSavedTime();

    static bool isUsableMemberId(const QString &memberId);
};

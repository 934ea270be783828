#pragma once

#include "session/BankCard.h"
#include "session/SaveQuestion.h"

#include "network/Marlo.h"

#include "network/MarloValueTransformer.h"

#include <algorithm>
#include <limits>
#include <optional>

// The member record as the service sends it; kept in memory only (MemberManager::member()).
class Member final : public Marlo
{
public:
    QString memberId;
    QString loginCode;
    QString theName;           // nickname
    QString realName;
    int theLevel = 0;
    QString personalSignature;
    QString headImagePath;     // relative to the server
    int lastOrderStar = 0;
    QString idNumber;
    QString alipay;            // payment-service account
    QString alipayImagePath;
    int theState = 0;          // 1: activated
    std::optional<BankCard> bankCard;
    QString referrer;
    QString phoneNumber;
    QString email;
    std::optional<SaveQuestion> saveQuestion;
    double pWallet = 0;
    double gWallet = 0;
    double mWallet = 0;
    int tTicket = 0;           // share tickets
    double monthTotalHarvest = 0;
    double monthTotalPayout = 0;

    // A ticket count as a reply holds it: a number or numeric text, held to int's range;
    // nothing for null, a missing key or any other value, so the stored count stays.
    static std::optional<int> ticketCount(const QJsonValue &value)
    {
        const std::optional<qint64> count = MarloValueTransformer::integerFromValue(value);
        if (!count)
            return std::nullopt;
        return int(std::clamp<qint64>(*count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    MARLO_MODEL(Member, Marlo, memberId, loginCode, theName, realName, theLevel, personalSignature,
                headImagePath, lastOrderStar, idNumber, alipay, alipayImagePath, theState, bankCard, referrer,
                phoneNumber, email, saveQuestion, pWallet, gWallet, mWallet, tTicket, monthTotalHarvest,
                monthTotalPayout)
};

// Whether a reply's member record names a member at all: a "success" that logs a member in
// (the login, the activation) without one is a malformed reply.
inline bool namesAMember(const std::optional<Member> &record)
{
    return record && !record->memberId.trimmed().isEmpty();
}

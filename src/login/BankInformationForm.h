#pragma once

#include "AreaList.h"
#include "CityList.h"
#include "ProvinceList.h"

#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

// The activation form the wizard fills step by step and the activation request reads
// whole. One record is shared (std::shared_ptr) from screen to screen, never copied; the
// region pickers also use a fresh one to carry a finished address choice. Every text
// starts null (never written), so a field no screen sets is left out of the request.
class BankInformationForm final
{
public:
    std::optional<ProvinceList> province;
    std::optional<CityList> city;
    std::optional<AreaList> area;
    QString bankType;        // the bank's name
    QString bankAddress;     // province, city and area names joined
    QString bankName;        // the branch name
    QString bankNumber;      // card digits
    QString phoneNumber;     // the bank's reserved phone, digits
    QString userName;        // the nickname
    QString realName;
    QString email;
    QString identifyNumber;  // last six characters of the ID number
    QString aliPayImagePath; // no screen sets it
    QString aliPayNumber;
    QString questionOneId;
    QString questionOne;
    QString answerOne;
    QString questionTwoId;
    QString questionTwo;
    QString answerTwo;
    QString questionThreeId;
    QString questionThree;
    QString answerThree;
    QString safePassword; // md5Encrypt of the typed safe password
};

using BankInformationFormPtr = std::shared_ptr<BankInformationForm>;
Q_DECLARE_METATYPE(BankInformationFormPtr)

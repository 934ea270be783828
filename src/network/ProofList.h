#pragma once

#include "network/ImageList.h"
#include "network/Marlo.h"

// One group of proof photos that one member attached to an order.
class ProofList final : public Marlo
{
public:
    QString headImagePath; // the uploader's head image, relative to the image server
    QString realNme;       // the uploader's legal name (the service spells the key so)
    QString loginCode;
    QString phoneNumber;
    int theType = 0;       // 1 payer's confirmation, 2 payer's report, 3 harvester's report,
                           // 4 payer's appeal, 5 harvester's appeal
    QList<ImageList> imageList;

    // The group header's label for theType; a null text for any other value.
    QString typeLabel() const;

    MARLO_MODEL(ProofList, Marlo, headImagePath, realNme, loginCode, phoneNumber, theType, imageList)
};

#pragma once

#include "network/Marlo.h"

// One stored image: a proof photo of an order, or a picture of a customer-service record.
class ImageList final : public Marlo
{
public:
    QString tableId;
    QString imagePath; // the image's full address

    MARLO_MODEL(ImageList, Marlo, tableId, imagePath)
};

#pragma once

#include "network/BaseModel.h"

// Reply of QiNiuTokenGetApi.
class QiNiuTokenGetModel final : public BaseModel
{
public:
    QString upLoadToken; // the storage service's upload token
    QString expires;     // not used

    MARLO_MODEL(QiNiuTokenGetModel, BaseModel, upLoadToken, expires)
};

/*
 * Holds the tip text parsed from the ParamterGetApi reply.
 */
#pragma once

#include "network/BaseModel.h"

// Reply of ParamterGetApi.
class ParamterGetModel final : public BaseModel
{
public:
    QString tip;

    MARLO_MODEL(ParamterGetModel, BaseModel, tip)
};

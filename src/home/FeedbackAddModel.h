/*
 * Result and info strings of the add-feedback reply.
 */
#pragma once

#include "network/Marlo.h"

// Reply of FeedbackAddAPI.
class FeedbackAddModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(FeedbackAddModel, Marlo, result, info)
};

#pragma once

#include "Recommender.h"

#include "network/BaseModel.h"

#include <optional>

// The reply of a recommender look-up ("tuMemberRecommenderGet.tuhtml").
class MemberRecommenderGetModel final : public BaseModel
{
public:
    std::optional<Recommender> recommender; // absent when the reply has none

    MARLO_MODEL(MemberRecommenderGetModel, BaseModel, recommender)
};

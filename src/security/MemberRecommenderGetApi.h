#pragma once

#include "network/KXRequest.h"

// Looks a member up by phone number, e-mail or login code ("tuMemberRecommenderGet.tuhtml").
class MemberRecommenderGetApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberRecommenderGetApi)
public:
    explicit MemberRecommenderGetApi(const QString &recommender);

    QString requestUrl() const override { return QStringLiteral("tuMemberRecommenderGet.tuhtml"); }
    KXParameters requestParameters() const override;

    QString theRecommender() const { return m_theRecommender; }

private:
    const QString m_theRecommender;
};

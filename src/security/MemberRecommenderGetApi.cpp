/*
 * Builds the recommender look-up request, sending the stored text unchanged as p1.
 */
#include "MemberRecommenderGetApi.h"

MemberRecommenderGetApi::MemberRecommenderGetApi(const QString &recommender)
    : m_theRecommender(recommender)
{
}

KXParameters MemberRecommenderGetApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160219"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_theRecommender, QStringLiteral("p1"));
    return parameters;
}

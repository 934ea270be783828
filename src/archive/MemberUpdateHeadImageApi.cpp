/*
 * Builds the head-image update request: the interface version plus the image path, passed
 * unchanged as parameter p1.
 */
#include "MemberUpdateHeadImageApi.h"

MemberUpdateHeadImageApi::MemberUpdateHeadImageApi(const QString &imagePath)
    : m_imagePath(imagePath)
{
}

KXParameters MemberUpdateHeadImageApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160119"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_imagePath, QStringLiteral("p1"));
    return parameters;
}

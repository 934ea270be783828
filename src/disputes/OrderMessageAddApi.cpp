/*
 * Builds the parameters of one chat message for an order. The constructor stores the table id,
 * receiver, text, photo address and reporting member type, and requestParameters maps them to
 * p1–p5. The photo address goes out only when the text is a null QString, so an empty but non-null
 * text sends neither.
 */
#include "OrderMessageAddApi.h"

OrderMessageAddApi::OrderMessageAddApi(const QString &orderTableId, const QString &receiverId, const QString &content,
                                       const QString &image, const QString &reportMemberType)
    : m_theTableId(orderTableId)
    , m_theReceiverId(receiverId)
    , m_theContent(content)
    , m_theImageUrl(image)
    , m_reportMemberType(reportMemberType)
{
}

KXParameters OrderMessageAddApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160407"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_theTableId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_theReceiverId, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_theContent, QStringLiteral("p3"));
    // A message is a text or a photo: the address goes only with no text.
    if (m_theContent.isNull())
        parameters.setObjectOrNull(m_theImageUrl, QStringLiteral("p4"));
    parameters.setObjectOrNull(m_reportMemberType, QStringLiteral("p5"));
    return parameters;
}

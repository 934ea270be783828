/*
 * Builds the add-feedback request from the topic, the text and an optional photo list fixed at
 * construction.
 */
#include "FeedbackAddAPI.h"

FeedbackAddAPI::FeedbackAddAPI(const QString &feedbackType, const QString &content,
                               const std::optional<QStringList> &imagePaths)
    : m_feedbackType(feedbackType)
    , m_content(content)
    , m_theImageArray(imagePaths)
{
}

KXParameters FeedbackAddAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160204"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_feedbackType, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_content, QStringLiteral("p2"));
    // No p3 is sent for either an absent list or an empty one.
    if (m_theImageArray && !m_theImageArray->isEmpty())
        parameters.setObjectOrNull(*m_theImageArray, QStringLiteral("p3"));
    return parameters;
}

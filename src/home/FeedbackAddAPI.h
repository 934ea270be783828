#pragma once

#include "network/KXRequest.h"

#include <QStringList>
#include <optional>

// One piece of feedback ("tuFeedbackAdd.tuhtml"): the topic, the text as typed and the
// addresses of the uploaded photos, one "p3" field each in photo order (none without).
class FeedbackAddAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeedbackAddAPI)
public:
    FeedbackAddAPI(const QString &feedbackType, const QString &content,
                   const std::optional<QStringList> &imagePaths);

    QString requestUrl() const override { return QStringLiteral("tuFeedbackAdd.tuhtml"); }
    KXParameters requestParameters() const override;

    QString feedbackType() const { return m_feedbackType; }
    QString content() const { return m_content; }
    std::optional<QStringList> theImageArray() const { return m_theImageArray; }

private:
    const QString m_feedbackType;
    const QString m_content;
    const std::optional<QStringList> m_theImageArray;
};

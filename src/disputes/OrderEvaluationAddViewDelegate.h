#pragma once

#include <QString>

// The evaluation form's publish action. Optional; implemented by a QObject, held weakly.
class OrderEvaluationAddViewDelegate
{
public:
    virtual ~OrderEvaluationAddViewDelegate() = default;
    virtual void sendEvaluationWithContent(const QString &content, const QString &orderId, const QString &memberId)
    {
        Q_UNUSED(content);
        Q_UNUSED(orderId);
        Q_UNUSED(memberId);
    }
};

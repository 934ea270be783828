#pragma once

// Told by the write screen when its evaluation has been stored, before it closes.
// Optional; implemented by a QObject, held weakly.
class OrderEvaluationAddVCDelegate
{
public:
    virtual ~OrderEvaluationAddVCDelegate() = default;
    virtual void completeEvaluation() {}
};

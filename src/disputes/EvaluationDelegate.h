#pragma once

// Told by the evaluation history after each successful load: the member has seen the
// evaluations, so the evaluation badge can go. Implemented by a QObject, held weakly.
class EvaluationDelegate
{
public:
    virtual ~EvaluationDelegate() = default;
    virtual void didFinishLoadEvaluationFromServer() = 0;
};

#pragma once

#include <QString>

class KXBaseRequest;

// Optional listener of a request, told after its blocks. Implement it on a QObject: the
// request holds its delegate weakly and skips a delegate that is gone.
class KXRequestDelegate
{
public:
    virtual ~KXRequestDelegate() = default;

    // error: the message given to the failure block, or a null QString on success.
    virtual void requestDidFinished(KXBaseRequest *request, const QString &error)
    {
        Q_UNUSED(request);
        Q_UNUSED(error);
    }
};

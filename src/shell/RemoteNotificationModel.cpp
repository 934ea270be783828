#include "RemoteNotificationModel.h"

const Body &RemoteNotificationModel::theBody() const
{
    static const Body empty;
    return body ? *body : empty;
}

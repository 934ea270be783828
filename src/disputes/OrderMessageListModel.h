#pragma once

#include "disputes/OrderMessageList.h"

#include "network/BaseModel.h"

// The reply of "tuOrderMessageList.tuhtml": one page of messages, oldest first.
class OrderMessageListModel final : public BaseModel
{
public:
    QList<OrderMessageList> orderMessageList;

    MARLO_MODEL(OrderMessageListModel, BaseModel, orderMessageList)
};

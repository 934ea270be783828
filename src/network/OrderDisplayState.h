#pragma once

#include <QString>
#include <QtGlobal>

// The display state of an order (1 to 9), shared by every order record: the server's
// kept states 1, 3, 4 and 5 as they are, any other state by the dispute code.
class OrderDisplayState final
{
public:
    OrderDisplayState() = delete;

    enum : quint64 {
        WaitingForConfirmation = 1, // "等待确定"
        WaitingForApproval = 2,     // "等待批准"
        Completed = 3,              // "订单完成"
        Cancelled = 4,              // "订单取消"
        CustomerService = 5,        // "客服处理中"
        ReportedByPayer = 6,        // "分享方举报"
        ReportedByHarvester = 7,    // "收获方举报"
        AppealedByPayer = 8,        // "分享方申诉"
        AppealedByHarvester = 9,    // "收获方申诉"
    };

    static quint64 stateFrom(int theState, int reportAndComplain);
    // The words the order screens print for a state; a null text outside 1 to 9.
    static QString text(quint64 state);
};

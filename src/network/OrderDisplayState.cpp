/*
 * Turns an order's server state and dispute code into one display state from 1 to 9, and a display
 * state into the words the screens print.
 */
#include "OrderDisplayState.h"

#include <array>

quint64 OrderDisplayState::stateFrom(int theState, int reportAndComplain)
{
    switch (theState) {
    case 1:
    case 3:
    case 4:
    case 5:
        return quint64(theState);
    default:
        break;
    }
    // Any other server state goes by the dispute code: theState 2 with code 1 gives 6, and an
    // unlisted code such as 3 gives 7.
    switch (reportAndComplain) {
    case 0:
        return WaitingForApproval;
    case 1:
        return ReportedByPayer;
    case 2:
        return AppealedByHarvester;
    case 4:
        return AppealedByPayer;
    default:
        return ReportedByHarvester;
    }
}

QString OrderDisplayState::text(quint64 state)
{
    static const std::array<const char16_t *, 9> texts = {
        u"等待确定", u"等待批准", u"订单完成", u"订单取消", u"客服处理中",
        u"分享方举报", u"收获方举报", u"分享方申诉", u"收获方申诉",
    };
    if (state < 1 || state > texts.size())
        return {};
    return QString::fromUtf16(texts[state - 1]);
}

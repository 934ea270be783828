/*
 * Builds the seven fixed rows and eight separator lines of an order header, then fills the rows
 * from one order. The row height is a seventh of the frame height and is fixed at construction.
 * resizeEvent places each row and line from that height. updateHeaderContentInfo only sets texts
 * and the state chip, and each of those re-lays its own row.
 */
#include "OrderDetailHeaderView.h"

#include "AccountStyle.h"
#include "OrderDetailColumnView.h"
#include "OrderTime.h"

#include "extensions/KXDate.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "network/OrderDisplayState.h"
#include "network/OrderDivision.h"



namespace {
const QColor kLine(217, 217, 217);
} // namespace

OrderDetailHeaderView::OrderDetailHeaderView(const QRect &frame, const QString &otherPartyTitle,
                                             const QColor &disputeColor, QWidget *parent)
    : QWidget(parent)
    , m_itemHeight(frame.height() / 7.0)
    , m_disputeColor(disputeColor)
{
    setGeometry(frame);
    const QStringList titles{QStringLiteral("状态"),     QStringLiteral("订单号"), QStringLiteral("申请日期"),
                             QStringLiteral("生成日期"), QStringLiteral("剩余时间"), QStringLiteral("数额"),
                             otherPartyTitle};
    const char *names[] = {"theStateView",        "theOrderNumberView", "theApplyTimeView", "theCreateTimeView",
                           "theResidualTimeView", "theMoneyView",       "otherPartyView"};
    for (int i = 0; i < titles.size(); ++i) {
        auto *row = new OrderDetailColumnView(titles.at(i), this);
        row->setObjectName(QLatin1String(names[i]));
        m_rows.append(row);
    }
    // The state row starts as a transparent chip, so its bold chip font is already in place before
    // any state arrives.
    m_rows.first()->setChipColor(Qt::transparent);
    for (int i = 0; i < 8; ++i) {
        auto *line = new QWidget(this);
        AccountStyle::setBackgroundColor(line, kLine);
        m_lines.append(line);
    }
}

void OrderDetailHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < m_rows.size(); ++i) {
        const int top = int(i * m_itemHeight);
        // Each row's top and bottom are truncated separately so the leftover pixels spread out. At
        // 211 high the height is 30.14, the tops are 0, 30, 60, 90, 120, 150 and 180, and the last
        // row is 31 high.
        m_rows.at(i)->setGeometry(0, top, width(), int((i + 1) * m_itemHeight) - top);
    }
    // Full-width lines at the top and the bottom, lines indented by 10 between the rows.
    for (int i = 0; i < m_lines.size(); ++i) {
        const int margin = (i == 0 || i == 7) ? 0 : 10;
        // The last line goes at height() - 1, because 7 × itemHeight truncates to height() itself,
        // which is just outside the widget.
        const int y = i == 7 ? height() - 1 : int(i * m_itemHeight);
        m_lines.at(i)->setGeometry(margin, y, width() - margin, 1);
        m_lines.at(i)->raise();
    }
}


QString OrderDetailHeaderView::dateText(const QString &milliseconds)
{
    // Integer division keeps a stamp ending in 999 in its own second.
    const qint64 seconds = kx_integerValue(milliseconds) / 1000;
    // Past year 9999 (either way) the date helper's millisecond arithmetic overflows.
    constexpr qint64 kLastSecond = 253402300799;
    if (seconds > kLastSecond || seconds < -kLastSecond)
        return QString(QLatin1String(""));
    return KXDate::formateDateWithType(KXDate::dateWithTimeIntervalSince1970(double(seconds)), 9);
}

QString OrderDetailHeaderView::residualText(const QString &milliseconds)
{
    return OrderTime::hoursAndMinutesLeftText(milliseconds);
}

void OrderDetailHeaderView::updateHeaderContentInfo(const OrderDivision *order)
{
    if (!order)
        return;
    const quint64 state = order->theOrderState();
    // States outside 1 to 9 leave the state row unchanged. States 1 to 4 take their colour from
    // the table, with 1 and 2 sharing one. States 5 to 9 use this screen's dispute colour.
    if (state >= 1 && state <= 9) {
        static const QColor colours[] = {QColor(236, 179, 55), QColor(236, 179, 55), QColor(127, 197, 124),
                                         QColor(164, 164, 164)};
        theStateView()->setValue(OrderDisplayState::text(state));
        theStateView()->setChipColor(state <= 4 ? colours[state - 1] : m_disputeColor);
    }
    theOrderNumberView()->setValue(order->flowNumber);
    theApplyTimeView()->setValue(dateText(order->datetime));
    theCreateTimeView()->setValue(dateText(order->createDatetime));
    theResidualTimeView()->setValue(residualText(order->timeoutDatetime));
    // The amount shows with no decimal places.
    theMoneyView()->setValue(kx_formatFixed(order->theCount, 0));
    otherPartyView()->setValue(QStringLiteral("%1(%2)").arg(KXString::isolated(order->realName), KXString::isolated(order->loginCode)));
}

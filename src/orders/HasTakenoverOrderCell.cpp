/*
 * Adds a taken-over order's right-hand controls to the shared takeover card: an arrow, a red
 * unread badge, a state label and a transparent button over all three. showExtraContent fills the
 * badge and the state for each order. layoutRightControls places the controls right to left from
 * the arrow, and rightControlsLeft tells the base card where they begin. Taps go to a delegate
 * held through InterfacePointer, and only when an order model is set.
 */
#include "HasTakenoverOrderCell.h"

#include "MarketCardView.h"
#include "MarketStyle.h"

#include "network/OrderDisplayState.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "store/BadgeLabel.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

HasTakenoverOrderCell::HasTakenoverOrderCell(const QString &reuseIdentifier)
    : TakeoverOrderCardCell(reuseIdentifier)
{
    m_arrow = new Label(backView());
    m_arrow->setScaledContents(true);
    m_arrow->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow.png"))));
    _theBadgeLabel = new BadgeLabel(backView());
    _theBadgeLabel->setObjectName(QStringLiteral("_theBadgeLabel"));
    _theBadgeLabel->setCornerRadius(7);
    QPalette colours = _theBadgeLabel->palette();
    colours.setColor(QPalette::Window, QColor(255, 59, 48));
    _theBadgeLabel->setPalette(colours);
    _stateLabel = MarketStyle::createLabel(QString(), 2, MarketStyle::kAccent, 13, backView());
    _stateLabel->setObjectName(QStringLiteral("_stateLabel"));
    m_detailButton = MarketStyle::createButton(QString(), Qt::transparent, 13, backView());
    m_detailButton->setObjectName(QStringLiteral("detailButton"));
    connect(m_detailButton, &QPushButton::clicked, this, &HasTakenoverOrderCell::checkcheckTakeoverDetailOnClick);
}

QString HasTakenoverOrderCell::stateText(quint64 payState)
{
    // A cancelled order (4) shows no text here, nor does a state outside 1 to 9.
    if (payState == OrderDisplayState::Cancelled)
        return QString(QLatin1String(""));
    const QString text = OrderDisplayState::text(payState);
    // A null text from the state table becomes an empty, non-null string, like the cancelled case.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

void HasTakenoverOrderCell::showExtraContent(const OrderDivisionList &order)
{
    // Stays 0 when the order has no id or no badge record, so a reused cell does not keep an
    // earlier order's count.
    int count = 0;
    if (!order.tableId.isEmpty()) {
        if (const auto model = TakeOverOrderMessageManager::shareInstance()->badgeValueModelFromTheTakeOverSet(order.tableId))
            count = model->theTotalBadgeValue();
    }
    _theBadgeLabel->updateTheBadgeValue(count);
    _stateLabel->setText(stateText(order.payState()));
}

void HasTakenoverOrderCell::dialTelephoneClick()
{
    if (HasTakenoverOrderCellDelegate *target = delegate(); target && orderModel())
        target->dialTelephone(orderModel()->phoneNumber);
}

void HasTakenoverOrderCell::checkcheckTakeoverDetailOnClick()
{
    if (HasTakenoverOrderCellDelegate *target = delegate(); target && orderModel())
        target->checkTakeoverDetailWithOrderModel(orderModel());
}

void HasTakenoverOrderCell::layoutRightControls(double separatorBottom)
{
    if (!m_detailButton)
        return;
    const double cardWidth = backView()->width();
    // Example with a 375-wide card: the arrow spans 361 to 369, with its centre 37.5 below the
    // separator. A badge 20 wide then spans 334 to 354, and an empty state label sits at 331 with
    // width 0. So the tap area runs from 326 to 374 and is 30 high.
    const QRectF arrow(cardWidth - 6 - 8, separatorBottom + 31, 8, 13);
    m_arrow->setGeometry(MarketStyle::pixelRect(arrow));
    const double centre = arrow.center().y();
    // Laid out first so that the width read below fits the badge's current value.
    _theBadgeLabel->layoutSubviews();
    const double badgeWidth = _theBadgeLabel->width();
    const QRectF badge(arrow.left() - 7 - badgeWidth, centre - 15 / 2.0, badgeWidth, 15);
    _theBadgeLabel->setGeometry(MarketStyle::pixelRect(badge));
    const double stateWidth = _stateLabel->text().isEmpty() ? 0 : MarketStyle::textWidth(_stateLabel);
    const QRectF state(badge.left() - 3 - stateWidth, centre - 15 / 2.0, stateWidth, 15);
    _stateLabel->setGeometry(MarketStyle::pixelRect(state));
    const double tapLeft = state.left() - 5;
    m_detailButton->setGeometry(MarketStyle::pixelRect(QRectF(tapLeft, centre - 15, arrow.right() + 5 - tapLeft, 30)));
    // Raised above the labels so it receives the taps on them.
    m_detailButton->raise();
}

double HasTakenoverOrderCell::rightControlsLeft() const
{
    // Before the button exists the controls are taken to start at the card's right edge.
    return m_detailButton ? m_detailButton->x() : backView()->width();
}

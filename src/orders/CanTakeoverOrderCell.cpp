/*
 * Adds a green takeover button to the shared takeover card and turns the dial and takeover taps
 * into delegate calls carrying the cell's order. The card base places the button through
 * layoutRightControls and reads its left edge through rightControlsLeft, which falls back to the
 * card width before the button exists.
 */
#include "CanTakeoverOrderCell.h"

#include "MarketCardView.h"
#include "MarketStyle.h"

#include <QPushButton>

CanTakeoverOrderCell::CanTakeoverOrderCell(const QString &reuseIdentifier)
    : TakeoverOrderCardCell(reuseIdentifier)
{
    m_takeoverButton = MarketStyle::createFilledButton(QStringLiteral("接管"), Qt::white, MarketStyle::kGreen, 4, 13, backView());
    m_takeoverButton->setObjectName(QStringLiteral("takeoverButton"));
    connect(m_takeoverButton, &QPushButton::clicked, this, &CanTakeoverOrderCell::takeoverDidOnlick);
}

void CanTakeoverOrderCell::changeLastCellHeight(bool last)
{
    setCardBottomMargin(last ? 0.5 : 10.5);
}

void CanTakeoverOrderCell::dialTelephoneClick()
{
    // Nothing happens unless both a delegate and an order model are set.
    if (CanTakeoverOrderCellDelegate *target = delegate(); target && orderModel())
        target->dialTelephone(orderModel()->phoneNumber);
}

void CanTakeoverOrderCell::takeoverDidOnlick()
{
    if (CanTakeoverOrderCellDelegate *target = delegate(); target && orderModel())
        target->takeoverOrderWithOrderModel(orderModel());
}

void CanTakeoverOrderCell::layoutRightControls(double separatorBottom)
{
    if (!m_takeoverButton)
        return;
    const double cardWidth = backView()->width();
    // The 67x29 button sits 8 from the card's right edge and 23 below the separator; on a 359-wide
    // card its x is 284.
    m_takeoverButton->setGeometry(MarketStyle::pixelRect(QRectF(cardWidth - 8 - 67, separatorBottom + 23, 67, 29)));
}

double CanTakeoverOrderCell::rightControlsLeft() const
{
    return m_takeoverButton ? m_takeoverButton->x() : backView()->width();
}

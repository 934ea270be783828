/*
 * Builds the rules strip: an icon, the caption and an arrow, with a text-less button laid over the
 * whole strip. The button's click goes to the delegate if one is set. Layout runs on each resize
 * and centres every item vertically in the current height.
 */
#include "FreeMarketHeaderView.h"

#include "MarketStyle.h"

#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

FreeMarketHeaderView::FreeMarketHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FreeMarketHeaderView"));
    MarketStyle::setBackgroundColor(this, MarketStyle::kStrip);
    initialViews();
}

void FreeMarketHeaderView::initialViews()
{
    m_ruleIcon = new Label(this);
    m_ruleIcon->setScaledContents(true);
    m_ruleIcon->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("home_freemarket_rule.png"))));
    m_textLabel = MarketStyle::createLabel(QStringLiteral("规则说明与操作手册"), 0, MarketStyle::kAccent, 16, this);
    m_arrow = new Label(this);
    m_arrow->setScaledContents(true);
    m_arrow->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("home_freemarket_arrow.png"))));
    // Last, so it lies over the rest.
    m_tapButton = MarketStyle::createButton(QString(), Qt::transparent, 13, this);
    m_tapButton->setObjectName(QStringLiteral("checkInstructionMannualButton"));
    connect(m_tapButton, &QPushButton::clicked, this, &FreeMarketHeaderView::checkInstructionMannualOnclick);
}

void FreeMarketHeaderView::checkInstructionMannualOnclick()
{
    // With no delegate set, the tap does nothing.
    if (FreeMarketHeaderViewDelegate *target = delegate())
        target->checkInstructionMannual();
}

void FreeMarketHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void FreeMarketHeaderView::layoutSubviews()
{
    const double middle = height() / 2.0;
    // In a 46-point strip the icon's top is 23 - 10.5 = 12.5.
    const QRectF icon(25, middle - 21 / 2.0, 18, 21);
    m_ruleIcon->setGeometry(MarketStyle::pixelRect(icon));
    m_textLabel->setGeometry(
        MarketStyle::pixelRect(QRectF(icon.right() + 12, middle - 8, MarketStyle::textWidth(m_textLabel), 16)));
    // The arrow stays 10 points from the right edge whatever the caption's width.
    m_arrow->setGeometry(MarketStyle::pixelRect(QRectF(width() - 10 - 8, middle - 13 / 2.0, 8, 13)));
    // The button covers the whole strip, so a tap anywhere reaches it.
    m_tapButton->setGeometry(rect());
}

/*
 * Builds the row with two operation buttons and a separator line along the bottom. A click on the
 * first button becomes operation 0 and a click on the second becomes 1, which are the codes the
 * delegate interface calls share and harvest. buttonTapped passes the code on to the delegate.
 */
#include "HomeOperationView.h"

#include "HomeOperationButton.h"
#include "HomeStyle.h"

namespace {
constexpr int kMargin = 10;
constexpr int kCornerRadius = 5;

} // namespace

HomeOperationView::HomeOperationView(QWidget *parent)
    : QWidget(parent)
{
    HomeStyle::setBackgroundColor(this, Qt::white);
    m_thePayButton = new HomeOperationButton(QStringLiteral("btn_payout"), QStringLiteral("我要分享"), this);
    m_thePayButton->setObjectName(QStringLiteral("thePayButton"));
    HomeStyle::setBackgroundColor(m_thePayButton, QColor(78, 198, 120));
    m_theGainButton = new HomeOperationButton(QStringLiteral("btn_getin"), QStringLiteral("我要收获"), this);
    m_theGainButton->setObjectName(QStringLiteral("theGainButton"));
    HomeStyle::setBackgroundColor(m_theGainButton, QColor(255, 180, 34));
    connect(m_thePayButton, &QAbstractButton::clicked, this, [this] { buttonTapped(0); });
    connect(m_theGainButton, &QAbstractButton::clicked, this, [this] { buttonTapped(1); });
    m_line = HomeStyle::colorView(this, HomeStyle::kSeparator);
}

void HomeOperationView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Three margins share the width: left, middle and right. At 375 wide each button is (375 - 30)
    // / 2 = 172 pixels, and both are two thirds of the height, centred vertically.
    const int buttonWidth = (width() - 3 * kMargin) / 2;
    const int buttonHeight = qRound(height() * 2.0 / 3.0);
    const int top = (height() - buttonHeight) / 2;
    m_thePayButton->setGeometry(kMargin, top, buttonWidth, buttonHeight);
    m_theGainButton->setGeometry(width() - kMargin - buttonWidth, top, buttonWidth, buttonHeight);
    // The rounded mask is computed from the button's current size, so it has to be rebuilt after
    // every resize.
    for (HomeOperationButton *button : {m_thePayButton, m_theGainButton})
        HomeStyle::clipToRoundedRect(button, kCornerRadius);
    m_line->setGeometry(0, height() - HomeStyle::kHairline, width(), HomeStyle::kHairline);
}

void HomeOperationView::buttonTapped(int operation)
{
    // When no delegate is set, the tap is dropped.
    if (HomeOperationDelegate *delegate = m_delegate.get())
        delegate->homeOperationButtonDidOnclick(operation);
}

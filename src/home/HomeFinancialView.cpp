/*
 * Composes the financial block: a 40-high tip view across the top, and two decorative
 * HomeFinancialButtons sharing the rest side by side, with a hairline between them and one along
 * the bottom. updateTipString only forwards to the tip view, which does the storing.
 */
#include "HomeFinancialView.h"

#include "HomeFinancialButton.h"
#include "HomeFinancialTipView.h"
#include "HomeStyle.h"

namespace {
constexpr int kTipHeight = 40;
} // namespace

HomeFinancialView::HomeFinancialView(QWidget *parent)
    : QWidget(parent)
{
    HomeStyle::setBackgroundColor(this, Qt::white);
    m_theTipView = new HomeFinancialTipView(this);
    m_theTipView->setObjectName(QStringLiteral("theTipView"));
    // Decorative: neither button has an action.
    m_theShopButton = new HomeFinancialButton(QStringLiteral("ico_shoppingmall"), QStringLiteral("共享商圈"),
                                              QColor(255, 77, 33), this);
    m_theShopButton->setObjectName(QStringLiteral("theShopButton"));
    m_theTransactionsButton = new HomeFinancialButton(QStringLiteral("ico_home_money"), QStringLiteral("共享资本"),
                                                      QColor(34, 174, 255), this);
    m_theTransactionsButton->setObjectName(QStringLiteral("theTransactionsButton"));
    m_bottomLine = HomeStyle::colorView(this, HomeStyle::kSeparator);
    m_middleLine = HomeStyle::colorView(this, HomeStyle::kSeparator);
}

void HomeFinancialView::updateTipString(const QString &tip)
{
    m_theTipView->updateTipString(tip);
}

void HomeFinancialView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_theTipView->setGeometry(0, 0, w, kTipHeight);
    const int half = w / 2;
    const int buttonsHeight = height() - kTipHeight;
    m_theShopButton->setGeometry(0, kTipHeight, half, buttonsHeight);
    // The right button takes w − half, so an odd width loses no column. For example, w = 375 gives
    // widths of 187 and 188.
    m_theTransactionsButton->setGeometry(half, kTipHeight, w - half, buttonsHeight);
    m_bottomLine->setGeometry(0, height() - HomeStyle::kHairline, w, HomeStyle::kHairline);
    m_middleLine->setGeometry(half, kTipHeight, HomeStyle::kHairline, buttonsHeight);
    // Raising keeps both hairlines above the buttons in stacking order, so the buttons never cover
    // the lines that border them.
    m_bottomLine->raise();
    m_middleLine->raise();
}

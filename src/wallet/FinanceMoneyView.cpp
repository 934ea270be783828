/*
 * Shows one amount as a whole number in a large centred title, over a smaller grey caption, and
 * places both on resize around the view's vertical middle.
 */
#include "FinanceMoneyView.h"

#include "FinanceStyle.h"

#include "extensions/KXNumber.h"
#include "extensions/KXString.h"

#include <QLabel>

FinanceMoneyView::FinanceMoneyView(QWidget *parent)
    : QWidget(parent)
{
    initializeViews();
}

void FinanceMoneyView::initializeViews()
{
    m_theTitleLabel = FinanceStyle::makeLabel(QStringLiteral("theTitleLabel"), this);
    m_theTitleLabel->setFont(KXString::systemFontOfSize(18));
    m_theTitleLabel->setAlignment(Qt::AlignCenter);

    m_theSubTitleLabel = FinanceStyle::makeLabel(QStringLiteral("theSubTitleLabel"), this);
    m_theSubTitleLabel->setFont(KXString::systemFontOfSize(14));
    m_theSubTitleLabel->setAlignment(Qt::AlignCenter);
    FinanceStyle::setTextColor(m_theSubTitleLabel, FinanceStyle::kCaptionGrey);
}

void FinanceMoneyView::updateMoney(double money)
{
    m_theTitleLabel->setText(kx_formatFixed(money, 0));
}

void FinanceMoneyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The title takes the 25 points above the middle and the caption the 25 below; a 60-point view
    // puts their tops at 5 and 30.
    const int middle = height() / 2;
    m_theTitleLabel->setGeometry(0, middle - 25, width(), 25);
    m_theSubTitleLabel->setGeometry(0, middle, width(), 25);
}

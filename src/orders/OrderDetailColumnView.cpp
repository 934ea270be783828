/*
 * Lays out one title and value pair: the title in a fixed 80-wide slot, and the value right after
 * it, both centred in a 16-high band. Every change of text, chip style or size re-runs layoutRow.
 */
#include "OrderDetailColumnView.h"

#include "AccountStyle.h"
#include "OrderDetailStyle.h"

#include <QLabel>

OrderDetailColumnView::OrderDetailColumnView(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    AccountStyle::setBackgroundColor(this, Qt::white);
    m_theTitleLabel = OrderDetailStyle::createLabel(this, title, 13);
    m_theTitleLabel->setObjectName(QStringLiteral("theTitleLabel"));
    m_theSubTitleLabel = OrderDetailStyle::createLabel(this, QString(), 13);
    m_theSubTitleLabel->setObjectName(QStringLiteral("theSubTitleLabel"));
    layoutRow();
}

void OrderDetailColumnView::setValue(const QString &text)
{
    m_theSubTitleLabel->setText(text);
    layoutRow();
}

void OrderDetailColumnView::setChipColor(const QColor &color)
{
    QFont font = KXString::systemFontOfSize(12);
    font.setBold(true);
    m_theSubTitleLabel->setFont(font);
    m_theSubTitleLabel->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; }").arg(color.name()));
    m_theSubTitleLabel->setProperty("chipColor", color);
    layoutRow();
}

void OrderDetailColumnView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void OrderDetailColumnView::layoutRow()
{
    const int top = (height() - 16) / 2;
    m_theTitleLabel->setGeometry(10, top, 80, 16);
    // An empty value gets zero width, so no chip shows. Otherwise the value is as wide as its
    // text, capped at what remains after x 90, and never negative.
    const int valueWidth = m_theSubTitleLabel->text().isEmpty() ? 0 : m_theSubTitleLabel->sizeHint().width();
    m_theSubTitleLabel->setGeometry(90, top, qMax(0, qMin(valueWidth, width() - 90)), 16);
}

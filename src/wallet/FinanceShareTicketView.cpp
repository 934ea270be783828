/*
 * A clickable ticket bar made of an icon, the ticket count in red and a right-aligned link text,
 * all placed on resize. It paints nothing itself, so the parent's background shows through.
 */
#include "FinanceShareTicketView.h"

#include "FinanceStyle.h"

#include "extensions/KXString.h"
#include "platform/Images.h"

#include <QLabel>
#include <QPixmap>

FinanceShareTicketView::FinanceShareTicketView(QWidget *parent)
    : QAbstractButton(parent)
{
    initialize();
}

void FinanceShareTicketView::initialize()
{
    setObjectName(QStringLiteral("theShareTitcketView"));
    setFocusPolicy(Qt::NoFocus);

    // The icon is scaled to 24 by 24, keeping its aspect ratio, to fit the fixed 24-point slot
    // that resizeEvent gives it.
    m_theImageView = FinanceStyle::makeLabel(QStringLiteral("theImageView"), this);
    m_theImageView->setPixmap(
        QPixmap::fromImage(Images::named(QStringLiteral("finance_record_ticket")))
            .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    m_theTicketLabel = FinanceStyle::makeLabel(QStringLiteral("theTicketLabel"), this);
    m_theTicketLabel->setFont(KXString::systemFontOfSize(15));
    FinanceStyle::setTextColor(m_theTicketLabel, FinanceStyle::kTicketRed);

    m_theRecordLabel = FinanceStyle::makeLabel(QStringLiteral("theRecordLabel"), this);
    m_theRecordLabel->setText(QStringLiteral("转让与记录 >"));
    m_theRecordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_theRecordLabel->setFont(KXString::systemFontOfSize(15));
    FinanceStyle::setTextColor(m_theRecordLabel, FinanceStyle::kRecordGrey);
}

void FinanceShareTicketView::updateTickets(int tickets)
{
    // The count follows the "x" directly, so 3 tickets end the text in "x3".
    m_theTicketLabel->setText(QStringLiteral("分享券x%1").arg(tickets));
}

// QAbstractButton needs a paintEvent; this one draws nothing, so only the child labels are
// visible.
void FinanceShareTicketView::paintEvent(QPaintEvent *)
{
    // Clear: the header's white shows through.
}

void FinanceShareTicketView::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_theImageView->setGeometry(13, (h - 24) / 2, 24, 24);
    m_theRecordLabel->setGeometry(w - 10 - 100, (h - 30) / 2, 100, 30);
    const int ticketLeft = 13 + 24 + 10;
    // The ticket text starts after the icon, at 47, and runs up to the link's left edge; at a
    // width of 375 the link starts at 265, leaving 218 points.
    m_theTicketLabel->setGeometry(ticketLeft, (h - 30) / 2, qMax(0, m_theRecordLabel->x() - ticketLeft), 30);
}

/*
 * Builds, fills and lays out the card of a request waiting in the queue: an orange strip, three
 * lines (number, application date, amount) and a waiting stamp at the right. layoutCard places the
 * stamp first and ends each line's value at the stamp's left edge, so no text runs under it.
 */
#include "AccountRequestInQueueCell.h"

#include "OrderTime.h"
#include "WalletListRecord.h"

#include "extensions/KXNumber.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPixmap>

namespace {
// Fixed colours, the same on both sides, unlike the side-coloured cells; kAmount colours both the
// amount title and its value.
const QColor kStrip(255, 180, 34);
const QColor kAmount(255, 77, 33);

void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
}
} // namespace

AccountRequestInQueueCell::AccountRequestInQueueCell(const AccountRequestSide &side, const QString &reuseIdentifier)
    : AccountRequestCell(side, reuseIdentifier, 3, 10)
{
    m_strip = stripView(kStrip);
    m_strip->resize(4, 0);
    m_theNumberTitleLabel = titleLabel(QStringLiteral("订单号："));
    m_theNumberContentLabel = labelFactory();
    m_theDateTitleLabel = titleLabel(QStringLiteral("申请日期："));
    m_theDateContentLabel = labelFactory();
    m_theMoneyTitleLabel = titleLabel(side.amountTitle());
    m_theMoneyContentLabel = labelFactory();
    setLabelColor(m_theMoneyTitleLabel, kAmount);
    setLabelColor(m_theMoneyContentLabel, kAmount);
    m_theTagImageView = new Label(theContentView());
    m_theTagImageView->setObjectName(QStringLiteral("theTagImageView"));
    m_theTagImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_state_waiting"))));
    m_theTagImageView->setScaledContents(true);
    // The cell ignores input, so the table gets no tap on it.
    setUserInteractionEnabled(false);
}

void AccountRequestInQueueCell::fill(const WalletListRecord &record)
{
    m_theNumberContentLabel->setText(record.flowNumber);
    m_theDateContentLabel->setText(OrderTime::dateText(record.datetime));
    m_theMoneyContentLabel->setText(kx_formatFixed(record.theCount, 0));
}

void AccountRequestInQueueCell::layoutCard()
{
    const QWidget *card = theContentView();
    // A 52x48 stamp 20 from the right, centred vertically: a 300x80 card puts it at x 228, y 16.
    const QRect stamp(card->width() - 20 - 52, (card->height() - 48) / 2, 52, 48);
    m_theTagImageView->setGeometry(stamp);
    placeLine(0, m_theNumberTitleLabel, 60, m_theNumberContentLabel, stamp.x());
    placeLine(1, m_theDateTitleLabel, 70, m_theDateContentLabel, stamp.x());
    placeLine(2, m_theMoneyTitleLabel, 70, m_theMoneyContentLabel, stamp.x());
}

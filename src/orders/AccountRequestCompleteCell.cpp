/*
 * Builds, fills and lays out the card of a completed request. The constructor makes every element
 * once and picks one of two fourth lines by side().isPayout(): payout gets a star grade view and a
 * right-aligned "分享" amount beside the badge, the other side gets the amount as that line's value
 * under the side's amount title. fill writes one record into the labels. layoutCard, which runs
 * once the card and line frames are set, measures the texts fill left, so the number and payout
 * amount widths follow the last filled record.
 */
#include "AccountRequestCompleteCell.h"

#include "platform/Label.h"

#include "OrderTime.h"
#include "WalletListRecord.h"

#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "store/BadgeLabel.h"
#include "ui/CreditgradeView.h"

#include <QLabel>
#include <QtMath>

namespace {
// Changes only the WindowText role of a copy of the label's palette, the role a QLabel draws its
// text with, and sets the copy back; the other roles keep their values.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
}
} // namespace

AccountRequestCompleteCell::AccountRequestCompleteCell(const AccountRequestSide &side, const QString &reuseIdentifier)
    : AccountRequestCell(side, reuseIdentifier, 4, 10)
{
    // One colour for the strip, the amount text and the tag background, so the three always match
    // on a card.
    const QColor accent = side.completeColor();
    m_strip = stripView(accent);
    m_strip->resize(4, 0);
    m_theNumberTitleLabel = titleLabel(QStringLiteral("订单号："));
    m_theNumberContentLabel = labelFactory();
    m_theApplyDateTitleLabel = titleLabel(QStringLiteral("申请日期："));
    m_theApplyDateContentLabel = labelFactory();
    m_theCreateDateTitleLabel = titleLabel(QStringLiteral("生成日期："));
    m_theCreateDateContentLabel = labelFactory();
    m_thePayTotoalMoneyLabel = labelFactory();
    m_thePayTotoalMoneyLabel->setObjectName(QStringLiteral("thePayTotoalMoneyLabel"));
    setTextColor(m_thePayTotoalMoneyLabel, accent);
    // The grade view is created only on the payout side and stays nullptr otherwise, so fill and
    // layoutCard test side().isPayout() before touching it.
    if (side.isPayout()) {
        m_theCreditLevelTitleLabel = titleLabel(QStringLiteral("诚信星级："));
        m_theCreditLevelContentView = new CreditgradeView(1, theContentView());
        m_theCreditLevelContentView->setObjectName(QStringLiteral("theCreditLevelContentView"));
        m_thePayTotoalMoneyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        // Off the payout side the fourth title is the side's amount title in the accent colour,
        // and the amount label below becomes its left-aligned value.
        m_theCreditLevelTitleLabel = titleLabel(side.amountTitle());
        setTextColor(m_theCreditLevelTitleLabel, accent);
        m_thePayTotoalMoneyLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_theRightArrowImageView = makeArrow();
    m_theBadgeLabel = makeBadge(7);

    // The tag has a fixed 35x15 frame in layoutCard; accent.name() gives the colour as "#rrggbb"
    // for the stylesheet background.
    m_theCompleteTagLabel = new Label(QStringLiteral("已完成"), theContentView());
    m_theCompleteTagLabel->setObjectName(QStringLiteral("theCompleteTagLabel"));
    m_theCompleteTagLabel->setTextFormat(Qt::PlainText);
    m_theCompleteTagLabel->setAlignment(Qt::AlignCenter);
    m_theCompleteTagLabel->setFont(KXString::systemFontOfSize(10));
    m_theCompleteTagLabel->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: %1; border-radius: 3px; }").arg(accent.name()));
}

// Every call overwrites all texts and the badge, so a reused cell shows nothing of its previous
// record.
void AccountRequestCompleteCell::fill(const WalletListRecord &record)
{
    m_theNumberContentLabel->setText(record.flowNumber);
    m_theApplyDateContentLabel->setText(OrderTime::dateText(record.datetime));
    m_theCreateDateContentLabel->setText(OrderTime::dateText(record.matchedTime));
    if (side().isPayout()) {
        // The count is formatted with no decimals after the "分享" prefix; the same count is shown
        // bare on the other side.
        m_thePayTotoalMoneyLabel->setText(QStringLiteral("分享") + kx_formatFixed(record.theCount, 0));
        m_theCreditLevelContentView->updateImageWithGrade(kx_intValue(record.orderStar));
    } else {
        m_thePayTotoalMoneyLabel->setText(kx_formatFixed(record.theCount, 0));
    }
    updateBadge(m_theBadgeLabel, record);
}

// Example on the first line with inset 10: title at x 10, 60 wide; number at x 70; a 100-wide
// number has right() 169, so the tag starts at 169 + 1 + 5 = 175, leaving a 5 gap.
void AccountRequestCompleteCell::layoutCard()
{
    const int right = theContentView()->width();
    // The number is as wide as its text, and the tag follows it.
    const QRect first = lineFrame(0);
    m_theNumberTitleLabel->setGeometry(titleInset(), first.y(), 60, first.height());
    const int numberWidth = qCeil(KXString::widthWithFontSize(m_theNumberContentLabel->text(), 14, first.height()));
    m_theNumberContentLabel->setGeometry(titleInset() + 60, first.y(), numberWidth, first.height());
    // QRect::right() is x + width - 1, hence the + 1 before the gap; the tag is centred in the
    // line, e.g. a 20-tall line puts it 2 below the line top.
    m_theCompleteTagLabel->setGeometry(m_theNumberContentLabel->geometry().right() + 1 + 5,
                                       first.y() + (first.height() - 15) / 2, 35, 15);

    placeLine(1, m_theApplyDateTitleLabel, 70, m_theApplyDateContentLabel, right);
    placeLine(2, m_theCreateDateTitleLabel, 70, m_theCreateDateContentLabel, right);
    // Only the title is placed; the value is placed by hand below because it is either the stars
    // or the amount.
    placeLine(3, m_theCreditLevelTitleLabel, 70, nullptr, right);
    const QRect fourth = lineFrame(3);
    const int valueX = titleInset() + 70;
    // Centres the 12-tall grade view in the fourth line, e.g. a 20-tall line puts it 4 below the
    // line top.
    const int valueY = fourth.y() + (fourth.height() - 12) / 2;

    // Runs before the payout amount is placed, since that amount is positioned from the badge's x.
    placeArrowAndBadge(m_theRightArrowImageView, m_theBadgeLabel);
    if (side().isPayout()) {
        m_theCreditLevelContentView->setGeometry(valueX, valueY, 78, 12);
        // The amount ends 5 left of the badge, as wide as its text.
        const int amountRight = m_theBadgeLabel->x() - 5;
        // Measured at 14 points, the labels' font size, and rounded up so the text is not cut.
        const int amountWidth = qCeil(KXString::widthWithFontSize(m_thePayTotoalMoneyLabel->text(), 14, 20));
        const int h = theContentView()->height();
        // Centred on the whole card height rather than a line, e.g. an 80-tall card puts the
        // 20-tall amount at y 30.
        m_thePayTotoalMoneyLabel->setGeometry(amountRight - amountWidth, (h - 20) / 2, amountWidth, 20);
    } else {
        // As tall as its line, so the 14-point amount is not clipped.
        m_thePayTotoalMoneyLabel->setGeometry(valueX, fourth.y(), 78, fourth.height());
    }
    // The date lines stretch to the card's right edge, under the arrow and badge; raising keeps
    // these two drawn over them.
    m_theRightArrowImageView->raise();
    m_theBadgeLabel->raise();
}

/*
 * Forms the base card cell of the request lists. A white content card sits on a page-coloured
 * cell, leaving a band at the bottom and room at the left for an optional element supplied by the
 * subclass. The card is split into equal text lines, and helpers create labels, the arrow and the
 * badge. updateContentValueWithModel runs the subclass's fill and then the shared layout, and
 * every resize lays the cell out again through layoutCard.
 */
#include "AccountRequestCell.h"

#include "AccountStyle.h"
#include "WalletListRecord.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "store/BadgeLabel.h"
#include "store/FatherBadgeModel.h"
#include "store/OrderRequestMessageManager.h"

#include <QLabel>
#include <QPixmap>

namespace {
constexpr int kBand = 5;        // the page colour under each card
constexpr int kLineLead = 5;    // above the first line and below the last
constexpr int kArrowInset = 10; // the arrow's right edge from the card's
constexpr int kBadgeGap = 10;   // the badge's right edge from the arrow
} // namespace

AccountRequestCell::AccountRequestCell(const AccountRequestSide &side, const QString &reuseIdentifier,
                                       int lineCount, int titleInset)
    : TableViewCell(reuseIdentifier)
    , m_side(side)
    , m_theContentView(new QWidget(contentView()))
    , m_lineCount(lineCount)
    , m_titleInset(titleInset)
{
    setBackgroundColor(AccountStyle::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    m_theContentView->setObjectName(QStringLiteral("theContentView"));
    AccountStyle::setBackgroundColor(m_theContentView, Qt::white);
}

void AccountRequestCell::updateContentValueWithModel(const WalletListRecord *record)
{
    // A null record leaves the cell showing whatever it had.
    if (!record)
        return;
    fill(*record);
    layoutAll();
}

QLabel *AccountRequestCell::labelFactory()
{
    auto *label = new Label(m_theContentView);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KXString::systemFontOfSize(14));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
    return label;
}

QLabel *AccountRequestCell::titleLabel(const QString &title)
{
    QLabel *label = labelFactory();
    label->setText(title);
    return label;
}

QWidget *AccountRequestCell::stripView(const QColor &color)
{
    auto *strip = new QWidget(contentView());
    AccountStyle::setBackgroundColor(strip, color);
    return strip;
}

QRect AccountRequestCell::lineFrame(int index) const
{
    // For example, a card 92 high with 3 lines gives a line height of 27.33, so tops are 5, 32 and
    // 60 with heights 27, 28 and 27; rounding both edges keeps the lines touching with no gaps.
    const double lineHeight = (m_theContentView->height() - 2.0 * kLineLead) / m_lineCount;
    const int top = qRound(kLineLead + index * lineHeight);
    const int bottom = qRound(kLineLead + (index + 1) * lineHeight);
    return {0, top, m_theContentView->width(), bottom - top};
}

void AccountRequestCell::placeLine(int index, QLabel *title, int width, QWidget *value, int right)
{
    const QRect line = lineFrame(index);
    title->setGeometry(m_titleInset, line.y(), width, line.height());
    if (value) {
        const int x = m_titleInset + width;
        // The value runs from the end of the title to right, and its width is clamped at 0 if
        // right falls left of it.
        value->setGeometry(x, line.y(), qMax(0, right - x), line.height());
    }
}

QLabel *AccountRequestCell::makeArrow()
{
    auto *arrow = new Label(m_theContentView);
    arrow->setObjectName(QStringLiteral("theRightArrowImageView"));
    arrow->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow"))));
    arrow->setScaledContents(true);
    return arrow;
}

BadgeLabel *AccountRequestCell::makeBadge(double radius)
{
    auto *badge = new BadgeLabel(m_theContentView);
    badge->setObjectName(QStringLiteral("theBadgeLabel"));
    badge->setCornerRadius(radius);
    QPalette colours = badge->palette();
    colours.setColor(QPalette::Window, QColor(255, 0, 0));
    badge->setPalette(colours);
    return badge;
}

void AccountRequestCell::placeArrowAndBadge(QLabel *arrow, BadgeLabel *badge)
{
    const int h = m_theContentView->height();
    // The arrow is 6 by 11, vertically centred, with its right edge kArrowInset in from the card's
    // right.
    const QRect arrowFrame(m_theContentView->width() - kArrowInset - 6, (h - 11) / 2, 6, 11);
    arrow->setGeometry(arrowFrame);
    // The badge keeps its left edge when its text changes: hang it from the arrow again.
    badge->layoutSubviews();
    const int width = badge->width();
    // The badge's right edge sits kBadgeGap left of the arrow, 15 high and vertically centred.
    badge->setGeometry(arrowFrame.x() - kBadgeGap - width, (h - 15) / 2, width, 15);
}

void AccountRequestCell::updateBadge(BadgeLabel *badge, const WalletListRecord &record)
{
    int count = 0;
    // An empty tableId or no model for it shows a count of 0.
    if (!record.tableId.isEmpty()) {
        if (const auto model = m_side.messageManager()->badgeValueModelWithFatherOrderId(record.tableId))
            count = model->theFatherOrderBadgeValue();
    }
    badge->updateTheBadgeValue(count);
}

void AccountRequestCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutAll();
}

void AccountRequestCell::layoutAll()
{
    // The card leaves kBand at the bottom, clamped so that a cell shorter than the band gets
    // height 0.
    const int cardHeight = qMax(0, height() - kBand);
    QWidget *left = leftElement();
    // The left element keeps its own width, and the card takes the rest.
    const int leftWidth = left ? left->width() : 0;
    if (left)
        left->setGeometry(0, 0, leftWidth, cardHeight);
    m_theContentView->setGeometry(leftWidth, 0, qMax(0, width() - leftWidth), cardHeight);
    layoutCard();
}

/*
 * Builds, fills and lays out the card of a request in progress: a 115-wide countdown block on the
 * left, number, two dates, a fixed red-orange state line, and an arrow with the unread badge. fill
 * stores the deadline in seconds and shows it at once; each "NOTIFICATION_TIME_CELL" posting
 * recomputes the countdown text from that stored deadline, so the cell keeps no timer of its own.
 * The observer is added in the constructor and removed in the destructor.
 */
#include "AccountRequestProcessCell.h"

#include "OrderTime.h"
#include "ProcessLeftView.h"
#include "WalletListRecord.h"

#include "platform/NotificationCenter.h"
#include "store/BadgeLabel.h"

#include <QLabel>

namespace {
constexpr int kLeftWidth = 115;
} // namespace

AccountRequestProcessCell::AccountRequestProcessCell(const AccountRequestSide &side, const QString &reuseIdentifier)
    : AccountRequestCell(side, reuseIdentifier, 4, 5)
{
    // Parented to contentView() rather than the card, since the block sits to the card's left.
    m_theLeftTipView = new ProcessLeftView(side.processBackgroundImage(), contentView());
    m_theLeftTipView->setObjectName(QStringLiteral("theLeftTipView"));
    m_theLeftTipView->resize(kLeftWidth, 0);
    m_theNumberTitleLabel = titleLabel(QStringLiteral("订单号："));
    m_theNumberContentLabel = labelFactory();
    m_theApplyDateTitleLabel = titleLabel(QStringLiteral("申请日期："));
    m_theApplyDateContentLabel = labelFactory();
    m_theCreateDateTitleLabel = titleLabel(QStringLiteral("生成日期："));
    m_theCreateDateContentLabel = labelFactory();
    // A fixed text in a title label; layoutCard gives it the whole fourth line instead of a title
    // and value pair.
    m_theSateLabel = titleLabel(QStringLiteral("状态：进行中"));
    m_theSateLabel->setObjectName(QStringLiteral("theSateLabel"));
    QPalette colours = m_theSateLabel->palette();
    colours.setColor(QPalette::WindowText, QColor(255, 77, 33));
    m_theSateLabel->setPalette(colours);
    m_theRightArrowImageView = makeArrow();
    // The radius comes from the side, where the completed card uses a fixed 7.
    m_theBadgeLabel = makeBadge(side.processBadgeRadius());
    registerNotificationCenter();
}

AccountRequestProcessCell::~AccountRequestProcessCell()
{
    // Removes only this name; the observing block captures this and must not outlive the cell.
    removeNotificationCenter();
}

QWidget *AccountRequestProcessCell::leftElement() const
{
    return m_theLeftTipView;
}

void AccountRequestProcessCell::registerNotificationCenter()
{
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("NOTIFICATION_TIME_CELL"),
                                                    [this](const Notification &) { notificationCutDwonEvent(); });
}

void AccountRequestProcessCell::removeNotificationCenter()
{
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("NOTIFICATION_TIME_CELL"));
}

void AccountRequestProcessCell::notificationCutDwonEvent()
{
    // Rereads the stored deadline, so before the first fill it counts down to 0.
    updateCountdownValue(m_theEndTimeInterval);
}

void AccountRequestProcessCell::updateCountdownValue(double endTimeInterval)
{
    m_theLeftTipView->updateCountdownValue(OrderTime::countdownText(endTimeInterval));
}

void AccountRequestProcessCell::fill(const WalletListRecord &record)
{
    m_theNumberContentLabel->setText(record.flowNumber);
    m_theApplyDateContentLabel->setText(OrderTime::dateText(record.datetime));
    m_theCreateDateContentLabel->setText(OrderTime::dateText(record.matchedTime));
    m_theLeftTipView->updateInfoWithCurrentMoney(record.finishedCount, record.theCount);
    // Kept in seconds so each later tick can recompute the text without the record.
    m_theEndTimeInterval = OrderTime::secondsFromMillisecondText(record.timeoutDatetime);
    updateCountdownValue(m_theEndTimeInterval);
    updateBadge(m_theBadgeLabel, record);
}

void AccountRequestProcessCell::layoutCard()
{
    const int right = theContentView()->width();
    placeLine(0, m_theNumberTitleLabel, 60, m_theNumberContentLabel, right);
    placeLine(1, m_theApplyDateTitleLabel, 70, m_theApplyDateContentLabel, right);
    placeLine(2, m_theCreateDateTitleLabel, 70, m_theCreateDateContentLabel, right);
    const QRect line = lineFrame(3);
    // qMax keeps the width from going negative: a card 3 wide with inset 5 gives 0.
    m_theSateLabel->setGeometry(titleInset(), line.y(), qMax(0, right - titleInset()), line.height());
    placeArrowAndBadge(m_theRightArrowImageView, m_theBadgeLabel);
    // The state line reaches the card's right edge; raising keeps the arrow and badge drawn over
    // it.
    m_theRightArrowImageView->raise();
    m_theBadgeLabel->raise();
}

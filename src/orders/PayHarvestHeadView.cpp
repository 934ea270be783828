/*
 * Builds and lays out the summary band over a payout request's detail list and keeps its countdown
 * running. updateContentWithWalletHarvest fills the amount text and the bar from a
 * WalletListRecord, stores the deadline in seconds and shows the time left at once. After that,
 * each tick notification redraws the countdown from that stored deadline through
 * notificationCutDwonEvent. The subscription is made in the constructor and guarded by
 * m_observing, so it is added only once. A finished record and the destructor both remove it.
 */
#include "PayHarvestHeadView.h"

#include "AccountStyle.h"
#include "OrderDetailStyle.h"
#include "OrderTime.h"
#include "WalletListRecord.h"

#include "extensions/KXNumber.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressView.h"

#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace {
// Only notifications posted under this name advance the countdown.
const QString kPayHarvestHeadViewTick = QStringLiteral("NOTIFICATION_TIME_DETAIL_HEAD");

// An image label that scales the named resource to whatever frame resizeEvent gives it.
QLabel *iconView(QWidget *parent, const QString &name)
{
    auto *icon = new Label(parent);
    icon->setPixmap(QPixmap::fromImage(Images::named(name)));
    icon->setScaledContents(true);
    return icon;
}
} // namespace

PayHarvestHeadView::PayHarvestHeadView(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_theBgColor(color)
{
    AccountStyle::setBackgroundColor(this, color);
    m_moneyLabel = OrderDetailStyle::createLabel(this, QStringLiteral("2000/10000"), 18, Qt::white);
    m_moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    m_moneyLabel->setAlignment(Qt::AlignCenter);
    m_timeIcon = iconView(this, QStringLiteral("ico_time.png"));
    m_timeLabel = OrderDetailStyle::createLabel(this, QStringLiteral("12:50:33"), 14, Qt::white);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_theProgressView = new ProgressView(this);
    m_theProgressView->setObjectName(QStringLiteral("theProgressView"));
    m_theProgressView->setBorder(0.5, Qt::white);
    m_theProgressView->setCornerRadius(1);
    m_theProgressView->setProgressTintColor(Qt::white);
    m_theProgressView->setTrackTintColor(Qt::transparent);
    m_theProgressView->setProgress(0.3f);
    m_moneyIcon = iconView(this, QStringLiteral("ico_money.png"));
    // Subscribed from construction, so any tick that comes before the first record renders from
    // the initial deadline of 0.
    registerNotificationCenter();
}

PayHarvestHeadView::~PayHarvestHeadView()
{
    // The registered lambda captures this, so the observer has to be removed before the widget
    // goes away.
    removeNotificationCenter();
}

void PayHarvestHeadView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The fixed parts of the row add up to 191: time icon 20, gap 8, time label 65, bar 70, gap 8,
    // money icon 20. At a width of 375 the margin is 61, the money text spans x 37 to 336 at y 14,
    // the icon row starts at y 47 and the bar sits at x 244.
    const int w = width();
    // The left edge, the gap between the two groups and the right edge share one margin.
    const int m = qMax(0, (w - 191) / 3);
    m_moneyLabel->setGeometry((w - 300) / 2, 14, 300, 21);
    // geometry().bottom() is the last row inside the rect (34 for y 14 and height 21), so +1
    // reaches the row below before the 12-point gap.
    const int iconTop = m_moneyLabel->geometry().bottom() + 1 + 12;
    m_timeIcon->setGeometry(m, iconTop, 20, 23);
    const int iconCentre = iconTop + 23 / 2;
    m_timeLabel->setGeometry(m_timeIcon->geometry().right() + 1 + 8, iconCentre - 10, 65, 20);
    m_theProgressView->setGeometry(w - m - 70, iconCentre - 2, 70, 4);
    // The money icon is placed from the bar's left edge, so it must be set after the bar's
    // geometry.
    m_moneyIcon->setGeometry(m_theProgressView->x() - 8 - 20, iconTop, 20, 23);
}

void PayHarvestHeadView::updateContentWithWalletHarvest(const WalletListRecord *record)
{
    if (!record)
        return;
    // Both counts are shown with no decimals, e.g. 2000/10000.
    m_moneyLabel->setText(kx_formatFixed(record->finishedCount, 0) + QLatin1Char('/') + kx_formatFixed(record->theCount, 0));
    // A total of 0 (or any ratio that is no number) shows an empty bar; the bar never overflows.
    double ratio = record->finishedCount / record->theCount;
    if (!std::isfinite(ratio) || ratio < 0)
        ratio = 0;
    m_theProgressView->setProgress(float(qMin(ratio, 1.0)));
    // State 4 ends the countdown. The observer is dropped first so a later tick cannot overwrite
    // the fixed text, and the counts and bar above are still updated.
    if (record->theState == 4) {
        removeNotificationCenter();
        updateLeftovertime(QStringLiteral("已完成"));
        return;
    }
    // Other states store the deadline, converted from its millisecond text to seconds, and show it
    // now rather than waiting for the next tick.
    m_theEndTimeInterval = OrderTime::secondsFromMillisecondText(record->timeoutDatetime);
    updateCountdownValue(m_theEndTimeInterval);
}

void PayHarvestHeadView::updateLeftovertime(const QString &text)
{
    m_timeLabel->setText(text);
}

void PayHarvestHeadView::updateCountdownValue(double endTimeInterval)
{
    updateLeftovertime(OrderTime::countdownText(endTimeInterval));
}

void PayHarvestHeadView::notificationCutDwonEvent()
{
    // Every tick recomputes the text from the stored deadline, so no remaining-time counter is
    // kept here.
    updateCountdownValue(m_theEndTimeInterval);
}

void PayHarvestHeadView::registerNotificationCenter()
{
    // Prevents a second observer under the same name, which would redraw twice per tick.
    if (m_observing)
        return;
    NotificationCenter::defaultCenter().addObserver(this, kPayHarvestHeadViewTick, [this](const Notification &) { notificationCutDwonEvent(); });
    m_observing = true;
}

void PayHarvestHeadView::removeNotificationCenter()
{
    // Runs even when not subscribed; clearing the flag lets registerNotificationCenter subscribe
    // again.
    NotificationCenter::defaultCenter().removeObserver(this, kPayHarvestHeadViewTick);
    m_observing = false;
}


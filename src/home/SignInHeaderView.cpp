/*
 * Draws the check-in header: a white bar with a soft shadow, the month badge on the left and two
 * text lines beside it. The constructor sets placeholder zero texts and lays out once. resizeEvent
 * re-runs layoutViews, and updateContentValueWith replaces all three texts from the counts.
 */
#include "SignInHeaderView.h"

#include "HomeStyle.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace {
const QColor kSignInHeaderViewOrange(255, 77, 33);
const QColor kSignInHeaderViewGrey(122, 122, 122);
constexpr int kBadge = 44;
constexpr int kBadgeLeft = 17;
} // namespace

SignInHeaderView::SignInHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("headerView"));
    HomeStyle::setBackgroundColor(this, Qt::white);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(5);
    // The shadow falls 2 points below the bar, with blur 5, in half-transparent grey.
    shadow->setColor(QColor(128, 128, 128, 128));
    setGraphicsEffect(shadow);

    m_monthImageView = HomeStyle::imageView(this, QStringLiteral("home_signin_month"), QStringLiteral("monthImageView"));
    // The month label is a child of the badge image, so its geometry is relative to the badge.
    m_monthLabel = HomeStyle::plainLabel(m_monthImageView, HomeStyle::systemFont(18), kSignInHeaderViewOrange, Qt::AlignCenter,
                                         QStringLiteral("monthLabel"));
    m_monthLabel->setText(QStringLiteral("0"));
    m_topTitleLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(16, true), kSignInHeaderViewOrange,
                                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("topTitleLabel"));
    m_topTitleLabel->setText(QStringLiteral("已累计签到0天"));
    m_bottomTitleLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(14), kSignInHeaderViewGrey,
                                               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("bottomTitleLabel"));
    m_bottomTitleLabel->setText(QStringLiteral("还差0天就可以获得0张分享劵了！"));
    // Lays out once at the current size; resizeEvent keeps the layout in step after that.
    layoutViews();
}

SignInHeaderView::~SignInHeaderView() = default;

void SignInHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void SignInHeaderView::layoutViews()
{
    const int badgeTop = (height() - kBadge) / 2;
    m_monthImageView->setGeometry(kBadgeLeft, badgeTop, kBadge, kBadge);
    // Sits in the badge's lower part, at y 20 to 34 of the 44-point badge.
    m_monthLabel->setGeometry(0, kBadge - 10 - 14, kBadge, 14);
    const int left = kBadgeLeft + kBadge + 10;
    // Clamped, so a header narrower than 81 points gives zero-width labels rather than negative
    // ones.
    const int width = qMax(0, this->width() - left - 10);
    m_topTitleLabel->setGeometry(left, badgeTop + 2, width, 17);
    // At height 66 the badge sits at 11 and this line spans 39 to 54, ending 1 point above the
    // badge's bottom.
    m_bottomTitleLabel->setGeometry(left, badgeTop + kBadge - 3 - 13, width, 13 + 2);
}

void SignInHeaderView::updateContentValueWith(int needed, int signInCount, int ticketCount, int month)
{
    m_monthLabel->setText(QString::number(month));
    m_topTitleLabel->setText(QStringLiteral("已累计签到%1天").arg(signInCount));
    // Wide enough that extreme counts cannot overflow the difference.
    const qint64 remaining = qint64(needed) - qint64(signInCount);
    // For example, needed 20 and signInCount 15 gives the "还差5天" text; a needed value of 15 or
    // fewer gives the claimable text.
    if (remaining >= 1)
        m_bottomTitleLabel->setText(QStringLiteral("还差%1天就可以获得%2张分享劵了！").arg(remaining).arg(ticketCount));
    else
        m_bottomTitleLabel->setText(QStringLiteral("您可以领取%1张分享劵了！").arg(ticketCount));
}

void SignInHeaderView::updateContentValuewithModel(const QObject *)
{
}

/*
 * Lays out a home-grid tool button. A 65-pixel container, centred vertically, holds the icon
 * centred at its top and a full-width title 15 pixels below the icon. A round red badge sits
 * outside the container, to the right of and above the icon. The container and the badge ignore
 * mouse events, so every click reaches the button itself.
 */
#include "HomeToolButton.h"

#include "HomeStyle.h"

#include "store/BadgeLabel.h"

#include <QLabel>

namespace {
constexpr int kContainerHeight = 65;
constexpr QSize kHomeToolButtonIconSize(30, 29);
constexpr int kTitleGap = 15;
constexpr int kTitleHeight = 15;
constexpr int kBadgeSize = 15;
constexpr int kBadgeRadius = 7;
constexpr int kBadgeRise = 7;
constexpr int kBadgeGap = 5;
} // namespace

HomeToolButton::HomeToolButton(QWidget *parent)
    : HomeControl(parent)
{
    m_container = new QWidget(this);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_theImageView = HomeStyle::imageView(m_container, QString(), QStringLiteral("theImageView"));
    m_theTitleLabel = HomeStyle::plainLabel(m_container, HomeStyle::systemFont(15), HomeStyle::kToolTitle,
                                            Qt::AlignCenter, QStringLiteral("theTitleLabel"));
    m_theBadgeLabel = new BadgeLabel(this);
    m_theBadgeLabel->setObjectName(QStringLiteral("theBadgeLabel"));
    m_theBadgeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded by the style sheet, so the square palette fill is off.
    m_theBadgeLabel->setAutoFillBackground(false);
    m_theBadgeLabel->setStyleSheet(
        QStringLiteral("background: red; border-radius: %1px; color: white;").arg(kBadgeRadius));
}

HomeToolButton::HomeToolButton(const QString &imageName, const QString &title, QWidget *parent)
    : HomeToolButton(parent)
{
    HomeStyle::setImage(m_theImageView, imageName);
    m_theTitleLabel->setText(title);
}

void HomeToolButton::updateBadgeValue(int count)
{
    m_theBadgeLabel->updateTheBadgeValue(count);
}

void HomeToolButton::resizeEvent(QResizeEvent *event)
{
    HomeControl::resizeEvent(event);
    // For a 90-high button the container starts at (90 - 65) / 2 = 12. Inside it, icon 29 + gap 15
    // + title 15 use 59 of its 65 pixels.
    const int containerTop = (height() - kContainerHeight) / 2;
    m_container->setGeometry(0, containerTop, width(), kContainerHeight);
    const int iconLeft = (width() - kHomeToolButtonIconSize.width()) / 2;
    m_theImageView->setGeometry(iconLeft, 0, kHomeToolButtonIconSize.width(), kHomeToolButtonIconSize.height());
    m_theTitleLabel->setGeometry(0, kHomeToolButtonIconSize.height() + kTitleGap, width(), kTitleHeight);
    // The badge keeps the width it measured for its text; only its place and height are set here.
    const int badgeWidth = qMax(kBadgeSize, m_theBadgeLabel->width());
    // The badge starts 5 pixels right of the icon. Its top is 7 + 15 / 2 = 14 above the container,
    // so a container at 12 puts the badge top at -2.
    m_theBadgeLabel->setGeometry(iconLeft + kHomeToolButtonIconSize.width() + kBadgeGap,
                                 containerTop - kBadgeRise - kBadgeSize / 2, badgeWidth, kBadgeSize);
}

/*
 * Draws a rounded, bordered button whose caption and optional count badge sit together in a child
 * container centred on the button. Setting the title, the count or the size re-runs
 * layoutContainer, which sizes both labels from their size hints; the orange flag only changes
 * colours and repaints.
 */
#include "CMButton.h"

#include "OrderDetailStyle.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr double kBadgeHeight = 15.5;
constexpr int kCMButtonBadgeGap = 1;
} // namespace

CMButton::CMButton(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_borderColor(OrderDetailStyle::kButtonBorder)
{
    setFocusPolicy(Qt::NoFocus);
    m_containerView = new QWidget(this);
    m_containerView->setObjectName(QStringLiteral("containerView"));
    // Every touch reaches the control.
    m_containerView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel = OrderDetailStyle::createLabel(m_containerView, title, 16);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_badgeLabel = OrderDetailStyle::createLabel(m_containerView, QString(), 13, Qt::white);
    m_badgeLabel->setObjectName(QStringLiteral("badgeLabel"));
    m_badgeLabel->setAlignment(Qt::AlignCenter);
    m_badgeLabel->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 7px; }")
                                    .arg(OrderDetailStyle::kBadgeRed.name()));
    m_badgeLabel->hide();
    layoutContainer();
}

void CMButton::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
    layoutContainer();
}

void CMButton::setIsOrangeColor(bool orange)
{
    m_isOrangeColor = orange;
    m_borderColor = orange ? OrderDetailStyle::kAccent : OrderDetailStyle::kButtonBorder;
    m_backgroundColor = orange ? OrderDetailStyle::kAccent : QColor(Qt::white);
    OrderDetailStyle::setTextColor(m_titleLabel, orange ? QColor(Qt::white) : QColor(Qt::black));
    update();
}

void CMButton::setBadgeNumber(int number)
{
    m_badgeNumber = number;
    if (number <= 0) {
        m_badgeLabel->hide();
        m_badgeLabel->clear();
    } else {
        m_badgeLabel->setText(number >= 100 ? QStringLiteral("99+") : QStringLiteral(" %1 ").arg(number));
        m_badgeLabel->show();
    }
    layoutContainer();
}

bool CMButton::isBadgeShown() const
{
    return !m_badgeLabel->isHidden();
}

void CMButton::layoutContainer()
{
    // Caption alone, or caption and count together, centred on the button.
    const QSize title = m_titleLabel->sizeHint();
    // An empty title takes no width, so a count alone is centred.
    const int titleWidth = m_title.isEmpty() ? 0 : title.width();
    const int titleHeight = title.height();
    int width = titleWidth;
    int height = titleHeight;
    if (isBadgeShown()) {
        // The badge is at least 15 wide and 16 high. E.g. a 40x20 caption and a 12-wide badge hint
        // give a 15x16 badge at x 41, y 2, inside a 56x20 container.
        const int badgeWidth = qMax(m_badgeLabel->sizeHint().width(), int(kBadgeHeight));
        const int badgeHeight = int(kBadgeHeight + 0.5);
        m_badgeLabel->setGeometry(titleWidth + kCMButtonBadgeGap, (titleHeight - badgeHeight) / 2, badgeWidth, badgeHeight);
        width = titleWidth + kCMButtonBadgeGap + badgeWidth;
        height = qMax(titleHeight, badgeHeight);
    }
    // Both labels are centred on the combined height, so whichever is shorter sits in the middle
    // of the taller one.
    m_titleLabel->setGeometry(0, (height - titleHeight) / 2, titleWidth, titleHeight);
    if (isBadgeShown())
        m_badgeLabel->move(m_badgeLabel->x(), (height - m_badgeLabel->height()) / 2);
    // When the content is wider than the button, x goes negative and the container is clipped on
    // both sides.
    m_containerView->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void CMButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    layoutContainer();
}

void CMButton::paintEvent(QPaintEvent *)
{
    // Nothing is painted for a zero width.
    if (width() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel border falls on whole pixels under antialiasing.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_borderColor, 1));
    painter.setBrush(m_backgroundColor);
    painter.drawRoundedRect(frame, 3, 3);
}

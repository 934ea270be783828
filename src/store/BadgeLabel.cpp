#include "BadgeLabel.h"

#include "platform/Label.h"

#include "extensions/KXString.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QtMath>

namespace {
constexpr int kMinimumWidth = 15;
constexpr double kMeasureFontSize = 15;
constexpr double kMeasureHeight = 20;
} // namespace

BadgeLabel::BadgeLabel(QWidget *parent)
    : Label(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(KXString::systemFontOfSize(13));
    setAutoFillBackground(true);
    // Its own colour role: inside a list it would otherwise fill with the list's Base.
    setBackgroundRole(QPalette::Window);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Window, QColor(163, 163, 163));
    setPalette(colours);
    hide();
}

void BadgeLabel::updateTheBadgeValue(int badgeValue)
{
    m_counting = badgeValue >= 1;
    if (m_counting)
        setText(badgeValue > 99 ? QStringLiteral("99+") : QString::number(badgeValue));
    else
        clear();
    applyVisibility();
    updateGeometry();
    layoutSubviews();
}

void BadgeLabel::applyVisibility()
{
    // Only shown inside its owner: a label without a parent would open a window of its own.
    // A count given before the owner took it shows once it has one.
    if (m_counting && parentWidget())
        show();
    else if (!m_counting)
        hide();
}

void BadgeLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        applyVisibility();
}

int BadgeLabel::fittingWidth() const
{
    const double measured = KXString::widthWithFontSize(text(), kMeasureFontSize, kMeasureHeight);
    return qMax(kMinimumWidth, qCeil(measured));
}

void BadgeLabel::setWidthFollowsText(bool follows)
{
    m_widthFollowsText = follows;
    layoutSubviews();
}

void BadgeLabel::setCornerRadius(double radius)
{
    m_cornerRadius = qMax(0.0, radius);
    // The rounded background is painted here; the square fill would show at the corners.
    setAutoFillBackground(m_cornerRadius <= 0);
    update();
}

void BadgeLabel::paintEvent(QPaintEvent *event)
{
    if (m_cornerRadius > 0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.fillPath(pill, palette().color(QPalette::Window));
    }
    QLabel::paintEvent(event);
}

void BadgeLabel::layoutSubviews()
{
    if (!m_widthFollowsText)
        return;
    const int width = fittingWidth();
    if (width != this->width())
        resize(width, height());
}

QSize BadgeLabel::sizeHint() const
{
    return {fittingWidth(), QLabel::sizeHint().height()};
}

void BadgeLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // An owner's new frame keeps its origin and height; the width stays the text's.
    layoutSubviews();
}

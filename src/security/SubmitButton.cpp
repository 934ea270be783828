/*
 * Draws a fixed-height accent pill with a centred title. setActive drives the enabled state, and
 * both paint colours follow from it: paintEvent takes the title colour from titleColor, which
 * reads isEnabled. The fill darkens while the button is held down.
 */
#include "SubmitButton.h"

#include "SecurityStyle.h"

#include "extensions/KXString.h"

#include <QPainter>
#include <QPainterPath>

SubmitButton::SubmitButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setFont(KXString::systemFontOfSize(SecurityStyle::kSubmitButtonFontSize));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(SecurityStyle::kSubmitButtonHeight);
    // The button starts disabled, with a pale title, until the owner calls setActive(true).
    setActive(false);
}

void SubmitButton::setActive(bool active)
{
    setEnabled(active);
    update();
}

void SubmitButton::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

QColor SubmitButton::titleColor() const
{
    return isEnabled() ? QColor(Qt::white) : SecurityStyle::kDisabledTitle;
}

void SubmitButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // The radius is capped at half the height so the ends stay round. For example, a 30-pixel-high
    // button set to radius 20 draws with radius 15.
    const double radius = qMin(box.height() / 2.0, m_cornerRadius);
    QPainterPath pill;
    pill.addRoundedRect(box, radius, radius);
    painter.fillPath(pill, isDown() ? SecurityStyle::kAccent.darker(110) : SecurityStyle::kAccent);
    painter.setPen(titleColor());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

/*
 * Draws a push button as a rounded fill in the invitation accent colour with its title centred.
 * The title is white when the button is enabled and the given pale colour when it is disabled.
 */
#include "AccentButton.h"

#include "InviteStyle.h"

#include "extensions/KXString.h"

#include <QPainter>
#include <QPainterPath>

AccentButton::AccentButton(const QString &title, double cornerRadius, int fontSize, const QColor &disabledTitleColor,
                           QWidget *parent)
    : QPushButton(title, parent)
    , m_cornerRadius(cornerRadius)
    , m_disabledTitleColor(disabledTitleColor)
{
    setFont(KXString::systemFontOfSize(fontSize));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // The button starts disabled until setActive(true).
    setActive(false);
}

void AccentButton::setActive(bool active)
{
    setEnabled(active);
    update();
}

QColor AccentButton::titleColor() const
{
    return isEnabled() ? QColor(Qt::white) : m_disabledTitleColor;
}

void AccentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // The radius is capped at half the height: a 44-high button asked for 30 gets 22, a full pill.
    const double radius = qMin(box.height() / 2.0, m_cornerRadius);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    // While pressed, the fill is darker(110).
    painter.fillPath(shape, isDown() ? InviteStyle::kAccent.darker(110) : InviteStyle::kAccent);
    painter.setPen(titleColor());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

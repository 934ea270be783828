/*
 * Paints the login forms' main button itself instead of leaving it to the style. It draws an
 * antialiased rounded rectangle in the fill colour, darkened while pressed, an optional one-pixel
 * border, and the centred title in the title colour. Each setter stores its colour and schedules a
 * repaint.
 */
#include "PillButton.h"

#include "LoginStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

PillButton::PillButton(const QString &title, QWidget *parent)
    : QPushButton(title, parent)
    , m_fillColor(LoginStyle::kAccent)
{
    QFont font = QApplication::font();
    font.setPixelSize(LoginStyle::kMainButtonFontSize);
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PillButton::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void PillButton::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void PillButton::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void PillButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel border stroke, centred on the path, lies on whole
    // pixels inside the widget rather than being clipped at its edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = qMin(box.height() / 2.0, LoginStyle::kMainButtonRadius);
    QPainterPath pill;
    pill.addRoundedRect(box, radius, radius);
    painter.fillPath(pill, isDown() ? m_fillColor.darker(110) : m_fillColor);
    if (m_borderColor.isValid()) {
        painter.setPen(QPen(m_borderColor, 1));
        painter.drawPath(pill);
    }
    painter.setPen(m_titleColor);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

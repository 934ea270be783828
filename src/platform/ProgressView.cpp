/*
 * Paints a thin bar: a track, a filled part from the left edge, then an optional border, all
 * clipped to a rounded rectangle; each setter stores its value and calls update() so the next
 * paint shows it.
 */
#include "ProgressView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

ProgressView::ProgressView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProgressView::setProgress(float progress)
{
    // NaN is tested first because clamping it would still give NaN; 1.4 becomes 1 and -0.2 becomes
    // 0.
    const float clamped = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    update();
}

void ProgressView::setProgressTintColor(const QColor &color)
{
    m_progressTint = color;
    update();
}

void ProgressView::setTrackTintColor(const QColor &color)
{
    m_trackTint = color;
    update();
}

void ProgressView::setBorder(double width, const QColor &color)
{
    m_borderWidth = qMax(0.0, width);
    m_borderColor = color;
    update();
}

void ProgressView::setCornerRadius(double radius)
{
    m_cornerRadius = qMax(0.0, radius);
    update();
}

void ProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    // Clipping keeps the square fill rectangles inside the rounded corners.
    painter.setClipPath(clip);
    if (m_trackTint.alpha() > 0)
        painter.fillRect(bounds, m_trackTint);
    if (m_progress > 0)
        painter.fillRect(QRectF(0, 0, filledWidth(), bounds.height()), m_progressTint);
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        // The border lies inside the bounds, over the fill, as a layer border does.
        const double half = m_borderWidth / 2;
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so the rectangle is inset by half its width; width 2 and
        // radius 5 give an inset of 1 and radius 4.
        painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), qMax(0.0, m_cornerRadius - half),
                                qMax(0.0, m_cornerRadius - half));
    }
}

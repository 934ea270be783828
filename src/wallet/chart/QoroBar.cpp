/*
 * Draws one bar that grows: setGradePercent lays a vertical path up to the grade's height and
 * animates the line item's strokeEnd from 0 to 1, and paintEvent draws that share of the path
 * inside a white rounded box, so each repaint during the animation shows a longer bar.
 */
#include "QoroBar.h"

#include "QoroColor.h"

#include "platform/Animation.h"

#include <QPainter>

QoroBar::QoroBar(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bar"));
    setGeometry(frame);
    m_chartLine.kind = QoroChartItem::Kind::Line;
    m_chartLine.lineCap = Qt::SquareCap;
    m_chartLine.fillColor = Qt::white;
    m_chartLine.lineWidth = frame.width();
    // Nothing shows until a grade is set.
    m_chartLine.strokeEnd = 0;
}

void QoroBar::setGradePercent(float gradePercent)
{
    if (gradePercent == 0)
        return;
    m_gradePercent = gradePercent;
    const double x = width() / 2.0;
    QPainterPath path;
    // Starts 30 below the box, where the clip hides it; with height 100 and grade 0.5 the line
    // runs from y 130 up to y 65.
    path.moveTo(x, height() + 30.0);
    path.lineTo(x, (1 - double(gradePercent)) * height() + 15);
    m_chartLine.path = path;
    m_chartLine.strokeColor = m_barColor.isValid() ? m_barColor : QoroColor::green();

    // A new animation under the same key replaces the running one.
    if (m_strokeEndAnimation)
        m_strokeEndAnimation->stop();
    m_chartLine.strokeEnd = 0;
    Animation *animation = Animation::animate(1.5, Animation::Curve::EaseInOut);
    animation->animateValue(this, 0.0, 1.0, [this](const QVariant &value) {
        m_chartLine.strokeEnd = value.toDouble();
        update();
    });
    // The bar may be gone when the animation ends, hence the guarded pointer; a newer animation
    // set by a later call is left in place.
    animation->setCompletion([bar = QPointer<QoroBar>(this), animation](bool) {
        if (!bar)
            return;
        // The layer's own value after the animation: past the end, so the whole line shows.
        bar->m_chartLine.strokeEnd = 2;
        if (bar->m_strokeEndAnimation == animation)
            bar->m_strokeEndAnimation = nullptr;
        bar->update();
    });
    m_strokeEndAnimation = animation;
    animation->start();
}

void QoroBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 2, 2);
    painter.setClipPath(box);
    painter.fillRect(rect(), Qt::white);

    // Values above 1, such as the 2 set on completion, draw the whole line.
    const double shown = qBound(0.0, m_chartLine.strokeEnd, 1.0);
    if (shown <= 0 || m_chartLine.path.elementCount() < 2)
        return;
    const QPointF from = m_chartLine.path.elementAt(0);
    const QPointF to = m_chartLine.path.elementAt(1);
    painter.setPen(QPen(m_chartLine.strokeColor, m_chartLine.lineWidth, Qt::SolidLine, m_chartLine.lineCap));
    painter.drawLine(from, from + (to - from) * shown);
}

/*
 * Tracks one press and one drag for a drag surface with two flags. beginDrag() clears the press so
 * its release cannot count as a tap, and endDrag() reports and clears the drag. rubberBand() needs
 * no state: it clamps a wanted offset or halves the distance past either end.
 */
#include "SurfaceGesture.h"

#include <QApplication>
#include <QMouseEvent>

void SurfaceGesture::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_pressPos = event->position();
    event->accept();
}

bool SurfaceGesture::releaseIsTap(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return false;
    }
    event->accept();
    m_pressed = false;
    // A press cancelled by a drag is released far away: no tap.
    return (event->position() - m_pressPos).manhattanLength() < QApplication::startDragDistance();
}

void SurfaceGesture::beginDrag(double offset)
{
    m_pressed = false;
    m_dragging = true;
    m_dragStartOffset = offset;
}

bool SurfaceGesture::endDrag()
{
    const bool was = m_dragging;
    m_dragging = false;
    return was;
}

double SurfaceGesture::rubberBand(double raw, double minimum, double maximum, bool stretchesLow, bool stretchesHigh)
{
    if (raw < minimum)
        return stretchesLow ? minimum - (minimum - raw) * kRubberBand : minimum;
    if (raw > maximum)
        return stretchesHigh ? maximum + (raw - maximum) * kRubberBand : maximum;
    return raw;
}

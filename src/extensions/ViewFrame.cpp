/*
 * Reads a widget's geometry as doubles and writes it back in whole pixels: getters widen the
 * integer position and size, and setters round through px, then move or resize, taking the
 * untouched coordinate or dimension from the widget.
 */
#include "ViewFrame.h"

#include <QWidget>

namespace {
int px(double points)
{
    return qRound(points);
}
} // namespace

double ViewFrame::left() const { return m_view->x(); }
void ViewFrame::setLeft(double left) const { m_view->move(px(left), m_view->y()); }
double ViewFrame::top() const { return m_view->y(); }
void ViewFrame::setTop(double top) const { m_view->move(m_view->x(), px(top)); }
double ViewFrame::right() const { return m_view->x() + m_view->width(); }
// The current width is kept: setRight(100) on a view 30 wide moves x to 70.
void ViewFrame::setRight(double right) const { m_view->move(px(right - m_view->width()), m_view->y()); }
double ViewFrame::bottom() const { return m_view->y() + m_view->height(); }
void ViewFrame::setBottom(double bottom) const { m_view->move(m_view->x(), px(bottom - m_view->height())); }
double ViewFrame::width() const { return m_view->width(); }
void ViewFrame::setWidth(double width) const { m_view->resize(px(width), m_view->height()); }
double ViewFrame::height() const { return m_view->height(); }
void ViewFrame::setHeight(double height) const { m_view->resize(m_view->width(), px(height)); }
double ViewFrame::centerX() const { return m_view->x() + m_view->width() / 2.0; }
void ViewFrame::setCenterX(double centerX) const
{
    // For a view 31 wide at x 0, centerX() is 15.5, and setCenterX(15.5) puts x back at px(0) = 0.
    m_view->move(px(centerX - m_view->width() / 2.0), m_view->y());
}
double ViewFrame::centerY() const { return m_view->y() + m_view->height() / 2.0; }
void ViewFrame::setCenterY(double centerY) const
{
    m_view->move(m_view->x(), px(centerY - m_view->height() / 2.0));
}
QPointF ViewFrame::origin() const { return m_view->pos(); }
// toPoint and toSize round each component to the nearest integer, as px does for the single
// setters.
void ViewFrame::setOrigin(const QPointF &origin) const { m_view->move(origin.toPoint()); }
QSizeF ViewFrame::size() const { return m_view->size(); }
void ViewFrame::setSize(const QSizeF &size) const { m_view->resize(size.toSize()); }

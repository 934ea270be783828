#pragma once

#include <QPointF>
#include <QSizeF>

class QWidget;

// Short accessors over a view's frame, in points (1 point = 1 pixel). Each setter
// changes only what it names and keeps the rest of the frame:
//
//     ViewFrame(label).setTop(ViewFrame(icon).bottom() + 10);
class ViewFrame final
{
public:
    explicit ViewFrame(QWidget *view) : m_view(view) {}

    double left() const;
    void setLeft(double left) const;
    double top() const;
    void setTop(double top) const;
    double right() const;               // x + width
    void setRight(double right) const;  // moves x, keeps the width
    double bottom() const;              // y + height
    void setBottom(double bottom) const; // moves y, keeps the height
    double width() const;
    void setWidth(double width) const;
    double height() const;
    void setHeight(double height) const;
    double centerX() const;
    void setCenterX(double centerX) const;
    double centerY() const;
    void setCenterY(double centerY) const;
    QPointF origin() const;
    void setOrigin(const QPointF &origin) const;
    QSizeF size() const;
    void setSize(const QSizeF &size) const;

private:
    QWidget *m_view;
};

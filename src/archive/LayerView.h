#pragma once

#include <QColor>
#include <QWidget>

// A view drawn the way the archive screens describe their boxes: a fill (clear by
// default), an optional border of a fractional width inside the edges, and rounded
// corners. Children are not clipped.
class LayerView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayerView)
public:
    explicit LayerView(QWidget *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    void setBorder(double width, const QColor &color);
    double borderWidth() const { return m_borderWidth; }
    QColor borderColor() const { return m_borderColor; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backgroundColor = Qt::transparent;
    QColor m_borderColor;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
};

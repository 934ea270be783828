#pragma once

#include <QColor>
#include <QWidget>

// A plain panel with a fill, an optional hairline border and optional rounded corners,
// painted by itself so that the widgets inside keep their own look.
class FormBoxView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormBoxView)
public:
    explicit FormBoxView(const QColor &fill, QWidget *parent = nullptr);

    void setBorderColor(const QColor &color);
    void setCornerRadius(double radius);
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    double m_radius = 0;
};

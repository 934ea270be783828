#pragma once

#include "QoroChartItem.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "platform/Animation.h"

// One bar of the bar style: a white rounded box in which a line as wide as the bar grows
// up to the bar's grade (0 to 1), animated over 1.5 s.
class QoroBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QoroBar)
public:
    explicit QoroBar(const QRect &frame, QWidget *parent = nullptr);

    float gradePercent() const { return m_gradePercent; }
    // 0 does nothing; any other grade lays the line out and animates it from nothing.
    void setGradePercent(float gradePercent);
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor &color) { m_barColor = color; }

    // The line that draws the bar (path, colour, width, cap and how much of it shows).
    const QoroChartItem &chartLine() const { return m_chartLine; }
    // The running stroke-end animation, or null.
    Animation *strokeEndAnimation() const { return m_strokeEndAnimation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_gradePercent = 0;
    QColor m_barColor;
    QoroChartItem m_chartLine;
    QPointer<Animation> m_strokeEndAnimation;
};

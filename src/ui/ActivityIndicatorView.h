/*
 * Declares the spinner widget: timer-driven steps, a spoke colour defaulting to light grey, and a
 * switch that hides it whenever it stops.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A small spinning indicator: twelve spokes turning while animating, hidden when stopped.
class ActivityIndicatorView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivityIndicatorView)
public:
    explicit ActivityIndicatorView(QWidget *parent = nullptr);
    ~ActivityIndicatorView() override;

    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Child of the widget; its active state is what isAnimating reports.
    QTimer *m_timer;
    QColor m_color = Qt::lightGray;
    int m_step = 0;
    bool m_hidesWhenStopped = true;
};

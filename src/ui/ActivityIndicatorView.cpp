/*
 * Draws a twelve-spoke spinner. An 80 ms timer steps m_step through 0 to 11 and repaints.
 * paintEvent fades each spoke by its distance behind the current step. Whether the widget shows
 * follows the timer and m_hidesWhenStopped. It starts hidden and lets every mouse event through.
 */
#include "ActivityIndicatorView.h"

#include <QPainter>
#include <QTimer>

ActivityIndicatorView::ActivityIndicatorView(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(20, 20);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Wraps at 12 so the step always names one of the twelve spokes; one full turn takes 12 ×
        // 80 ms, just under a second.
        m_step = (m_step + 1) % 12;
        update();
    });
    hide();
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

void ActivityIndicatorView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // Hides at once if stopped and hiding is now on; shows if stopped and hiding is now off.
    setVisible(isAnimating() || !hides);
}

void ActivityIndicatorView::startAnimating()
{
    m_timer->start();
    show();
}

void ActivityIndicatorView::stopAnimating()
{
    m_timer->stop();
    if (m_hidesWhenStopped)
        hide();
}

bool ActivityIndicatorView::isAnimating() const
{
    return m_timer->isActive();
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the shorter side, so the spinner fits a non-square widget; a 20 × 20 view gives radius
    // 10, spokes from 4.5 to 9 and a pen of max(1.5, 2) = 2.
    const double radius = qMin(width(), height()) / 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < 12; ++i) {
        QColor spoke = m_color;
        // The spoke at m_step is faintest (0.25) and the one just before it fullest (1.0); with
        // m_step 3, spoke 3 is 0.25, spoke 4 is about 0.32 and spoke 2 is 1.0.
        spoke.setAlphaF(0.25 + 0.75 * (((i - m_step + 12) % 12) / 11.0));
        painter.setPen(QPen(spoke, qMax(1.5, radius / 5), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        // Twelve turns of 30 degrees bring the painter back to where it started.
        painter.rotate(30);
    }
}

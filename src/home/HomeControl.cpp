#include "HomeControl.h"

#include <QPainter>

HomeControl::HomeControl(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void HomeControl::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The children draw everything; a background colour comes from autoFillBackground.
}

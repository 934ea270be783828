/*
 * Draws an order card's state badge. setState picks a background picture and label text for states
 * 1 to 9. paintEvent stretches that picture over the whole widget, and resizeEvent keeps the label
 * as a 12-pixel band across the middle.
 */
#include "PHStateImageView.h"

#include "OrderDetailStyle.h"

#include "network/OrderDisplayState.h"
#include "platform/Images.h"

#include <QLabel>
#include <QPainter>

namespace {

// The background picture of each display state, 1 to 9.
const char *const kImages[] = {
    "account_ico_statebg1.png", "account_ico_statebg1.png", "account_ico_statebg3.png",
    "account_ico_statebg4.png", "account_ico_statebg2.png", "account_ico_statebg2.png",
    "account_ico_statebg2.png", "account_ico_statebg2.png", "account_ico_statebg2.png",
};

} // namespace

PHStateImageView::PHStateImageView(quint64 state, QWidget *parent)
    : QWidget(parent)
{
    m_stateLabel = OrderDetailStyle::createLabel(this, QString(), 9, Qt::white);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setAlignment(Qt::AlignCenter);
    setState(state);
}

void PHStateImageView::setState(quint64 state)
{
    m_state = state;
    // An out-of-range state is still stored but keeps the old picture and text. A badge built with
    // 0 therefore stays blank, because its image starts null and paintEvent skips it.
    if (state < 1 || state > 9)
        return;
    // State 3 reads index 2, account_ico_statebg3.png.
    m_imageName = QLatin1String(kImages[state - 1]);
    m_image = Images::named(m_imageName);
    m_stateLabel->setText(OrderDisplayState::text(state));
    update();
}

// For a 40-pixel-high badge, the label spans y 12 to 24.
void PHStateImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Full width, 12 high, centred 2 above the middle.
    m_stateLabel->setGeometry(0, height() / 2 - 2 - 6, width(), 12);
}

void PHStateImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}

#pragma once

#include "OrderDetailHeaderView.h"

// The seven-row header of the harvester's order detail screen; row 7 is "分享方".
class OrderGainDetailControllerHeaderView final : public OrderDetailHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderGainDetailControllerHeaderView)
public:
    explicit OrderGainDetailControllerHeaderView(const QRect &frame, QWidget *parent = nullptr)
        : OrderDetailHeaderView(frame, QStringLiteral("分享方"), QColor(222, 78, 40), parent)
    {
    }
};

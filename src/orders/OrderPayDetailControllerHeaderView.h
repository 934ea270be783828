#pragma once

#include "OrderDetailHeaderView.h"

// The seven-row header of the payer's order detail screen; row 7 is "收获方".
class OrderPayDetailControllerHeaderView final : public OrderDetailHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderPayDetailControllerHeaderView)
public:
    explicit OrderPayDetailControllerHeaderView(const QRect &frame, QWidget *parent = nullptr)
        : OrderDetailHeaderView(frame, QStringLiteral("收获方"), QColor(255, 77, 33), parent)
    {
    }
};

#pragma once

#include "OrderPayDetailCellImageViewDelegate.h"
#include "OrderDetailController.h"

// "订单详情": one order as the payer's side sees it, with its proof groups.
class OrderPayDetailController final : public OrderDetailController, public OrderPayDetailCellImageViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderPayDetailController)
public:
    explicit OrderPayDetailController(QObject *parent = nullptr);

    void previewImagesWith(const QStringList &imageUrls, qint64 selectIndex) override;

protected:
    OrderDetailHeaderView *makeHeaderView(const QRect &frame) const override;
    void registerCells(TableView *table) override;
    void configureCell(TableViewCell *cell, const ProofList &group) override;
};

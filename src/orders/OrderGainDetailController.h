/*
 * Declares the harvester-side detail screen as both the shared order detail controller and the
 * delegate its own proof cells report to. Each thumbnail tap therefore comes back to
 * previewImagesWith on the same object.
 */
#pragma once

#include "OrderGainDetailCellImageViewDelegate.h"
#include "OrderDetailController.h"

// "订单详情": one order as the harvester's side sees it, with its proof groups.
class OrderGainDetailController final : public OrderDetailController, public OrderGainDetailCellImageViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderGainDetailController)
public:
    explicit OrderGainDetailController(QObject *parent = nullptr);

    void previewImagesWith(const QStringList &imageUrls, qint64 selectIndex) override;

protected:
    OrderDetailHeaderView *makeHeaderView(const QRect &frame) const override;
    void registerCells(TableView *table) override;
    void configureCell(TableViewCell *cell, const ProofList &group) override;
};

/*
 * Supplies the harvester-side hooks of the shared order detail controller. The base gets
 * "harvest", the harvest header and cell classes are used, and each configured cell reports
 * thumbnail taps back here, which opens the image browser at the tapped index.
 */
#include "OrderGainDetailController.h"

#include "OrderGainDetailCell.h"
#include "OrderGainDetailControllerHeaderView.h"

OrderGainDetailController::OrderGainDetailController(QObject *parent)
    : OrderDetailController(QStringLiteral("harvest"), parent)
{
}

void OrderGainDetailController::previewImagesWith(const QStringList &imageUrls, qint64 selectIndex)
{
    presentBrowser(imageUrls, selectIndex);
}

OrderDetailHeaderView *OrderGainDetailController::makeHeaderView(const QRect &frame) const
{
    return new OrderGainDetailControllerHeaderView(frame);
}

void OrderGainDetailController::registerCells(TableView *table)
{
    table->registerClass<OrderGainDetailCell>(QStringLiteral("cell"));
}

void OrderGainDetailController::configureCell(TableViewCell *cell, const ProofList &group)
{
    // A cell of any other class is returned untouched, with no delegate and no content.
    if (auto *proofCell = qobject_cast<OrderGainDetailCell *>(cell)) {
        proofCell->setDelegate(this);
        proofCell->updateContentInfoWithModel(group);
    }
}

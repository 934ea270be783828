/*
 * Supplies the payer-side hooks of the shared order detail controller. The base gets "payout", the
 * payer's header and cells are made and registered under "cell", and each configured cell reports
 * thumbnail taps back here to open the image browser at the tapped index.
 */
#include "OrderPayDetailController.h"

#include "OrderPayDetailCell.h"
#include "OrderPayDetailControllerHeaderView.h"

OrderPayDetailController::OrderPayDetailController(QObject *parent)
    : OrderDetailController(QStringLiteral("payout"), parent)
{
}

void OrderPayDetailController::previewImagesWith(const QStringList &imageUrls, qint64 selectIndex)
{
    presentBrowser(imageUrls, selectIndex);
}

OrderDetailHeaderView *OrderPayDetailController::makeHeaderView(const QRect &frame) const
{
    return new OrderPayDetailControllerHeaderView(frame);
}

void OrderPayDetailController::registerCells(TableView *table)
{
    table->registerClass<OrderPayDetailCell>(QStringLiteral("cell"));
}

void OrderPayDetailController::configureCell(TableViewCell *cell, const ProofList &group)
{
    // A cell of any other class is left as it is, with no delegate and no content.
    if (auto *proofCell = qobject_cast<OrderPayDetailCell *>(cell)) {
        proofCell->setDelegate(this);
        proofCell->updateContentInfoWithModel(group);
    }
}

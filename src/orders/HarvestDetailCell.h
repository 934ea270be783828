#pragma once

#include "OrderCardCell.h"

#include "network/OrderDivisionForHarvestListModel.h"

#include <QPointer>

class DetailHarvestProtocol;

// One order of a harvest request as the harvester sees it: the payer, a mark when another
// payer took the order over, the referrer, the harvester's action row and the state badge.
class HarvestDetailCell final : public OrderCardCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HarvestDetailCell)
public:
    explicit HarvestDetailCell(const QString &reuseIdentifier = QString());

    // Fills the card for one order; the delegate (a QObject) is held weakly.
    void showContentWithOrderDetailModel(const OrderDivisionForHarvestListModel &model,
                                         DetailHarvestProtocol *delegate, qint64 index);

    const OrderDivisionForHarvestListModel &orderDetailModel() const { return m_orderDetailModel; }
    DetailHarvestProtocol *delegate() const;
    void setDelegate(DetailHarvestProtocol *delegate);

    QLabel *takeoverImageView() const { return m_takeoverImageView; }
    int takeoverWidth() const { return m_takeoverWidth; }

    void dialTelephoneClick() override;
    void dialParentPhoneClick() override;

private:
    OrderDivisionForHarvestListModel m_orderDetailModel;
    QPointer<QObject> m_delegateObject;
    DetailHarvestProtocol *m_delegate = nullptr;
    QLabel *m_takeoverImageView = nullptr;
    int m_takeoverWidth = 0;
};

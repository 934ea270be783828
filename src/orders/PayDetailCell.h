#pragma once

#include "OrderCardCell.h"

#include "network/OrderDivisionForPayoutListModel.h"

#include <QPointer>

class DetailPayoutProtocol;

// One order of a payout request as the payer sees it: the harvester to pay, the accounts to
// pay into with copy buttons, the referrer, the payer's action row and the state badge.
class PayDetailCell final : public OrderCardCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayDetailCell)
public:
    explicit PayDetailCell(const QString &reuseIdentifier = QString());

    // Fills the card for one order; the delegate (a QObject) is held weakly.
    void showContentWithOrderDetailModel(const OrderDivisionForPayoutListModel &model,
                                         DetailPayoutProtocol *delegate, qint64 index);

    const OrderDivisionForPayoutListModel &orderDetailModel() const { return m_orderDetailModel; }
    DetailPayoutProtocol *delegate() const;
    void setDelegate(DetailPayoutProtocol *delegate);

    QLabel *alipayAccount() const { return m_alipayAccount; }
    QLabel *theBankNameLabel() const { return m_theBankNameLabel; }
    QLabel *bankAddress() const { return m_bankAddress; }
    QLabel *bankNumber() const { return m_bankNumber; }
    QPushButton *alipayCopyButton() const { return m_alipayCopyButton; }
    QPushButton *bankCopyButton() const { return m_bankCopyButton; }

    void dialTelephoneClick() override;
    void dialParentPhoneClick() override;
    void copyAlipayNumberClick();
    void copyBankNumberClick();

private:
    QPushButton *copyButton();

    OrderDivisionForPayoutListModel m_orderDetailModel;
    QPointer<QObject> m_delegateObject;
    DetailPayoutProtocol *m_delegate = nullptr;
    QLabel *m_alipayAccount;
    QLabel *m_theBankNameLabel;
    QLabel *m_bankAddress;
    QLabel *m_bankNumber;
    QPushButton *m_alipayCopyButton;
    QPushButton *m_bankCopyButton;
};

#pragma once

#include "DetailPayoutProtocol.h"
#include "RequestDetailListVC.h"

#include "network/OrderDivisionForPayoutListModel.h"
#include "orders/WalletPayoutList.h"

#include <optional>

// "分享详情": the orders into which one of the member's payout requests was split, as the
// payer sees them, under the request's summary header. The payer dials, copies, chats and
// confirms payments from the cards. Leaving it by its back button runs the block given at
// creation once (the list that opened it clears the request's badge), then pops.
class PayDetailListVC final : public RequestDetailListVC, public DetailPayoutProtocol
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayDetailListVC)
public:
    explicit PayDetailListVC(std::function<void()> block, QObject *parent = nullptr);

    void setWalletPayoutModel(const WalletPayoutList &model) { m_walletPayoutModel = model; }
    const std::optional<WalletPayoutList> &walletPayoutModel() const { return m_walletPayoutModel; }
    const QList<OrderDivisionForPayoutListModel> &dataSource() const { return m_dataSource; }
    TableView *payListTableView() { return listTableView(); }

    void RefreshPayDetailList() override;

    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    void harvestPhoneButtonDidOnclick(qint64 index) override;
    void harvestParentPhoneButtonDidOnclick(qint64 index) override;
    void payAlipayAccountDidCopyed(qint64 index) override;
    void payBankCardNumberDidCopyed(qint64 index) override;
    void payTheConversationButtonDidonclick(qint64 index) override;
    void payTheConfirmButtonDidonclick(qint64 index) override;
    void payTheEvaluateButtonDidonclick(qint64 index) override;
    void payTheReportButtonDidonclick(qint64 index) override;
    void payTheAppealButtonDidonclick(qint64 index) override;

protected:
    OrderRequestMessageManager *messageManager() const override;
    const WalletListRecord *requestRecord() const override;
    void registerCells(TableView *table) override;
    qint64 rowCount() const override { return m_dataSource.size(); }
    int theStateAt(qint64 row) const override { return m_dataSource.at(row).theState; }
    QString orderIdAt(qint64 row) const override { return m_dataSource.at(row).tableId; }
    void sendRequest(std::function<void(const QJsonObject &)> success,
                     std::function<void(const QString &)> failure) override;
    bool applyReply(const QJsonObject &reply) override;
    ViewController *orderDetailScreen(const QString &orderId) const override;

private:
    void copyToPasteboard(const QString &text);

    std::optional<WalletPayoutList> m_walletPayoutModel;
    QList<OrderDivisionForPayoutListModel> m_dataSource;
};

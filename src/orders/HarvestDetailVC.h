#pragma once

#include "DetailHarvestProtocol.h"
#include "RequestDetailListVC.h"

#include "network/OrderDivisionForHarvestListModel.h"
#include "orders/WalletHarvestList.h"

#include <QPointer>
#include <optional>

#include "ui/BottomPassManager.h"

// "收获详情": the orders into which one of the member's harvest requests was split, as the
// harvester sees them, under the request's summary header. The harvester dials, chats and
// approves received payments with the safe password. Leaving it by its back button runs the
// block given at creation once (the list that opened it clears the request's badge), then pops.
class HarvestDetailVC final : public RequestDetailListVC, public DetailHarvestProtocol
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HarvestDetailVC)
public:
    explicit HarvestDetailVC(std::function<void()> block, QObject *parent = nullptr);

    void setWalletHarvestModel(const WalletHarvestList &model) { m_walletHarvestModel = model; }
    const std::optional<WalletHarvestList> &walletHarvestModel() const { return m_walletHarvestModel; }
    const QList<OrderDivisionForHarvestListModel> &dataSource() const { return m_dataSource; }
    TableView *harvestListTableView() { return listTableView(); }
    BottomPassManager *thePassManager() const { return m_thePassManager; }

    void RefreshHarvestDetailList() override;

    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    void payPhoneButtonDidOnclick(qint64 index) override;
    void payParentPhoneButtonDidOnclick(qint64 index) override;
    void harvestTheConversationButtonDidonclick(qint64 index) override;
    void harvestTheApprovalButtonDidonclick(qint64 index) override;
    void harvestTheEvaluateButtonDidonclick(qint64 index) override;
    void harvestTheReportButtonDidonclick(qint64 index) override;
    void harvestTheAppealButtonDidonclick(qint64 index) override;

    // Sends the approval; the password as typed (the request hashes it).
    void startDivisionApproveRequest(const QString &orderId, const QString &password);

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
    std::optional<WalletHarvestList> m_walletHarvestModel;
    QList<OrderDivisionForHarvestListModel> m_dataSource;
    QPointer<BottomPassManager> m_thePassManager;
};

/*
 * Declares the P ledger list, which adapts the shared paged list to the P reply model through its
 * hooks. Each hook forwards to m_rows, which keeps the rows and the last reply.
 */
#pragma once

#include "LastReplyPagedListVC.h"
#include "WalletFlowPListForMeModel.h"

// "P钱包明细": the bookings of the member's P wallet in the server's order, 15 to a page.
class WalletFlowPListVC final : public LastReplyPagedListVC
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowPListVC)
public:
    explicit WalletFlowPListVC(QObject *parent = nullptr);

    void requestWalletFlowPListWithPageNumber(int pageNumber, int countPerPage);

    TableView *pWalletListTableView() { return listTableView(); }
    const QList<WalletFlowPList> &dataSource() const { return m_rows.dataSource; }
    // Empty until a reply has been applied.
    const std::optional<WalletFlowPListForMeModel> &pListForMeModel() const { return m_rows.lastReply; }

    // TableViewDataSource
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    KXRequest *makeRequest(int pageNumber, int countPerPage) const override;
    // Forwards the parsed reply to m_rows and returns whatever it reports.
    bool applyReply(const QJsonObject &reply) override { return m_rows.apply(reply); }
    // The paging state of the last reply; the base compares the two values when it pages.
    int lastPageNumber() const override { return m_rows.pageNumber(); }
    int lastTotalPage() const override { return m_rows.totalPage(); }
    qint64 rowCount() const override { return m_rows.dataSource.size(); }
    void registerCell(TableView *tableView) override;

private:
    // The member pointer picks the list inside each reply whose entries become the rows.
    LastReplyRows<WalletFlowPListForMeModel, WalletFlowPList, &WalletFlowPListForMeModel::walletFlowPList> m_rows;
};

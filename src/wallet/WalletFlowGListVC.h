/*
 * Declares the G-ledger list controller. Its paging state lives in a LastReplyRows member, which
 * keeps the row list and the last reply, and the protected overrides read that member for the base
 * class. The public getters give the same table, rows and reply under the names this screen uses.
 */
#pragma once

#include "LastReplyPagedListVC.h"
#include "WalletFlowGListForMeModel.h"

// "G钱包明细": the bookings of the member's G wallet in the server's order, 15 to a page.
class WalletFlowGListVC final : public LastReplyPagedListVC
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowGListVC)
public:
    explicit WalletFlowGListVC(QObject *parent = nullptr);

    void requestWalletFlowGListWithPageNumber(int pageNumber, int countPerPage);

    TableView *gWalletListTableView() { return listTableView(); }
    const QList<WalletFlowGList> &dataSource() const { return m_rows.dataSource; }
    // This is a std::optional, so it may hold no reply at all.
    const std::optional<WalletFlowGListForMeModel> &gListForMeModel() const { return m_rows.lastReply; }

    // TableViewDataSource
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    KXRequest *makeRequest(int pageNumber, int countPerPage) const override;
    // Passes the reply's JSON to m_rows and returns whether it was applied.
    bool applyReply(const QJsonObject &reply) override { return m_rows.apply(reply); }
    int lastPageNumber() const override { return m_rows.pageNumber(); }
    int lastTotalPage() const override { return m_rows.totalPage(); }
    qint64 rowCount() const override { return m_rows.dataSource.size(); }
    void registerCell(TableView *tableView) override;

private:
    // The template arguments are the reply model, the row type, and the reply member that holds a
    // page's rows.
    LastReplyRows<WalletFlowGListForMeModel, WalletFlowGList, &WalletFlowGListForMeModel::walletFlowGList> m_rows;
};

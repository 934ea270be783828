/*
 * Declares the share-detail screen: LastReplyPagedListVC does the paging, and m_rows keeps the
 * payout rows and the last reply. The overrides connect the base class to m_rows. applyReply moves
 * a reply into the rows, and the page numbers and the row count are read back from m_rows.
 */
#pragma once

#include "FinanceDetailRecordProtocol.h"
#include "LastReplyPagedListVC.h"
#include "OrderDivisionPayoutRecordModel.h"

// "分享明细": the orders in which the member paid, 15 to a page; a row's call button dials the other member.
class ShareDetailListVC final : public LastReplyPagedListVC, public FinanceDetailRecordProtocol
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareDetailListVC)
public:
    explicit ShareDetailListVC(QObject *parent = nullptr);

    void requestShareDetailRecordListWithPageNumber(int pageNumber, int countPerPage);

    // Another name for the base class's lazily built table.
    TableView *shareDetialListTableView() { return listTableView(); }
    const QList<OrderDivisionList> &dataSource() const { return m_rows.dataSource; }
    // Empty until the first well-formed reply; each later reply replaces it while its rows are
    // appended or replace the list.
    const std::optional<OrderDivisionPayoutRecordModel> &payoutRecordModel() const { return m_rows.lastReply; }

    // FinanceDetailRecordProtocol: nothing for an empty number.
    void dialTelephone(const QString &phoneNumber) override;

    // TableViewDataSource
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    KXRequest *makeRequest(int pageNumber, int countPerPage) const override;
    bool applyReply(const QJsonObject &reply) override { return m_rows.apply(reply); }
    // Both 0 before any reply, which LastReplyRows returns when lastReply is empty.
    int lastPageNumber() const override { return m_rows.pageNumber(); }
    int lastTotalPage() const override { return m_rows.totalPage(); }
    qint64 rowCount() const override { return m_rows.dataSource.size(); }
    void registerCell(TableView *tableView) override;

private:
    // The third template argument names the reply member whose orders are moved into dataSource.
    LastReplyRows<OrderDivisionPayoutRecordModel, OrderDivisionList, &OrderDivisionPayoutRecordModel::orderDivisionList> m_rows;
};

/*
 * Lists the M wallet's bookings page by page. The shared paged list drives the requests, with
 * makeRequest supplying the M API. The rows kept in m_rows feed cellForRowAtIndexPath.
 */
#include "WalletFlowMListVC.h"

#include "WalletFlowMListCell.h"
#include "WalletFlowMListForMeAPI.h"

// Passes the list's title, the text for an empty list, the table's object name and the ledger row
// height shared with the P list.
WalletFlowMListVC::WalletFlowMListVC(QObject *parent)
    : LastReplyPagedListVC({QStringLiteral("M钱包明细"), QStringLiteral("您的M钱包明细还空着"),
                            QStringLiteral("mWalletListTableView"), WalletFlowListCell::kRowHeight},
                           parent)
{
}

void WalletFlowMListVC::requestWalletFlowMListWithPageNumber(int pageNumber, int countPerPage)
{
    // requestPage is the base's entry point; it reaches back into makeRequest for the request
    // object.
    requestPage(pageNumber, countPerPage);
}

KXRequest *WalletFlowMListVC::makeRequest(int pageNumber, int countPerPage) const
{
    return new WalletFlowMListForMeAPI(pageNumber, countPerPage);
}

void WalletFlowMListVC::registerCell(TableView *tableView)
{
    tableView->registerClass<WalletFlowMListCell>(kCellIdentifier);
}

TableViewCell *WalletFlowMListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<WalletFlowMListCell>(kCellIdentifier, indexPath);
    // Set on every dequeue, because a reused cell may come back in any state.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // at() needs the row to be below dataSource's size; the row count comes from the same list.
    cell->showContentValueWithModel(m_rows.dataSource.at(indexPath.row));
    return cell;
}

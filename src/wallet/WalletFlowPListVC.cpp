/*
 * Lists the P wallet's bookings page by page. The shared paged list drives the requests, with
 * makeRequest supplying the P API. The rows kept in m_rows feed cellForRowAtIndexPath.
 */
#include "WalletFlowPListVC.h"

#include "WalletFlowPListCell.h"
#include "WalletFlowPListForMeAPI.h"

// Passes the list's title, the text for an empty list, the table's object name and the ledger row
// height shared with the M list.
WalletFlowPListVC::WalletFlowPListVC(QObject *parent)
    : LastReplyPagedListVC({QStringLiteral("P钱包明细"), QStringLiteral("您的P钱包明细还空着"),
                            QStringLiteral("pWalletListTableView"), WalletFlowListCell::kRowHeight},
                           parent)
{
}

void WalletFlowPListVC::requestWalletFlowPListWithPageNumber(int pageNumber, int countPerPage)
{
    // requestPage is the base's entry point; it reaches back into makeRequest for the request
    // object.
    requestPage(pageNumber, countPerPage);
}

KXRequest *WalletFlowPListVC::makeRequest(int pageNumber, int countPerPage) const
{
    return new WalletFlowPListForMeAPI(pageNumber, countPerPage);
}

void WalletFlowPListVC::registerCell(TableView *tableView)
{
    tableView->registerClass<WalletFlowPListCell>(kCellIdentifier);
}

TableViewCell *WalletFlowPListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<WalletFlowPListCell>(kCellIdentifier, indexPath);
    // Set on every dequeue, because a reused cell may come back in any state.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // at() needs the row to be below dataSource's size; the row count comes from the same list.
    cell->showContentValueWithModel(m_rows.dataSource.at(indexPath.row));
    return cell;
}

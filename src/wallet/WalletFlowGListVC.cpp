/*
 * The G wallet's ledger, built on LastReplyPagedListVC. This class supplies the title, the empty
 * text, the table's object name and the row height, and overrides the request, the cell class and
 * the row filling.
 */
#include "WalletFlowGListVC.h"

#include "WalletFlowGListCell.h"
#include "WalletFlowGListForMeAPI.h"

WalletFlowGListVC::WalletFlowGListVC(QObject *parent)
    : LastReplyPagedListVC({QStringLiteral("G钱包明细"), QStringLiteral("您的G钱包明细还空着"),
                            QStringLiteral("gWalletListTableView"), WalletFlowListCell::kRowHeight},
                           parent)
{
}

void WalletFlowGListVC::requestWalletFlowGListWithPageNumber(int pageNumber, int countPerPage)
{
    // The named entry point only forwards to the base paging.
    requestPage(pageNumber, countPerPage);
}

KXRequest *WalletFlowGListVC::makeRequest(int pageNumber, int countPerPage) const
{
    // The page number and page size go to the API unchanged.
    return new WalletFlowGListForMeAPI(pageNumber, countPerPage);
}

void WalletFlowGListVC::registerCell(TableView *tableView)
{
    tableView->registerClass<WalletFlowGListCell>(kCellIdentifier);
}

TableViewCell *WalletFlowGListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<WalletFlowGListCell>(kCellIdentifier, indexPath);
    // Rows cannot be selected.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The row comes from the list that the last applied reply built up in m_rows.
    cell->showContentValueWithModel(m_rows.dataSource.at(indexPath.row));
    return cell;
}

/*
 * The takeover record list, built on LastReplyPagedListVC. This class supplies the title, the
 * empty text, the table's object name and the row height, and overrides the request
 * (OrderDivisionTakingOverRecordAPI), the cell class and the row filling. Each cell gets this
 * controller as its delegate, and the controller offers dialTelephone.
 */
#include "TakeoverDetailListVC.h"

#include "OrderDivisionTakingOverRecordAPI.h"
#include "TakeoverDetailListCell.h"

#include "platform/Dialer.h"

TakeoverDetailListVC::TakeoverDetailListVC(QObject *parent)
    : LastReplyPagedListVC({QStringLiteral("接管明细"), QStringLiteral("您的接管明细还空着"), QStringLiteral("takeoverDetialListTableView"),
                            FinanceDetailRecordCell::kRowHeight},
                           parent)
{
}

void TakeoverDetailListVC::requestTakingOverDetailRecordListWithPageNumber(int pageNumber, int countPerPage)
{
    // The named entry point only forwards to the base paging.
    requestPage(pageNumber, countPerPage);
}

KXRequest *TakeoverDetailListVC::makeRequest(int pageNumber, int countPerPage) const
{
    return new OrderDivisionTakingOverRecordAPI(pageNumber, countPerPage);
}

void TakeoverDetailListVC::registerCell(TableView *tableView)
{
    // Registered under the same kCellIdentifier that cellForRowAtIndexPath dequeues with.
    tableView->registerClass<TakeoverDetailListCell>(kCellIdentifier);
}

TableViewCell *TakeoverDetailListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<TakeoverDetailListCell>(kCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // Makes this controller the delegate of each cell as it is reused.
    cell->setDelegate(this);
    cell->showContentValueWithModel(m_rows.dataSource.at(indexPath.row));
    return cell;
}

void TakeoverDetailListVC::dialTelephone(const QString &phoneNumber)
{
    // Only digits and one leading "+" of the number are dialled.
    if (!phoneNumber.isEmpty())
        Dialer::dialTelephone(phoneNumber);
}

/*
 * Fills the paged list with payout records. Each page request is an OrderDivisionPayoutRecordAPI,
 * and each row is a ShareDetailListCell showing the record at that row. A row's cell calls back
 * here to dial a number.
 */
#include "ShareDetailListVC.h"

#include "OrderDivisionPayoutRecordAPI.h"
#include "ShareDetailListCell.h"

#include "platform/Dialer.h"

ShareDetailListVC::ShareDetailListVC(QObject *parent)
    : LastReplyPagedListVC({QStringLiteral("分享明细"), QStringLiteral("您的分享明细还空着"), QStringLiteral("shareDetialListTableView"),
                            FinanceDetailRecordCell::kRowHeight},
                           parent)
{
}

void ShareDetailListVC::requestShareDetailRecordListWithPageNumber(int pageNumber, int countPerPage)
{
    // A public name for requestPage: it passes through the same ticket check, so it may send
    // nothing.
    requestPage(pageNumber, countPerPage);
}

KXRequest *ShareDetailListVC::makeRequest(int pageNumber, int countPerPage) const
{
    return new OrderDivisionPayoutRecordAPI(pageNumber, countPerPage);
}

void ShareDetailListVC::registerCell(TableView *tableView)
{
    tableView->registerClass<ShareDetailListCell>(kCellIdentifier);
}

TableViewCell *ShareDetailListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<ShareDetailListCell>(kCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setDelegate(this);
    // indexPath.row indexes m_rows.dataSource, whose size is what rowCount reports to the table.
    cell->showContentValueWithModel(m_rows.dataSource.at(indexPath.row));
    return cell;
}

void ShareDetailListVC::dialTelephone(const QString &phoneNumber)
{
    // Only digits and one leading "+" of the number are dialled.
    if (!phoneNumber.isEmpty())
        Dialer::dialTelephone(phoneNumber);
}

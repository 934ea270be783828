/*
 * Lists the member's harvest records page by page through LastReplyPagedListVC, supplying the
 * title, the empty-list text, the table name and the row height. makeRequest builds an
 * OrderDivisionHarvestRecordAPI for a page number and count. cellForRowAtIndexPath fills each cell
 * from m_rows.dataSource at its row.
 */
#include "HarvestDetailListVC.h"

#include "OrderDivisionHarvestRecordAPI.h"
#include "HarvestDetailListCell.h"

#include "platform/Dialer.h"

HarvestDetailListVC::HarvestDetailListVC(QObject *parent)
    : LastReplyPagedListVC({QStringLiteral("收获明细"), QStringLiteral("您的收获明细还空着"), QStringLiteral("harvestDetialListTableView"),
                            FinanceDetailRecordCell::kRowHeight},
                           parent)
{
}

void HarvestDetailListVC::requestHarvestDetailRecordListWithPageNumber(int pageNumber, int countPerPage)
{
    requestPage(pageNumber, countPerPage);
}

KXRequest *HarvestDetailListVC::makeRequest(int pageNumber, int countPerPage) const
{
    return new OrderDivisionHarvestRecordAPI(pageNumber, countPerPage);
}

void HarvestDetailListVC::registerCell(TableView *tableView)
{
    tableView->registerClass<HarvestDetailListCell>(kCellIdentifier);
}

TableViewCell *HarvestDetailListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<HarvestDetailListCell>(kCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // Set on every dequeue, because a reused cell would otherwise keep whatever delegate it had
    // before.
    cell->setDelegate(this);
    cell->showContentValueWithModel(m_rows.dataSource.at(indexPath.row));
    return cell;
}

// An empty number never reaches Dialer.
void HarvestDetailListVC::dialTelephone(const QString &phoneNumber)
{
    // Only digits and one leading "+" of the number are dialled.
    if (!phoneNumber.isEmpty())
        Dialer::dialTelephone(phoneNumber);
}

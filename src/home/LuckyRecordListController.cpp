/*
 * Drives the paged draw-record list. Each page is requested with LuckyDrawHistoryListForMeApi, the
 * reply's luckyDrawHistoryList goes into m_theDataArray, and each row is drawn by a
 * LuckyRecordListCell from the record at its index.
 */
#include "LuckyRecordListController.h"

#include "HomeStyle.h"
#include "LuckyDrawHistoryListForMeApi.h"
#include "LuckyDrawHistoryListForMeModel.h"
#include "LuckyRecordListCell.h"

#include "platform/Screen.h"

namespace {
PagedListSettings recordSettings()
{
    PagedListSettings settings;
    settings.title = QStringLiteral("中奖记录");
    settings.viewBackground = HomeStyle::kPageBackground;
    settings.tableBackground = Qt::transparent;
    settings.showsVerticalScrollIndicator = false;
    // The row height is fixed once, at construction, from the screen width, using the same formula
    // the cell lays its card out against.
    settings.rowHeight = LuckyRecordListCell::rowHeightForWidth(Screen::mainScreen()->width());
    settings.emptyTitle = QStringLiteral("无中奖记录");
    settings.emptyImage = QStringLiteral("home_award_noticket");
    settings.setsDefaultStatusBar = false;
    return settings;
}
} // namespace

LuckyRecordListController::LuckyRecordListController(QObject *parent)
    : HomePagedListController(recordSettings(), parent)
{
}

KXRequest *LuckyRecordListController::requestWithPage(int page)
{
    return new LuckyDrawHistoryListForMeApi(page);
}

bool LuckyRecordListController::applyReply(const QJsonObject &reply, bool append, int *totalPage)
{
    return takePage(reply, &LuckyDrawHistoryListForMeModel::luckyDrawHistoryList, m_theDataArray, append, totalPage);
}

void LuckyRecordListController::registerCell(TableView *table)
{
    table->registerClass<LuckyRecordListCell>(QLatin1String(kCellIdentifier));
}

void LuckyRecordListController::fillCell(TableViewCell *cell, qint64 row)
{
    // Only LuckyRecordListCell rows are filled. The row indexes m_theDataArray directly, so it
    // must be below rowCount().
    if (auto *record = qobject_cast<LuckyRecordListCell *>(cell))
        record->updateCellInfoWithModel(&m_theDataArray.at(row));
}

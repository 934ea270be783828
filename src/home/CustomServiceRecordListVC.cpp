/*
 * Feedback history screen built on LastReplyPagedListVC. The base class asks makeRequest for each
 * page and passes each JSON reply to applyReply, which merges it into m_rows. Each row is drawn by
 * CustomServiceRecordCell. The cell's photo taps come back here through previewImagesWith.
 */
#include "CustomServiceRecordListVC.h"

#include "CustomServiceRecordCell.h"
#include "FeedbackListForMeApi.h"
#include "HomeStyle.h"

#include "extensions/KXString.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "ui/PBPhotoBrowserVC.h"

namespace {
const QColor kCustomServiceRecordListVCBackground(244, 244, 244);
} // namespace

CustomServiceRecordListVC::CustomServiceRecordListVC(QObject *parent)
    : LastReplyPagedListVC({QStringLiteral("历史记录"), QStringLiteral("您的历史纪录还空着"),
                            QStringLiteral("recordTableView"), 44},
                           parent)
{
}

CustomServiceRecordListVC::~CustomServiceRecordListVC() = default;

void CustomServiceRecordListVC::viewDidLoad()
{
    // The base call comes first so that listTableView exists before it is restyled; a transparent
    // table lets the grey page show where no cell covers it.
    LastReplyPagedListVC::viewDidLoad();
    HomeStyle::setBackgroundColor(view(), kCustomServiceRecordListVCBackground);
    listTableView()->setBackgroundColor(Qt::transparent);
}

void CustomServiceRecordListVC::registerCell(TableView *tableView)
{
    tableView->registerClass<CustomServiceRecordCell>(QLatin1String(kRecordCell));
}

KXRequest *CustomServiceRecordListVC::makeRequest(int pageNumber, int countPerPage) const
{
    // The base class decides page and size; this only builds the request.
    return new FeedbackListForMeApi(pageNumber, countPerPage);
}

bool CustomServiceRecordListVC::applyReply(const QJsonObject &reply)
{
    return m_rows.apply(reply);
}

TableViewCell *CustomServiceRecordListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // QList::value yields a default-constructed record for a row outside the list, so a stale
    // index gives an empty row instead of a crash.
    auto *cell = tableView->dequeueReusableCell<CustomServiceRecordCell>(QLatin1String(kRecordCell), indexPath);
    cell->setRecordModel(m_rows.dataSource.value(indexPath.row));
    // The cell forwards this to its photo grid, so a tapped photo opens previewImagesWith here.
    cell->setDelegate(this);
    return cell;
}

double CustomServiceRecordListVC::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // The height is measured at the screen view's width, which the cell's own layout must
    // reproduce.
    return CustomServiceRecordCell::heightForRecord(m_rows.dataSource.value(indexPath.row), view()->width());
}

void CustomServiceRecordListVC::previewImagesWith(const QStringList &imagePaths, int selectIndex)
{
    // The browser opens on the record's whole photo list, positioned at the tapped index, and is
    // shown modally with a cross-dissolve.
    auto *browser = new PBPhotoBrowserVC;
    browser->setImagePaths(imagePaths, selectIndex);
    browser->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    presentViewController(browser, true);
}

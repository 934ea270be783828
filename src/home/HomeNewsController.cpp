/*
 * Configures the shared paged-list controller for the news list: the settings fix the title, white
 * background, self-sizing rows estimated at 96 points, and the empty state. Each page is fetched
 * with a TheNewsListApi, and its reply is merged into m_theDataArray by takePage. Rows are drawn
 * with HomeToolNewsCell, and a tap pushes a HomeNewsDetailController for that row's link.
 */
#include "HomeNewsController.h"

#include "HomeNewsDetailController.h"
#include "HomeToolNewsCell.h"
#include "TheNewsListApi.h"
#include "TheNewsListModel.h"

#include "extensions/KXString.h"
#include "platform/NavigationController.h"

namespace {
PagedListSettings newsSettings()
{
    PagedListSettings settings;
    settings.title = QStringLiteral("新闻公告");
    settings.viewBackground = Qt::white;
    settings.showsVerticalScrollIndicator = true;
    settings.rowHeight = TableView::automaticDimension;
    settings.estimatedRowHeight = 96;
    settings.emptyTitle = QStringLiteral("您的新闻公告还空着");
    settings.emptyImage = QStringLiteral("profile_evaluate_logo");
    return settings;
}
} // namespace

HomeNewsController::HomeNewsController(QObject *parent)
    : HomePagedListController(newsSettings(), parent)
{
}

KXRequest *HomeNewsController::requestWithPage(int page)
{
    // Builds a new request object for each page number asked for.
    return new TheNewsListApi(page);
}

bool HomeNewsController::applyReply(const QJsonObject &reply, bool append, int *totalPage)
{
    // append chooses between adding this page to the rows and replacing them, and the page count
    // comes back through totalPage.
    return takePage(reply, &TheNewsListModel::theNewsList, m_theDataArray, append, totalPage);
}

void HomeNewsController::registerCell(TableView *table)
{
    table->registerClass<HomeToolNewsCell>(QLatin1String(kCellIdentifier));
}

void HomeNewsController::fillCell(TableViewCell *cell, qint64 row)
{
    // qobject_cast leaves a cell of any other class unfilled instead of misusing it.
    if (auto *news = qobject_cast<HomeToolNewsCell *>(cell))
        news->updateContentInfoWithModel(&m_theDataArray.at(row));
}

void HomeNewsController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    // A selection outside the loaded rows is ignored.
    if (indexPath.row < 0 || indexPath.row >= m_theDataArray.size())
        return;
    auto *detail = new HomeNewsDetailController;
    // Only an http or https address, or a path on the service; anything else opens an empty page.
    detail->setTheContentUrl(KXString::redirectUrl(m_theDataArray.at(indexPath.row).theLink));
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(detail, true);
    else
        delete detail;
}

/*
 * Drives the message list: viewDidLoad builds the table lazily through messageListTableView and
 * begins the header refresh. Every page request first takes a ticket from m_pages, and both reply
 * callbacks are passed through m_pages.reply with that ticket. A successful reply either replaces
 * or extends m_dataSource and is kept in m_noticeListModel, where the pull-up handler reads the
 * page number and total to pick the next page; the table reads its rows straight from
 * m_dataSource.
 */
#include "MyMessageListVC.h"

#include "ArchiveStyle.h"
#include "MyMessageCell.h"
#include "NoticeInfoSendResultListForMeAPI.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

namespace {
const QString kCellIdentifier = QStringLiteral("cell");
// Shown when a reply arrives but does not form a valid notice list model.
const QString kMalformedReply = QStringLiteral("数据错误");
} // namespace

MyMessageListVC::MyMessageListVC(QObject *parent)
    : ViewController(parent)
{
}

void MyMessageListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("myMessageListView"));
    ArchiveStyle::setBackgroundColor(view(), ArchiveStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("我的消息"));
    initialView();
    // The first load goes through the refresh header instead of a direct request.
    messageListTableView()->refreshHeader()->beginRefreshing();
}

void MyMessageListVC::initialView()
{
    m_dataSource.clear();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(messageListTableView());
}

TableView *MyMessageListVC::messageListTableView()
{
    if (!m_messageListTableView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("messageListTableView"));
        table->setDelegate(this);
        table->setDataSource(this);
        table->setShowsVerticalScrollIndicator(false);
        table->setRowHeight(TableView::automaticDimension);
        // Same 95 as estimatedHeightForRowAtIndexPath returns.
        table->setEstimatedRowHeight(95);
        table->registerClass<MyMessageCell>(kCellIdentifier);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
        // No table separators: each MyMessageCell draws its own hairlines.
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setBackgroundColor(ArchiveStyle::kPageBackground);
        table->setRefreshHeader(new RefreshHeader(this, &MyMessageListVC::theHeaderBeginToRefresh));
        auto *loadMore = new LoadMoreFooter(this, &MyMessageListVC::theFooterBeginToRefresh);
        loadMore->setTrigger(LoadMoreFooter::Trigger::PullUp);
        table->setLoadMoreFooter(loadMore);
        table->setEmptyPlaceholder(Images::named(QLatin1String(ArchiveStyle::kEmptyListImage)),
                                   QStringLiteral("您的消息还空着"));
        table->emptyPlaceholder()->setTitleFont(KXString::systemFontOfSize(15));
        table->setEmptyPlaceholderAllowsScroll(true);
        m_messageListTableView = table;
    }
    return m_messageListTableView;
}

void MyMessageListVC::theHeaderBeginToRefresh()
{
    requestNoticeInfoSendResultListWithPageNumber(1, kCountPerPage);
}

void MyMessageListVC::theFooterBeginToRefresh()
{
    // Before any reply both page number and total default to 0.
    const int pageNumber = m_noticeListModel ? m_noticeListModel->pageNumber : 0;
    const int totalPage = m_noticeListModel ? m_noticeListModel->totalPage : 0;
    if (const std::optional<qint64> next = m_pages.nextPage(pageNumber, totalPage)) {
        requestNoticeInfoSendResultListWithPageNumber(int(*next), kCountPerPage);
        return;
    }
    // Reached when nextPage gives no page; nothing is requested.
    HUD::showToastMessage(this, QStringLiteral("没有更多数据"));
}

void MyMessageListVC::requestNoticeInfoSendResultListWithPageNumber(int pageNumber, int countPerPage)
{
    const std::optional<PagedListLoads::Ticket> ticket = m_pages.beginPage(pageNumber);
    // beginPage can refuse a page, and then no request is sent.
    if (!ticket)
        return;
    auto *api = new NoticeInfoSendResultListForMeAPI(0, pageNumber, countPerPage);
    api->startRequestWithCompletionBlockWithSuccess(
        m_pages.reply(*ticket,
                      [this](KXBaseRequest *, const QJsonObject &responseObject) {
                          NoticeInfoSendResultListForMeModel model(responseObject);
                          // An invalid body leaves the rows and the last model as they were.
                          if (!model.isValid()) {
                              HUD::showErrorMessage(this, kMalformedReply);
                              return;
                          }
                          // Example: page 1 replaces the rows, as a pull-down reload must; page 2
                          // and later append in the order replies come back. Any page number of 1
                          // or below also replaces.
                          if (model.pageNumber > 1)
                              m_dataSource.append(model.noticeInfoSendResultList);
                          else
                              m_dataSource = model.noticeInfoSendResultList;
                          // Kept so the next pull-up reads this reply's page number and total page
                          // count.
                          m_noticeListModel = std::move(model);
                          HUD::hideHud(this);
                          messageListTableView()->reloadData();
                      }),
        m_pages.reply(*ticket,
                      [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }),
        this);
}

qint64 MyMessageListVC::numberOfRowsInSection(TableView *, qint64)
{
    return m_dataSource.size();
}

TableViewCell *MyMessageListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<MyMessageCell>(kCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // Rows map one to one onto m_dataSource; the section is ignored, as numberOfRowsInSection
    // ignores it too.
    cell->showContentValueWithModel(m_dataSource.at(indexPath.row));
    // Only the last row closes the list with its bottom line.
    cell->setHiddelLine(indexPath.row != m_dataSource.size() - 1);
    return cell;
}

double MyMessageListVC::estimatedHeightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return 95;
}

void MyMessageListVC::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // A tap only clears the selection, animated; it opens nothing.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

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
        table->setEstimatedRowHeight(95);
        table->registerClass<MyMessageCell>(kCellIdentifier);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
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
    const int pageNumber = m_noticeListModel ? m_noticeListModel->pageNumber : 0;
    const int totalPage = m_noticeListModel ? m_noticeListModel->totalPage : 0;
    if (pageNumber < totalPage) {
        requestNoticeInfoSendResultListWithPageNumber(pageNumber + 1, kCountPerPage);
        return;
    }
    HUD::showToastMessage(this, QStringLiteral("没有更多数据"));
    messageListTableView()->loadMoreFooter()->endRefreshing();
}

void MyMessageListVC::requestNoticeInfoSendResultListWithPageNumber(int pageNumber, int countPerPage)
{
    const std::optional<PageLoads::Ticket> begun = m_pageLoads.beginPage(pageNumber);
    if (!begun) {
        // The next page of the rows a pull-down is replacing would follow nothing on show.
        messageListTableView()->loadMoreFooter()->endRefreshing();
        return;
    }
    const PageLoads::Ticket generation = *begun;
    QPointer<MyMessageListVC> self(this);
    auto *api = new NoticeInfoSendResultListForMeAPI(0, pageNumber, countPerPage);
    api->startRequestWithCompletionBlockWithSuccess(
        [self, generation](KXBaseRequest *, const QJsonObject &responseObject) {
            if (!self || !self->m_pageLoads.takeReply(generation))
                return;
            NoticeInfoSendResultListForMeModel model(responseObject);
            if (!model.isValid()) {
                HUD::showErrorMessage(self.data(), kMalformedReply);
                self->endRefreshing();
                return;
            }
            if (model.pageNumber > 1) {
                self->m_dataSource.append(model.noticeInfoSendResultList);
            } else {
                self->m_dataSource = model.noticeInfoSendResultList;
            }
            self->m_noticeListModel = std::move(model);
            HUD::hideHud(self.data());
            self->messageListTableView()->reloadData();
            self->endRefreshing();
        },
        [self, generation](KXBaseRequest *, const QString &message) {
            if (!self || !self->m_pageLoads.takeReply(generation))
                return;
            HUD::showErrorMessage(self.data(), message);
            self->endRefreshing();
        },
        this);
}

void MyMessageListVC::endRefreshing()
{
    TableView *table = messageListTableView();
    table->refreshHeader()->endRefreshing();
    table->loadMoreFooter()->endRefreshing();
}

qint64 MyMessageListVC::numberOfRowsInSection(TableView *, qint64)
{
    return m_dataSource.size();
}

TableViewCell *MyMessageListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<MyMessageCell>(kCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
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
    tableView->deselectRowAtIndexPath(indexPath, true);
}

/*
 * Runs the history screen: a heading strip sits over a lazily built table whose pull-down header
 * and pull-up footer both end in requestHistoricalEvaluationList. Each reply is parsed into
 * OrderEvaluationListModel and either replaces or extends m_dataSource, and the table then redraws
 * from it. m_pages decides which page may load next and hands out the ticket each request's
 * replies are tied to. One hidden cell of the same class is kept only to measure row heights.
 * After completeEvaluation, m_isEvaluated stops the write screen from opening.
 */
#include "OrderEvaluationListVC.h"

#include "DisputesStyle.h"
#include "HistoryEvaluationCell.h"
#include "OrderEvaluationAddVC.h"
#include "OrderEvaluationListAPI.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "ui/CustomRefreshFooter.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

#include <QLabel>

namespace {
// The identifier is used both to register HistoryEvaluationCell and to dequeue it, so the two must
// stay the same.
const QString kOrderEvaluationListVCCellIdentifier = QStringLiteral("cell");
const QString kOrderEvaluationListVCMalformedReply = QStringLiteral("数据错误");
// Height of the heading strip; the table and its top hairline both start at this offset.
constexpr int kStripHeight = 26;
} // namespace

OrderEvaluationListVC::OrderEvaluationListVC(QObject *parent)
    : ViewController(parent)
{
    // The screen is pushed over a tab bar, which stays hidden while it shows.
    setHidesBottomBarWhenPushed(true);
}

void OrderEvaluationListVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("orderEvaluationListView"));
    initialNavigationItems();
    initialViews();
}

void OrderEvaluationListVC::initialNavigationItems()
{
    setCustomTitle(this, QStringLiteral("历史评价"), Qt::black);
    // The right button is only added while no evaluation has been written.
    if (!m_isEvaluated)
        setRightBackButtontile(this, QStringLiteral("我要评价"), DisputesStyle::kAccent);
}

void OrderEvaluationListVC::initialViews()
{
    DisputesStyle::setBackgroundColor(view(), DisputesStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    m_headingStrip = new QWidget(view());
    QLabel *heading = DisputesStyle::createLabel(m_headingStrip, QStringLiteral("最新点评"), 12);
    // Centres the 14-point-high heading vertically: (26 - 14) / 2 = 6 from the top.
    heading->setGeometry(12, (kStripHeight - 14) / 2, 100, 14);
    m_dataSource.clear();
    evaluationListTableView()->setParent(view());
    evaluationListTableView()->show();
    m_tableTopLine = new QWidget(view());
    QColor hairline = DisputesStyle::kHairline;
    // The hairline is drawn at half the style's opacity.
    hairline.setAlphaF(0.5);
    DisputesStyle::setBackgroundColor(m_tableTopLine, hairline);
    // This cell never shows; it only sizes rows in heightForRowAtIndexPath, and it stays null if
    // the dequeue gives no HistoryEvaluationCell.
    m_evaluationCell = qobject_cast<HistoryEvaluationCell *>(
        evaluationListTableView()->dequeueReusableCellWithIdentifier(kOrderEvaluationListVCCellIdentifier));
    if (m_evaluationCell)
        m_evaluationCell->setParent(view());
    if (m_evaluationCell)
        m_evaluationCell->hide();
    // Runs the first layout right away, because the widgets have just been created.
    viewDidLayoutSubviews();
}

void OrderEvaluationListVC::viewDidLayoutSubviews()
{
    QWidget *root = viewIfLoaded();
    // Returns early if it is called before the view or the strip exists, since every geometry
    // below relies on both.
    if (!root || !m_headingStrip)
        return;
    m_headingStrip->setGeometry(0, 0, root->width(), kStripHeight);
    // The table reaches one pixel past each side of the view and fills the height left under the
    // strip.
    evaluationListTableView()->setGeometry(-1, kStripHeight, root->width() + 2, root->height() - kStripHeight);
    m_tableTopLine->setGeometry(0, kStripHeight, root->width(), 1);
    // Raised so the line stays above the table, which overlaps it at the same y.
    m_tableTopLine->raise();
}

TableView *OrderEvaluationListVC::evaluationListTableView()
{
    // Built on first use; every method, and the m_pages getter, reaches the table through here.
    if (!m_evaluationListTableView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("evaluationListTableView"));
        table->setDelegate(this);
        table->setDataSource(this);
        table->setShowsVerticalScrollIndicator(false);
        table->registerClass<HistoryEvaluationCell>(kOrderEvaluationListVCCellIdentifier);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 1);
        table->setTableFooterView(footer);
        // Both refresh controls call back into this screen: the header asks for page 1, and the
        // footer asks for the next page.
        table->setRefreshHeader(new CustomRefreshHeader(this, &OrderEvaluationListVC::theHeaderBeginToRefresh));
        auto *loadMore = new CustomRefreshFooter(this, &OrderEvaluationListVC::theFooterBeginToRefresh);
        loadMore->setTrigger(LoadMoreFooter::Trigger::PullUp);
        table->setLoadMoreFooter(loadMore);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setBackgroundColor(DisputesStyle::kPageBackground);
        m_evaluationListTableView = table;
    }
    return m_evaluationListTableView;
}

void OrderEvaluationListVC::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    RefreshHeader *header = evaluationListTableView()->refreshHeader();
    // Already refreshing: the newest load is asked for anyway and wins.
    if (header->isRefreshing())
        theHeaderBeginToRefresh();
    else
        header->beginRefreshing();
}

void OrderEvaluationListVC::rightbarButtonItemOnclick(QObject *)
{
    // Repeats the guard in case the button is still there after completeEvaluation.
    if (m_isEvaluated)
        return;
    auto *write = new OrderEvaluationAddVC;
    write->setOrderDetailModel(m_orderDetailModel);
    write->setDelegate(this);
    write->setOrderType(m_orderType);
    // Without a navigation stack the screen is deleted, because nothing else would take ownership
    // of it.
    if (NavigationController *stack = navigationController())
        stack->pushViewController(write, true);
    else
        delete write;
}

void OrderEvaluationListVC::completeEvaluation()
{
    m_isEvaluated = true;
    // Clears the button's title so that "我要评价" no longer shows.
    setRightBackButtontile(this, QStringLiteral(""), DisputesStyle::kAccent);
}

void OrderEvaluationListVC::theHeaderBeginToRefresh()
{
    requestHistoricalEvaluationList(1, kCountPerPage);
}

void OrderEvaluationListVC::theFooterBeginToRefresh()
{
    // Before the first reply, both values are 0 and m_pages decides from those.
    const qint64 pageNumber = m_resultModel ? m_resultModel->pageNumber : 0;
    const qint64 totalPage = m_resultModel ? m_resultModel->totalPage : 0;
    // When m_pages gives no next page, only a toast is shown and nothing is requested.
    if (const std::optional<qint64> next = m_pages.nextPage(pageNumber, totalPage)) {
        requestHistoricalEvaluationList(*next, kCountPerPage);
        return;
    }
    HUD::showToastMessage(this, QStringLiteral("没有更多数据"));
}

void OrderEvaluationListVC::requestHistoricalEvaluationList(qint64 pageNumber, qint64 countPerPage)
{
    // If m_pages refuses to start this page, no request is sent; otherwise both replies are
    // wrapped with the ticket so m_pages can match them to this load.
    const std::optional<PagedListLoads::Ticket> ticket = m_pages.beginPage(pageNumber);
    if (!ticket)
        return;
    auto *api = new OrderEvaluationListAPI(m_memberId, m_orderType, pageNumber, countPerPage);
    api->startRequestWithCompletionBlockWithSuccess(
        m_pages.reply(*ticket,
                      [this](KXBaseRequest *, const QJsonObject &responseObject) {
                          OrderEvaluationListModel model(responseObject);
                          // A reply that does not parse keeps the current rows and the last model,
                          // and only shows "数据错误".
                          if (!model.isValid()) {
                              HUD::showErrorMessage(this, kOrderEvaluationListVCMalformedReply);
                              return;
                          }
                          // Page 1 replaces the rows and later pages append: with 15 rows shown,
                          // page 2 adds up to 15 more after them.
                          if (model.pageNumber > 1)
                              m_dataSource.append(model.orderEvaluationList);
                          else
                              m_dataSource = model.orderEvaluationList;
                          // Reports the page the server says it sent, not the page that was asked
                          // for.
                          m_pages.pageShown(model.pageNumber, model.totalPage);
                          m_resultModel = std::move(model);
                          evaluationListTableView()->reloadData();
                      }),
        m_pages.reply(*ticket,
                      [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }),
        this);
}

qint64 OrderEvaluationListVC::numberOfRowsInSection(TableView *, qint64)
{
    // A single section holds every loaded evaluation.
    return m_dataSource.size();
}

TableViewCell *OrderEvaluationListVC::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<HistoryEvaluationCell>(kOrderEvaluationListVCCellIdentifier, indexPath);
    // A row beyond the loaded data gets a cell left empty rather than reading out of range.
    if (cell && indexPath.row < m_dataSource.size()) {
        const OrderEvaluationList &evaluation = m_dataSource.at(indexPath.row);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->showContentWithEvaluationModel(evaluation);
        // The content text is set again here, in the same way the height cell is filled.
        cell->evaluationLabel()->setText(evaluation.theContent);
    }
    return cell;
}

double OrderEvaluationListVC::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // With no measuring cell or no such row, only the fixed head block height is used.
    if (!m_evaluationCell || indexPath.row >= m_dataSource.size())
        return HistoryEvaluationCell::kHeadBlockHeight;
    // Height is the wrapped text's fitted height plus the head block: a text fitting in 40 gives
    // 40 + kHeadBlockHeight.
    m_evaluationCell->evaluationLabel()->setText(m_dataSource.at(indexPath.row).theContent);
    return m_evaluationCell->fittingHeight() + HistoryEvaluationCell::kHeadBlockHeight;
}

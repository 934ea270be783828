/*
 * Runs the paged list that the home tab's lists share. The table is built lazily, with a pull-down
 * header that reloads page 1 and a pull-up footer that asks for the next page.
 * startRequestWithPage takes a ticket from m_pages and asks the subclass for the request. On
 * success, the subclass's applyReply maps the rows, the page counters advance and the table
 * reloads. Subclasses supply the request, the row model, the cell and its filling.
 */
#include "HomePagedListController.h"

#include "HomeLogging.h"
#include "HomeStyle.h"

#include "extensions/NavigationCategories.h"
#include "network/KXRequest.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "ui/CustomRefreshFooter.h"
#include "ui/CustomRefreshHeader.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

namespace {
const QString kUnreadable = QStringLiteral("数据错误");
const QString kNoMoreData = QStringLiteral("无更多数据");
} // namespace

HomePagedListController::HomePagedListController(PagedListSettings settings, QObject *parent)
    : ViewController(parent)
    , m_settings(std::move(settings))
{
}

void HomePagedListController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initializeViews();
    m_theCurrentPage = 1;
    theTableView()->refreshHeader()->beginRefreshing();
}

void HomePagedListController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // This runs on every appearance, not only the first, so the bar is shown again whenever this
    // screen returns to the top.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    if (m_settings.setsDefaultStatusBar)
        Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

void HomePagedListController::initializeViews()
{
    setCustomTitle(this, m_settings.title);
    HomeStyle::setBackgroundColor(view(), m_settings.viewBackground);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(theTableView());
}

TableView *HomePagedListController::theTableView()
{
    // The table is built once. The QPointer resets to null if the table is destroyed, and the next
    // call then builds a new one.
    if (!m_theTableView) {
        auto *table = new TableView(TableView::Style::Plain);
        table->setObjectName(QStringLiteral("theTableView"));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        auto *footer = new QWidget;
        footer->resize(Screen::mainScreen()->width(), 0);
        table->setTableFooterView(footer);
        table->setRefreshHeader(new CustomRefreshHeader(this, &HomePagedListController::theHeaderBeginToRefresh));
        table->setLoadMoreFooter(new CustomRefreshFooter(this, &HomePagedListController::theFooterBeginToRefresh));
        // registerCell must register under kCellIdentifier, the identifier cellForRowAtIndexPath
        // dequeues with.
        registerCell(table);
        if (m_settings.tableBackground)
            table->setBackgroundColor(*m_settings.tableBackground);
        table->setShowsVerticalScrollIndicator(m_settings.showsVerticalScrollIndicator);
        table->setRowHeight(m_settings.rowHeight);
        table->setEstimatedRowHeight(m_settings.estimatedRowHeight);
        table->setEmptyPlaceholder(Images::named(m_settings.emptyImage), m_settings.emptyTitle);
        table->emptyPlaceholder()->setTitleFont(HomeStyle::systemFont(15));
        table->setEmptyPlaceholderAllowsScroll(true);
        // configureTable runs last, so a subclass can override any of the settings above.
        configureTable(table);
        m_theTableView = table;
    }
    return m_theTableView;
}

void HomePagedListController::theHeaderBeginToRefresh()
{
    startRequestWithPage(1);
}

void HomePagedListController::theFooterBeginToRefresh()
{
    // nextPage decides from the current page and the total whether more pages exist. When none are
    // left, the user sees the no-more-data message and no request is sent.
    if (const std::optional<qint64> next = m_pages.nextPage(m_theCurrentPage, m_theMaxPages)) {
        startRequestWithPage(int(*next));
        return;
    }
    HUD::showErrorMessage(this, kNoMoreData);
}

void HomePagedListController::startRequestWithPage(int page)
{
    const std::optional<PagedListLoads::Ticket> ticket = m_pages.beginPage(page);
    // No ticket means m_pages refused this load, so nothing is sent.
    if (!ticket)
        return;
    KXRequest *request = requestWithPage(page);
    // The success and failure handlers are wrapped with the same ticket, and m_pages decides
    // through it whether a reply still counts.
    request->startRequestWithCompletionBlockWithSuccess(
        m_pages.reply(*ticket,
                      [this, page](KXBaseRequest *, const QJsonObject &responseObject) {
                          int totalPage = 0;
                          // page > 1 makes applyReply append, and page 1 replaces the rows. An
                          // unreadable reply leaves the rows and both counters as they were.
                          if (!applyReply(responseObject, page > 1, &totalPage)) {
                              HUD::showErrorMessage(this, kUnreadable);
                              return;
                          }
                          // The counters change only after the mapping succeeds. For example,
                          // after page 2 of 5 loads, the next pull-up passes 2 and 5 to nextPage.
                          m_theMaxPages = totalPage;
                          m_theCurrentPage = page;
                          theTableView()->reloadData();
                      }),
        m_pages.reply(*ticket,
                      [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }),
        this);
}

qint64 HomePagedListController::numberOfRowsInSection(TableView *tableView, qint64 section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // The section is ignored, so every section reports all rows.
    return rowCount();
}

TableViewCell *HomePagedListController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier), indexPath);
    // fillCell is skipped when no cell is dequeued, and the null is returned to the table.
    if (cell)
        fillCell(cell, indexPath.row);
    return cell;
}
